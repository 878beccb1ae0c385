#!/usr/bin/env python3
"""Draws the tool palette's picture strip (23 cells of 16 x 16 pixels) into palette.png.

Run it after changing a picture: python3 palette_strip.py. Each picture is drawn from a few simple
shapes; the cell order follows the palette's image column (x = 0, 16, ... 352).
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from pixelart import Cell as PixelCell, write_png  # noqa: E402

W, H = 16, 16
CELLS = 23
BLUE, GREEN, BROWN = (30, 80, 170), (30, 130, 60), (150, 90, 30)
BLACK, GREY, RED, WHITE, YELLOW = (20, 20, 20), (110, 110, 110), (190, 30, 30), (255, 255, 255), (230, 190, 40)


class Cell(PixelCell):
    def __init__(self):
        super().__init__(W)

    def triangle(self, tip_x, direction, c):
        # A filled arrow head 9 pixels high, pointing left (-1) or right (+1), tip at tip_x.
        for d in range(6):
            x = tip_x - direction * d
            self.line(x, 7 - d, x, 8 + d, c)


def arrow(direction, bar, c):
    cell = Cell()
    if bar:
        tip = 5 if direction < 0 else 10
        cell.triangle(tip, direction, c)
        bx = 3 if direction < 0 else 12
        cell.rect(bx, 2, bx + 1, 13, c)
    else:
        cell.triangle(4 if direction < 0 else 11, direction, c)
    return cell


def page_cut():
    c = Cell()
    c.line(4, 2, 10, 10, BLACK)
    c.line(11, 2, 5, 10, BLACK)
    c.rect(2, 10, 5, 13, BLUE, fill=False)
    c.rect(10, 10, 13, 13, BLUE, fill=False)
    return c


def copy():
    c = Cell()
    c.rect(1, 1, 9, 11, GREY, fill=False)
    c.rect(5, 4, 14, 14, WHITE)
    c.rect(5, 4, 14, 14, BLACK, fill=False)
    for y in (7, 9, 11):
        c.line(7, y, 12, y, GREY)
    return c


def paste():
    c = Cell()
    c.rect(1, 2, 11, 14, BROWN)
    c.rect(4, 1, 8, 3, GREY)
    c.rect(6, 6, 14, 15, WHITE)
    c.rect(6, 6, 14, 15, BLACK, fill=False)
    return c


def delete():
    c = Cell()
    for d in (-1, 0, 1):
        c.line(3 + d, 3, 12 + d, 12, RED)
        c.line(12 + d, 3, 3 + d, 12, RED)
    return c


def undo():
    c = Cell()
    c.line(4, 6, 10, 6, BLUE)
    c.line(10, 6, 13, 9, BLUE)
    c.line(13, 9, 10, 12, BLUE)
    c.triangle(2, -1, BLUE)
    return c


def select_all():
    c = Cell()
    for i in range(1, 15, 2):
        for edge in (1, 14):
            c.set(i, edge, BLACK)
            c.set(edge, i, BLACK)
    c.rect(4, 4, 11, 11, BLUE)
    return c


def help_mark():
    c = Cell()
    c.rect(5, 2, 10, 3, BLUE)
    c.rect(10, 3, 11, 7, BLUE)
    c.rect(7, 7, 10, 8, BLUE)
    c.rect(7, 8, 8, 10, BLUE)
    c.rect(7, 12, 8, 13, BLUE)
    c.rect(4, 3, 5, 4, BLUE)
    return c


def search():
    c = Cell()
    for x in range(2, 10):
        for y in range(2, 10):
            d = (x - 5.5) ** 2 + (y - 5.5) ** 2
            if 7 <= d <= 14:
                c.set(x, y, BLACK)
    for d in range(4):
        c.line(9 + d, 10 + d, 10 + d, 9 + d, BROWN)
    return c


def mail():
    c = Cell()
    c.rect(1, 4, 14, 12, WHITE)
    c.rect(1, 4, 14, 12, BLACK, fill=False)
    c.line(1, 4, 7, 9, BLACK)
    c.line(14, 4, 8, 9, BLACK)
    return c


def globe():
    c = Cell()
    for x in range(16):
        for y in range(16):
            d = (x - 7.5) ** 2 + (y - 7.5) ** 2
            if d <= 42:
                c.set(x, y, (120, 170, 230))
            if 36 <= d <= 49:
                c.set(x, y, BLUE)
    c.rect(4, 5, 7, 8, GREEN)
    c.rect(9, 8, 11, 11, GREEN)
    return c


def full_screen():
    c = Cell()
    c.rect(1, 2, 14, 13, BLACK, fill=False)
    c.rect(2, 3, 13, 4, BLUE)
    for (x, y, dx, dy) in ((4, 7, 1, 1), (11, 7, -1, 1), (4, 11, 1, -1), (11, 11, -1, -1)):
        c.line(x, y, x + 2 * dx, y, BLACK)
        c.line(x, y, x, y + 2 * dy, BLACK)
    return c


# Image x / 16 -> picture.
cells = [
    arrow(-1, False, BLUE), arrow(1, False, BLUE), arrow(-1, True, BLUE), arrow(1, True, BLUE),
    arrow(-1, False, GREEN), arrow(1, False, GREEN), arrow(-1, True, GREEN), arrow(1, True, GREEN),
    arrow(-1, False, BROWN), arrow(1, False, BROWN), arrow(-1, True, BROWN), arrow(1, True, BROWN),
    page_cut(), copy(), paste(), delete(), undo(), select_all(), help_mark(), search(), mail(), globe(),
    full_screen(),
]
assert len(cells) == CELLS

write_png(os.path.join(os.path.dirname(os.path.abspath(__file__)), "palette.png"), cells, W)
