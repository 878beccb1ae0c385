#!/usr/bin/env python3
"""Draws the search and print buttons' pictures (16 x 16) of the reference-table dialogs, each into
its own PNG beside this script; OK, cancel and help use the basic-data dialog's pictures.

Run it after changing a picture: python3 reference_table_pictures.py.
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "pictures"))
from pixelart import Cell, write_png  # noqa: E402

DARK = (60, 60, 70)
GLASS = (170, 210, 240)
PAPER = (250, 250, 245)
GREY = (150, 150, 160)
BODY = (120, 120, 130)


def search():
    c = Cell(16)
    c.disc(6, 6, 4, GLASS)
    c.ring(6, 6, 5, DARK, 2)
    c.line(10, 10, 14, 14, DARK, 2)
    return c


def print_():
    c = Cell(16)
    c.rect(4, 1, 11, 6, PAPER)
    c.rect(4, 1, 11, 6, DARK, fill=False)
    c.rect(1, 6, 14, 11, BODY)
    c.rect(1, 6, 14, 11, DARK, fill=False)
    c.rect(4, 10, 11, 14, PAPER)
    c.rect(4, 10, 11, 14, DARK, fill=False)
    c.line(5, 12, 10, 12, GREY)
    return c


for name, cell in (("search", search()), ("print", print_())):
    write_png(os.path.join(HERE, "reference_table_%s.png" % name), [cell], cell.size)
