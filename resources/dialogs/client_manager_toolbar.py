#!/usr/bin/env python3
"""Draws the toolbar strip of the client manager (15 cells of 32 x 32 pixels) into
client_manager_toolbar.png.

Run it after changing a picture: python3 client_manager_toolbar.py. The dialog cuts its buttons from
the strip at these offsets (x = 32 * cell): 0 import from other programs, 32 single forms, 64 delete,
96 print, 128 basic data, 160 help, 256 last row, 288 first row, 320 search, 352 next row, 384
previous row, 416 copy to diskette, 448 convert all. The other cells stay empty.
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "pictures"))
from pixelart import Cell, write_png  # noqa: E402

S = 32
BLUE, DARKBLUE, GREEN, BROWN = (40, 90, 180), (20, 50, 120), (40, 140, 70), (150, 100, 40)
BLACK, GREY, LIGHT, RED, WHITE, YELLOW = (30, 30, 30), (110, 110, 110), (220, 220, 220), (200, 40, 40), (255, 255, 255), (235, 190, 40)
SKIN = (236, 196, 160)


def sheet(c, x0=7, y0=3, x1=24, y1=28):
    c.rect(x0, y0, x1, y1, WHITE)
    c.rect(x0, y0, x1, y1, GREY, fill=False)
    for y in range(y0 + 6, y1 - 2, 4):
        c.line(x0 + 3, y, x1 - 3, y, LIGHT)


def import_other():
    c = Cell(S)
    sheet(c, 12, 3, 28, 27)
    # An arrow into the sheet from the left.
    c.rect(2, 14, 14, 17, GREEN)
    for i in range(6):
        c.line(14 + i, 10 + i, 14 + i, 21 - i, GREEN)
    return c


def single_form():
    c = Cell(S)
    sheet(c, 4, 8, 20, 29)
    sheet(c, 11, 2, 27, 23)
    c.rect(15, 8, 23, 10, BLUE)
    return c


def delete():
    c = Cell(S)
    sheet(c, 4, 3, 20, 27)
    c.line(15, 14, 28, 27, RED, 3)
    c.line(28, 14, 15, 27, RED, 3)
    return c


def print_():
    c = Cell(S)
    c.rect(9, 3, 22, 12, WHITE)
    c.rect(9, 3, 22, 12, GREY, fill=False)
    c.rect(3, 12, 28, 23, GREY)
    c.rect(24, 15, 26, 16, GREEN)
    c.rect(8, 20, 23, 28, WHITE)
    c.rect(8, 20, 23, 28, BLACK, fill=False)
    return c


def basic_data():
    c = Cell(S)
    sheet(c, 3, 3, 28, 28)
    c.disc(11, 11, 4, SKIN)
    c.rect(6, 16, 16, 24, BLUE)
    for y in (9, 13, 17, 21):
        c.line(19, y, 25, y, GREY)
    return c


def help_():
    c = Cell(S)
    c.disc(15, 15, 13, BLUE)
    c.rect(11, 7, 19, 9, WHITE)
    c.rect(18, 9, 20, 15, WHITE)
    c.rect(14, 15, 19, 17, WHITE)
    c.rect(14, 17, 16, 19, WHITE)
    c.rect(14, 22, 16, 24, WHITE)
    return c


def arrow(c, direction, bar):
    # A filled triangle pointing left (-1) or right (1), with a bar at its point when `bar` is set.
    for i in range(10):
        x = 10 + i if direction > 0 else 21 - i
        c.line(x, 6 + i, x, 25 - i, DARKBLUE)
    if bar:
        x = 21 if direction > 0 else 8
        c.rect(x, 6, x + 2, 25, DARKBLUE)


def last():
    c = Cell(S)
    arrow(c, 1, True)
    return c


def first():
    c = Cell(S)
    arrow(c, -1, True)
    return c


def next_():
    c = Cell(S)
    arrow(c, 1, False)
    return c


def previous():
    c = Cell(S)
    arrow(c, -1, False)
    return c


def search():
    c = Cell(S)
    c.ring(12, 12, 9, DARKBLUE, 3)
    c.disc(12, 12, 6, LIGHT)
    c.line(18, 18, 27, 27, BROWN, 4)
    return c


def diskette():
    c = Cell(S)
    c.rect(4, 4, 27, 27, DARKBLUE)
    c.rect(9, 4, 22, 12, LIGHT)
    c.rect(17, 6, 19, 10, DARKBLUE)
    c.rect(8, 17, 23, 27, WHITE)
    return c


def convert_all():
    c = Cell(S)
    sheet(c, 2, 6, 14, 26)
    sheet(c, 18, 6, 30, 26)
    c.rect(12, 15, 19, 17, GREEN)
    for i in range(4):
        c.line(19 + i, 12 + i, 19 + i, 20 - i, GREEN)
    return c


cells = [Cell(S) for _ in range(15)]
for offset, draw in ((0, import_other), (32, single_form), (64, delete), (96, print_), (128, basic_data),
                     (160, help_), (256, last), (288, first), (320, search), (352, next_), (384, previous),
                     (416, diskette), (448, convert_all)):
    cells[offset // S] = draw()
write_png(os.path.join(HERE, "client_manager_toolbar.png"), cells, S)
