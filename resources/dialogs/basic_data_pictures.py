#!/usr/bin/env python3
"""Draws the pictures of the basic-data dialog: the OK, cancel and help buttons (16 x 16) and the
person, SRU and client-register panes (32 x 32), each into its own PNG beside this script.

Run it after changing a picture: python3 basic_data_pictures.py.
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "pictures"))
from pixelart import Cell, write_png  # noqa: E402

GREEN = (40, 140, 60)
RED = (190, 40, 40)
BLUE = (40, 80, 170)
SKIN = (236, 196, 160)
DARK = (60, 60, 70)
PAPER = (250, 250, 245)
GREY = (150, 150, 160)
YELLOW = (230, 190, 60)


def ok():
    c = Cell(16)
    c.line(2, 8, 6, 12, GREEN, 2)
    c.line(6, 12, 13, 3, GREEN, 2)
    return c


def cancel():
    c = Cell(16)
    c.line(3, 3, 12, 12, RED, 2)
    c.line(12, 3, 3, 12, RED, 2)
    return c


def help_():
    c = Cell(16)
    c.disc(7, 7, 7, BLUE)
    c.line(5, 4, 9, 4, PAPER, 1)
    c.line(9, 4, 9, 7, PAPER, 1)
    c.line(9, 7, 7, 8, PAPER, 1)
    c.line(7, 8, 7, 9, PAPER, 1)
    c.set(7, 11, PAPER)
    return c


def person():
    c = Cell(32)
    c.disc(16, 10, 6, SKIN)
    c.ring(16, 10, 6, DARK, 1)
    c.rect(8, 18, 24, 30, BLUE)
    c.rect(12, 18, 20, 21, SKIN)
    return c


def sru():
    c = Cell(32)
    c.rect(6, 3, 22, 28, PAPER)
    c.rect(6, 3, 22, 28, DARK, fill=False)
    for y in (8, 12, 16, 20):
        c.line(9, y, 19, y, GREY)
    c.line(18, 22, 28, 22, GREEN, 2)
    c.line(24, 18, 28, 22, GREEN, 2)
    c.line(24, 26, 28, 22, GREEN, 1)
    return c


def register():
    c = Cell(32)
    for top in (4, 12, 20):
        c.rect(5, top, 27, top + 6, YELLOW)
        c.rect(5, top, 27, top + 6, DARK, fill=False)
        c.rect(13, top + 2, 19, top + 3, DARK)
    return c


for name, cell in (("ok", ok()), ("cancel", cancel()), ("help", help_()), ("person", person()),
                   ("sru", sru()), ("register", register())):
    write_png(os.path.join(HERE, "basic_data_%s.png" % name), [cell], cell.size)
