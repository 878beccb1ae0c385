#!/usr/bin/env python3
"""Draws the form manager's pictures: its buttons (32 x 32), the open trash can and the running
printer, the remark and mark icons of its tree (16 x 16) and the link-tree pictures of the form
windows (16 x 16). Run it after changing a picture: python3 manager_pictures.py."""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "pictures"))
from pixelart import Cell, write_png  # noqa: E402

BLACK, GREY, DARK = (20, 20, 20), (150, 150, 150), (90, 90, 90)
WHITE, RED, ORANGE, YELLOW = (255, 255, 255), (220, 40, 40), (240, 150, 50), (240, 210, 60)
BLUE, GREEN, PAPER, CYAN = (40, 90, 190), (40, 150, 60), (250, 250, 240), (0, 200, 220)


def sheet(c, x0, y0, x1, y1, lines=True):
    c.rect(x0, y0, x1, y1, PAPER)
    c.rect(x0, y0, x1, y1, DARK, fill=False)
    if lines:
        for y in range(y0 + 3, y1 - 1, 3):
            c.line(x0 + 2, y, x1 - 2, y, GREY)


def remark_sign(c, kind, cx, cy, r):
    colour = {1: RED, 2: ORANGE, 3: YELLOW}[kind]
    c.disc(cx, cy, r, colour)
    c.ring(cx, cy, r, DARK, 1)
    if kind == 1:  # a cross
        d = r // 2
        c.line(cx - d, cy - d, cx + d, cy + d, WHITE, 2)
        c.line(cx - d, cy + d, cx + d, cy - d, WHITE, 2)
    elif kind == 2:  # an exclamation mark
        c.line(cx, cy - r + 3, cx, cy + r // 3, BLACK, 2)
        c.rect(cx, cy + r // 2, cx + 1, cy + r // 2 + 1, BLACK)
    else:  # a lamp: an "i"
        c.rect(cx, cy - r // 2 - 1, cx + 1, cy - r // 2, BLACK)
        c.line(cx, cy - r // 4 + 1, cx, cy + r // 2 + 1, BLACK, 2)


def trash(c, open_lid):
    c.rect(8, 12, 23, 29, GREY)
    c.rect(8, 12, 23, 29, DARK, fill=False)
    for x in (11, 15, 19):
        c.line(x, 14, x, 27, DARK)
    if open_lid:
        c.line(6, 9, 20, 2, DARK, 2)
        c.line(12, 4, 14, 3, DARK, 2)
    else:
        c.rect(6, 9, 25, 10, DARK)
        c.rect(13, 7, 18, 8, DARK)


def printer(c, running):
    c.rect(4, 13, 27, 24, GREY)
    c.rect(4, 13, 27, 24, DARK, fill=False)
    sheet(c, 9, 4, 22, 13, lines=False)
    sheet(c, 9, 21, 22, 30 if running else 26, lines=running)
    c.rect(22, 16, 24, 17, GREEN if running else DARK)


def button(draw):
    c = Cell(32)
    draw(c)
    return c


def icon(draw):
    c = Cell(16)
    draw(c)
    return c


def create(c):
    sheet(c, 6, 4, 22, 27)
    c.rect(19, 18, 29, 20, GREEN)
    c.rect(23, 14, 25, 24, GREEN)


def renumber(c):
    sheet(c, 5, 4, 21, 27)
    c.rect(16, 16, 29, 28, WHITE)
    c.rect(16, 16, 29, 28, BLUE, fill=False)
    c.line(19, 19, 19, 25, BLUE, 2)   # "1"
    c.line(23, 19, 27, 19, BLUE)      # "2" as three strokes
    c.line(27, 19, 23, 25, BLUE)
    c.line(23, 25, 27, 25, BLUE)


def sort(c):
    for i, y in enumerate((5, 13, 21)):
        sheet(c, 4 + i * 2, y, 18 + i * 2, y + 6, lines=False)
    c.line(25, 5, 25, 26, BLUE, 2)
    for d in range(4):
        c.line(25 - d, 26 - d, 25 + d + 1, 26 - d, BLUE)


def show_all(c):
    remark_sign(c, 1, 9, 9, 6)
    remark_sign(c, 2, 22, 9, 6)
    remark_sign(c, 3, 15, 22, 6)


def hide_all(c):
    show_all(c)
    c.line(3, 28, 28, 3, BLACK, 2)


def single(kind):
    return lambda c: remark_sign(c, kind, 15, 15, 11)


def none_selected(c):
    sheet(c, 8, 4, 24, 27)


def note(c):
    sheet(c, 6, 4, 24, 27)
    c.line(12, 24, 26, 8, BLUE, 2)
    c.rect(10, 25, 11, 26, DARK)


def restore(c):
    hide_all(c)
    c.ring(15, 15, 14, GREEN, 2)
    for d in range(4):
        c.line(26 - d, 3 + d, 29, 3 + d, GREEN)


def mark_print(c):
    c.rect(1, 6, 14, 12, GREY)
    c.rect(1, 6, 14, 12, DARK, fill=False)
    c.rect(4, 1, 11, 6, PAPER)
    c.rect(4, 1, 11, 6, DARK, fill=False)
    c.rect(4, 12, 11, 15, PAPER)


def mark_finished(c):
    c.line(2, 8, 6, 12, GREEN, 2)
    c.line(6, 12, 13, 3, GREEN, 2)


def comment(c):
    c.rect(1, 2, 14, 10, YELLOW)
    c.rect(1, 2, 14, 10, DARK, fill=False)
    c.line(4, 11, 4, 14, DARK)
    c.line(4, 14, 7, 11, DARK)
    for y in (4, 6, 8):
        c.line(3, y, 12, y, DARK)


def linked(c):
    sheet(c, 1, 1, 8, 10, lines=False)
    sheet(c, 7, 5, 14, 14, lines=False)
    c.line(4, 11, 4, 9, BLUE)
    c.line(4, 12, 6, 12, BLUE)


def free(c):
    sheet(c, 4, 1, 12, 14)


def instance(c):
    sheet(c, 3, 1, 11, 12)
    c.disc(11, 11, 3, BLUE)


BUTTONS = {
    12006: lambda c: trash(c, False), 12007: create, 12008: renumber, 12009: sort,
    12010: lambda c: printer(c, False), 12011: show_all, 12012: hide_all, 12013: single(1),
    12014: single(2), 12015: single(3), 12016: none_selected, 12017: note, 12018: restore,
    12019: lambda c: trash(c, True), 12020: lambda c: printer(c, True),
}
ICONS = {
    12001: lambda c: remark_sign(c, 1, 7, 7, 6), 12002: lambda c: remark_sign(c, 2, 7, 7, 6),
    12003: lambda c: remark_sign(c, 3, 7, 7, 6), 12004: mark_print, 12005: mark_finished, 12006: comment,
}
LINKS = {11019: linked, 11020: free, 11021: instance}

if __name__ == "__main__":
    for pid, draw in BUTTONS.items():
        write_png(os.path.join(HERE, "bitmap_%d.png" % pid), [button(draw)], 32)
    for pid, draw in ICONS.items():
        write_png(os.path.join(HERE, "icon_%d.png" % pid), [icon(draw)], 16)
    for pid, draw in LINKS.items():
        write_png(os.path.join(HERE, "bitmap_%d.png" % pid), [icon(draw)], 16)
