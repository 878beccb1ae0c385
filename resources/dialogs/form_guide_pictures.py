#!/usr/bin/env python3
"""Draws the title pictures of the form guides (64 x 64): the person's business (542), lettings
(543), the company (544), the partnership (559) and the housing company (560), each into its own
PNG beside this script.

Run it after changing a picture: python3 form_guide_pictures.py.
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "pictures"))
from pixelart import Cell, write_png  # noqa: E402

BLUE = (40, 80, 170)
DARK = (60, 60, 70)
PAPER = (250, 250, 245)
GREY = (150, 150, 160)
SKIN = (236, 196, 160)
RED = (180, 50, 40)
GREEN = (40, 140, 60)
YELLOW = (230, 190, 60)
BRICK = (170, 90, 60)


def person(c, cx, top, coat):
    c.disc(cx, top + 6, 6, SKIN)
    c.ring(cx, top + 6, 6, DARK, 1)
    c.rect(cx - 8, top + 14, cx + 8, top + 30, coat)
    c.rect(cx - 3, top + 14, cx + 3, top + 17, SKIN)


def ledger(c, x, y):
    c.rect(x, y, x + 22, y + 28, PAPER)
    c.rect(x, y, x + 22, y + 28, DARK, fill=False)
    for row in range(y + 5, y + 26, 5):
        c.line(x + 3, row, x + 19, row, GREY)
    c.line(x + 12, y + 3, x + 12, y + 26, GREY)


def house(c, x, y, w, h, wall):
    c.rect(x, y, x + w, y + h, wall)
    c.rect(x, y, x + w, y + h, DARK, fill=False)
    for i in range(w // 2 + 2):
        c.line(x - 1 + i, y - i // 1 if i <= w // 2 else y, x + w + 1 - i, y - i if i <= w // 2 else y, RED)
    c.rect(x + w // 2 - 3, y + h - 9, x + w // 2 + 3, y + h, DARK)


def business():
    c = Cell(64)
    person(c, 18, 20, BLUE)
    ledger(c, 34, 18)
    c.line(38, 50, 54, 50, GREEN, 2)
    return c


def lettings():
    c = Cell(64)
    house(c, 8, 30, 30, 28, YELLOW)
    c.rect(44, 22, 56, 30, PAPER)
    c.rect(44, 22, 56, 30, DARK, fill=False)
    c.disc(50, 44, 5, YELLOW)
    c.ring(50, 44, 5, DARK, 1)
    c.line(50, 49, 50, 58, DARK, 2)
    c.line(50, 54, 54, 54, DARK, 2)
    return c


def company():
    c = Cell(64)
    c.rect(14, 12, 40, 58, GREY)
    c.rect(14, 12, 40, 58, DARK, fill=False)
    for y in range(16, 50, 8):
        for x in (18, 26, 34):
            c.rect(x, y, x + 3, y + 4, PAPER)
    ledger(c, 38, 28)
    return c


def partnership():
    c = Cell(64)
    person(c, 16, 18, BLUE)
    person(c, 44, 18, GREEN)
    c.line(24, 40, 36, 40, DARK, 2)
    c.rect(20, 52, 44, 58, YELLOW)
    c.rect(20, 52, 44, 58, DARK, fill=False)
    return c


def housing():
    c = Cell(64)
    c.rect(10, 14, 54, 58, BRICK)
    c.rect(10, 14, 54, 58, DARK, fill=False)
    for y in (18, 28, 38):
        for x in (14, 26, 38):
            c.rect(x, y, x + 6, y + 6, PAPER)
            c.rect(x, y, x + 6, y + 6, DARK, fill=False)
    c.rect(28, 48, 36, 58, DARK)
    return c


for number, cell in ((542, business()), (543, lettings()), (544, company()), (559, partnership()),
                     (560, housing())):
    write_png(os.path.join(HERE, "form_guide_%d.png" % number), [cell], cell.size)
