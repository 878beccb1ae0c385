#!/usr/bin/env python3
"""Draws the pictures (16 x 16 pixels) beside the family's program items of the tools menu into
family_<bitmap id>.png: 483 this program, 481 Trulsig, 484 Morkul (a car), 479 Rimforsen (a share
chart), 480 Fenmarken (a client card), 485 Pelarn (a ledger) and 497 the partner service (a globe).

Run it after changing a picture: python3 family_pictures.py.
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "pictures"))
from pixelart import Cell, write_png  # noqa: E402
from toolbar_pictures import (BLACK, BLUE, BROWN, DARKBLUE, GREEN, GREY, LIGHT, RED, WHITE,  # noqa: E402
                              YELLOW, glyph)

S = 16
DARKGREEN = (20, 90, 40)


def sheet_with_letter(rows, colour):
    c = Cell(S)
    c.rect(2, 1, 13, 14, WHITE)
    c.rect(2, 1, 13, 14, GREY, fill=False)
    glyph(c, 4, 4, rows, colour)
    return c


def veltoran():
    return sheet_with_letter(["#     #", "#     #", " #   # ", " #   # ", "  # #  ", "  # #  ", "   #   "], BLUE)


def trulsig():
    return sheet_with_letter(["#######", "   #   ", "   #   ", "   #   ", "   #   ", "   #   ", "   #   "], DARKGREEN)


def morkul():
    c = Cell(S)
    c.rect(4, 5, 11, 8, RED)
    c.rect(1, 8, 14, 11, RED)
    c.rect(5, 6, 7, 7, LIGHT)
    c.rect(8, 6, 10, 7, LIGHT)
    c.disc(4, 12, 2, BLACK)
    c.disc(11, 12, 2, BLACK)
    return c


def rimfors():
    c = Cell(S)
    c.line(1, 14, 14, 14, BLACK)
    c.line(1, 1, 1, 14, BLACK)
    for x, h in ((3, 3), (6, 5), (9, 8), (12, 11)):
        c.rect(x, 14 - h, x + 1, 13, GREEN)
    c.line(3, 9, 12, 2, RED)
    return c


def fenmarke():
    c = Cell(S)
    c.rect(1, 3, 14, 13, YELLOW)
    c.rect(1, 3, 14, 13, BROWN, fill=False)
    c.disc(5, 7, 2, DARKBLUE)
    c.rect(3, 10, 7, 11, DARKBLUE)
    c.line(9, 6, 12, 6, GREY)
    c.line(9, 8, 12, 8, GREY)
    c.line(9, 10, 12, 10, GREY)
    return c


def pelarn():
    c = Cell(S)
    c.rect(2, 1, 13, 14, BROWN)
    c.rect(4, 2, 12, 13, WHITE)
    for y in (4, 7, 10):
        c.line(5, y, 11, y, GREY)
    c.line(8, 3, 8, 12, RED)
    return c


def partner():
    c = Cell(S)
    c.disc(7, 7, 6, (120, 170, 230))
    c.ring(7, 7, 7, DARKBLUE, width=1)
    c.line(1, 7, 13, 7, DARKBLUE)
    c.line(7, 1, 7, 13, DARKBLUE)
    c.line(3, 3, 11, 3, DARKBLUE)
    c.line(3, 11, 11, 11, DARKBLUE)
    return c


def main():
    for bitmap, draw in ((483, veltoran), (481, trulsig), (484, morkul), (479, rimfors), (480, fenmarke),
                         (485, pelarn), (497, partner)):
        write_png(os.path.join(HERE, "family_%d.png" % bitmap), [draw()], S)


if __name__ == "__main__":
    main()
