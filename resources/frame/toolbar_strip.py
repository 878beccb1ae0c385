#!/usr/bin/env python3
"""Draws the main toolbar's picture strip (13 cells of 32 x 32 pixels) into toolbar.png and the
program's window icon (48 x 48 pixels) into veltoran.png.

Run it after changing a picture: python3 toolbar_strip.py. The toolbar shows the desktop's icon
theme where a themed picture fits; these pictures stand for the rest and for a desktop without one.
Cell order (x = 0, 32, ... 384): new, open, save, print, basic data, help, program switch,
calculator, page choice, chart of the return, tax calculation, next page, previous page.
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "pictures"))
from pixelart import Cell as PixelCell, write_png  # noqa: E402
from toolbar_pictures import (BLACK, BLUE, BROWN, DARKBLUE, GREEN, GREY, LIGHT, RED, S, WHITE,  # noqa: E402
                              YELLOW, glyph, print_, sheet)


class Cell(PixelCell):
    def __init__(self, size=S):
        super().__init__(size)

    def glyph(self, x0, y0, rows, c, scale=2):
        glyph(self, x0, y0, rows, c, scale)


def new():
    c = Cell()
    sheet(c)
    c.disc(23, 8, 5, YELLOW)
    c.line(19, 8, 27, 8, WHITE)
    c.line(23, 4, 23, 12, WHITE)
    return c


def open_():
    c = Cell()
    c.rect(3, 9, 14, 12, BROWN)
    c.rect(3, 12, 28, 27, YELLOW)
    c.rect(3, 12, 28, 27, BROWN, fill=False)
    c.rect(8, 5, 22, 14, WHITE)
    c.rect(8, 5, 22, 14, GREY, fill=False)
    return c


def save():
    c = Cell()
    c.rect(4, 4, 27, 27, DARKBLUE)
    c.rect(9, 4, 22, 12, WHITE)
    c.rect(18, 6, 20, 10, DARKBLUE)
    c.rect(8, 17, 23, 27, LIGHT)
    return c


def person():
    c = Cell()
    sheet(c, 4, 4, 27, 27)
    c.disc(12, 12, 4, BROWN)
    c.rect(7, 18, 17, 24, BLUE)
    for y in (11, 16, 21):
        c.line(20, y, 24, y, GREY)
    return c


def help_():
    c = Cell()
    c.disc(15, 15, 13, BLUE)
    c.glyph(10, 6, ["###.", "#..#", "...#", "..#.", ".#..", "....", ".#.."], WHITE, scale=3)
    return c


def switch():
    c = Cell()
    c.rect(3, 6, 18, 20, GREEN)
    c.rect(3, 6, 18, 20, BLACK, fill=False)
    c.rect(13, 12, 28, 26, BLUE)
    c.rect(13, 12, 28, 26, BLACK, fill=False)
    c.line(8, 24, 12, 28, BLACK, 2)
    c.line(8, 24, 8, 28, BLACK, 2)
    return c


def calculator():
    c = Cell()
    c.rect(6, 2, 25, 29, GREY)
    c.rect(9, 5, 22, 10, (190, 220, 190))
    for row in range(4):
        for col in range(3):
            x = 9 + col * 5
            y = 13 + row * 4
            c.rect(x, y, x + 3, y + 2, WHITE if (row, col) != (3, 2) else RED)
    return c


def pages():
    c = Cell()
    sheet(c, 10, 2, 28, 22)
    sheet(c, 3, 9, 21, 29)
    c.glyph(7, 14, ["#..#", "##.#", "#.##", "#..#"], BLUE, scale=3)
    return c


def chart():
    c = Cell()
    c.line(4, 28, 28, 28, BLACK)
    c.line(4, 3, 4, 28, BLACK)
    c.rect(7, 17, 11, 27, BLUE)
    c.rect(14, 9, 18, 27, GREEN)
    c.rect(21, 13, 25, 27, RED)
    return c


def tax():
    c = Cell()
    sheet(c, 4, 3, 27, 28)
    c.glyph(8, 7, ["#...#", "#..#.", "###..", "#..#.", "#...#"], RED, scale=2)
    c.glyph(18, 11, ["####", "#...", "#...", "#..."], RED, scale=2)
    c.line(8, 22, 23, 22, BLACK)
    c.line(8, 24, 23, 24, BLACK)
    return c


def arrow(direction):
    c = Cell()
    tip = 27 if direction > 0 else 4
    for d in range(12):
        x = tip - direction * d
        c.line(x, 15 - d, x, 16 + d, GREEN)
    x0, x1 = (4, 16) if direction > 0 else (15, 27)
    c.rect(x0, 11, x1, 20, GREEN)
    return c


cells = [new(), open_(), save(), print_(), person(), help_(), switch(), calculator(), pages(), chart(), tax(),
         arrow(+1), arrow(-1)]
assert len(cells) == 13


def program_icon():
    c = Cell(48)
    c.rect(8, 3, 39, 44, WHITE)
    c.rect(8, 3, 39, 44, DARKBLUE, fill=False)
    c.rect(9, 4, 38, 9, BLUE)
    for y in range(14, 40, 5):
        c.line(12, y, 26, y, LIGHT)
        c.rect(29, y - 2, 35, y + 1, GREY, fill=False)
    c.disc(34, 36, 10, YELLOW)
    c.ring(34, 36, 10, BROWN, 2)
    c.glyph(30, 31, ["#.#", "##.", "#.#"], BROWN, scale=3)
    return c


write_png(os.path.join(HERE, "toolbar.png"), cells, S)
write_png(os.path.join(HERE, "veltoran.png"), [program_icon()], 48)
