#!/usr/bin/env python3
"""Draws the pictures of the settings: the hub's six panes (folders, file names, printing, tax
calculation, other settings, fonts), the Återställ button (16 x 16) and the pictures of the other
settings' pages (32 x 32), each into settings_<id>.png beside this script.

Run it after changing a picture: python3 settings_pictures.py.
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "pictures"))
from pixelart import Cell, write_png  # noqa: E402

GREEN = (40, 140, 60)
RED = (190, 40, 40)
BLUE = (40, 80, 170)
YELLOW = (240, 200, 80)
DARK = (60, 60, 70)
PAPER = (250, 250, 245)
GREY = (150, 150, 160)
KEY = (220, 220, 225)


def folder(c, x=3, y=7):
    c.rect(x, y, x + 10, y + 3, YELLOW)
    c.rect(x, y + 3, x + 25, y + 20, YELLOW)
    c.rect(x, y + 3, x + 25, y + 20, DARK, fill=False)


def paper(c, x=7, y=3, w=18, h=25):
    c.rect(x, y, x + w, y + h, PAPER)
    c.rect(x, y, x + w, y + h, DARK, fill=False)
    for row in range(y + 5, y + h - 3, 4):
        c.line(x + 3, row, x + w - 3, row, GREY)


def tick(c, x, y):
    c.line(x, y, x + 3, y + 4, GREEN, 2)
    c.line(x + 3, y + 4, x + 9, y - 4, GREEN, 2)


def folders():
    c = Cell(32)
    folder(c)
    c.line(8, 18, 22, 18, DARK)
    return c


def file_names():
    c = Cell(32)
    paper(c, 5, 3, 18, 25)
    c.rect(12, 20, 29, 27, BLUE)
    c.line(14, 23, 27, 23, PAPER)
    return c


def printer():
    c = Cell(32)
    c.rect(9, 3, 23, 12, PAPER)
    c.rect(9, 3, 23, 12, DARK, fill=False)
    c.rect(3, 12, 29, 24, GREY)
    c.rect(3, 12, 29, 24, DARK, fill=False)
    c.rect(8, 20, 24, 29, PAPER)
    c.rect(8, 20, 24, 29, DARK, fill=False)
    c.disc(25, 15, 1, GREEN)
    return c


def calculator():
    c = Cell(32)
    c.rect(7, 2, 25, 29, DARK)
    c.rect(10, 5, 22, 10, (200, 230, 200))
    for r in range(4):
        for k in range(3):
            x, y = 10 + k * 5, 13 + r * 4
            c.rect(x, y, x + 2, y + 2, KEY)
    return c


def gears():
    c = Cell(32)
    for cx, cy, r in ((12, 13, 8), (23, 22, 6)):
        c.disc(cx, cy, r, GREY)
        c.ring(cx, cy, r, DARK, 1)
        c.disc(cx, cy, r // 3, PAPER)
    return c


def font():
    # A large "A" over a baseline.
    c = Cell(32)
    c.line(6, 27, 16, 3, BLUE, 3)
    c.line(26, 27, 16, 3, BLUE, 3)
    c.line(10, 18, 22, 18, BLUE, 2)
    c.line(2, 29, 30, 29, DARK)
    return c


def reset():
    # A turning arrow: back to the defaults.
    c = Cell(16)
    c.ring(8, 8, 6, BLUE, 2)
    c.line(2, 2, 2, 7, BLUE, 2)
    c.line(2, 7, 7, 7, BLUE, 2)
    return c


def export_list():
    c = Cell(32)
    paper(c)
    tick(c, 18, 22)
    return c


def status_date():
    c = Cell(32)
    c.rect(4, 6, 27, 27, PAPER)
    c.rect(4, 6, 27, 27, DARK, fill=False)
    c.rect(4, 6, 27, 11, RED)
    for y in (15, 20, 25):
        for x in (8, 14, 20):
            c.rect(x, y - 1, x + 2, y, GREY)
    return c


def status_filter():
    c = Cell(32)
    for i, top in enumerate((4, 13, 22)):
        c.rect(4, top, 27, top + 6, PAPER)
        c.rect(4, top, 27, top + 6, DARK, fill=False)
        c.disc(8, top + 3, 1, GREEN if i == 0 else GREY)
    return c


def shares():
    c = Cell(32)
    c.line(3, 28, 29, 28, DARK)
    c.line(3, 28, 3, 3, DARK)
    c.line(5, 24, 12, 16, GREEN, 2)
    c.line(12, 16, 18, 20, GREEN, 2)
    c.line(18, 20, 28, 6, GREEN, 2)
    return c


def link():
    c = Cell(32)
    c.ring(11, 16, 7, BLUE, 2)
    c.ring(21, 16, 7, BLUE, 2)
    return c


def house():
    c = Cell(32)
    c.line(3, 15, 16, 3, RED, 2)
    c.line(16, 3, 29, 15, RED, 2)
    c.rect(7, 15, 25, 28, PAPER)
    c.rect(7, 15, 25, 28, DARK, fill=False)
    c.rect(14, 20, 18, 28, BLUE)
    return c


def check(mark):
    c = Cell(32)
    paper(c)
    if mark == "print":
        c.rect(14, 18, 29, 28, GREY)
        c.rect(14, 18, 29, 28, DARK, fill=False)
    elif mark == "save":
        c.rect(14, 15, 29, 29, BLUE)
        c.rect(17, 15, 26, 20, PAPER)
    else:
        c.line(15, 18, 28, 29, RED, 2)
        c.line(28, 18, 15, 29, RED, 2)
    return c


def question():
    c = Cell(32)
    c.disc(16, 16, 13, BLUE)
    c.line(11, 9, 20, 9, PAPER, 2)
    c.line(20, 9, 20, 15, PAPER, 2)
    c.line(20, 15, 16, 18, PAPER, 2)
    c.line(16, 18, 16, 21, PAPER, 2)
    c.rect(15, 24, 17, 26, PAPER)
    return c


def globe():
    c = Cell(32)
    c.disc(16, 16, 13, (120, 170, 230))
    c.ring(16, 16, 13, DARK, 1)
    c.line(3, 16, 29, 16, DARK)
    c.line(16, 3, 16, 29, DARK)
    c.ring(16, 16, 6, DARK, 1)
    return c


PICTURES = {
    368: reset(), 536: folders(), 537: file_names(), 538: printer(), 539: calculator(), 540: gears(),
    541: font(), 545: export_list(), 546: status_date(), 547: status_filter(), 548: shares(),
    549: link(), 550: house(), 551: check("print"), 552: check("save"), 553: check("close"),
    554: question(), 555: globe(),
}

for number, cell in PICTURES.items():
    write_png(os.path.join(HERE, "settings_%d.png" % number), [cell], cell.size)
