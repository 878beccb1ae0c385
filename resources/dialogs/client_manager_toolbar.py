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
from toolbar_pictures import (BLUE, DARKBLUE, GREEN, LIGHT, S, WHITE, basic_data, delete, first,  # noqa: E402
                              help_, last, next_, previous, print_, search, sheet)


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
