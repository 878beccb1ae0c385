#!/usr/bin/env python3
"""Draws the toolbar strip of the SIE-file dialog (14 cells of 32 x 32 pixels) into sie_toolbar.png.

Run it after changing a picture: python3 sie_toolbar.py. The dialog cuts its buttons from the strip
at these offsets (x = 32 * cell): 64 delete, 96 print, 128 basic data, 160 help, 256 last row,
288 first row, 320 search, 352 next row, 384 previous row. The other cells stay empty.
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "pictures"))
from pixelart import Cell, write_png  # noqa: E402
from toolbar_pictures import (S, basic_data, delete, first, help_, last, next_, previous,  # noqa: E402
                              print_, search)

cells = [Cell(S) for _ in range(14)]
for offset, draw in ((64, delete), (96, print_), (128, basic_data), (160, help_), (256, last), (288, first),
                     (320, search), (352, next_), (384, previous)):
    cells[offset // S] = draw()
write_png(os.path.join(HERE, "sie_toolbar.png"), cells, S)
