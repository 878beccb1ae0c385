#!/usr/bin/env python3
"""Draws the picture of the about box (bitmap 363, 200 x 80): a return form beside the program's
"V" and a calculator, on a blue band, into about_363.png beside this script.

Run it after changing the picture: python3 about_picture.py.
"""
import os
import struct
import sys
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "pictures"))
from pixelart import Cell  # noqa: E402

W, H = 200, 80
DARK = (30, 50, 110)
BLUE = (50, 90, 180)
PAPER = (250, 250, 245)
GREY = (150, 150, 160)
LINE = (60, 60, 70)
GREEN = (40, 140, 60)
KEY = (220, 220, 225)


def band(c):
    # A band from light to deeper blue, top to bottom.
    for y in range(H):
        t = y / (H - 1)
        colour = (int(200 - 90 * t), int(220 - 80 * t), int(250 - 40 * t))
        c.rect(0, y, W - 1, y, colour)


def form(c, x, y):
    c.rect(x, y, x + 40, y + 58, PAPER)
    c.rect(x, y, x + 40, y + 58, LINE, fill=False)
    c.rect(x + 4, y + 4, x + 14, y + 12, BLUE)
    for row in range(y + 18, y + 54, 6):
        c.line(x + 4, row, x + 24, row, GREY)
        c.rect(x + 28, row - 2, x + 36, row + 1, PAPER)
        c.rect(x + 28, row - 2, x + 36, row + 1, LINE, fill=False)
    c.line(x + 28, y + 46, x + 31, y + 50, GREEN, 2)
    c.line(x + 31, y + 50, x + 37, y + 40, GREEN, 2)


def emblem(c, x, y):
    # The program's "V": two thick strokes meeting at the foot.
    c.line(x, y, x + 18, y + 50, DARK, 6)
    c.line(x + 36, y, x + 18, y + 50, DARK, 6)
    c.line(x + 2, y, x + 19, y + 47, BLUE, 2)


def calculator(c, x, y):
    c.rect(x, y, x + 34, y + 50, LINE)
    c.rect(x + 4, y + 4, x + 30, y + 13, (200, 230, 200))
    for r in range(4):
        for k in range(4):
            kx, ky = x + 4 + k * 7, y + 18 + r * 8
            c.rect(kx, ky, kx + 4, ky + 5, KEY)


def write(path, cell):
    rows = []
    for y in range(H):
        row = bytearray([0])
        for x in range(W):
            p = cell.px[y][x] or (255, 255, 255)
            row += bytes(p)
        rows.append(bytes(row))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", W, H, 8, 2, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(b"".join(rows), 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


c = Cell(W)
band(c)
form(c, 22, 11)
emblem(c, 82, 14)
calculator(c, 146, 15)
write(os.path.join(HERE, "about_363.png"), c)
