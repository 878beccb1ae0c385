"""The 32 x 32 toolbar pictures that more than one strip shows (the main toolbar, the client manager,
the SIE-file dialog), the colours they and the family pictures are drawn in, and the sheet and glyph
helpers they are drawn from. The strip scripts import it; it writes nothing itself.
"""
from pixelart import Cell

S = 32
BLUE, DARKBLUE, GREEN, BROWN = (40, 90, 180), (20, 50, 120), (40, 140, 70), (150, 100, 40)
BLACK, GREY, LIGHT, RED, WHITE, YELLOW = (30, 30, 30), (110, 110, 110), (220, 220, 220), (200, 40, 40), (255, 255, 255), (235, 190, 40)
SKIN = (236, 196, 160)


def glyph(c, x0, y0, rows, colour, scale=1):
    # The rows' "#" marks as squares of scale x scale pixels from (x0, y0).
    for dy, row in enumerate(rows):
        for dx, ch in enumerate(row):
            if ch == "#":
                c.rect(x0 + dx * scale, y0 + dy * scale, x0 + dx * scale + scale - 1, y0 + dy * scale + scale - 1,
                       colour)


def sheet(c, x0=7, y0=3, x1=24, y1=28):
    # A white sheet with a grey edge and light lines of text.
    c.rect(x0, y0, x1, y1, WHITE)
    c.rect(x0, y0, x1, y1, GREY, fill=False)
    for y in range(y0 + 6, y1 - 2, 4):
        c.line(x0 + 3, y, x1 - 3, y, LIGHT)


def print_():
    c = Cell(S)
    c.rect(9, 3, 22, 12, WHITE)
    c.rect(9, 3, 22, 12, GREY, fill=False)
    c.rect(3, 12, 28, 23, GREY)
    c.rect(24, 15, 26, 16, GREEN)
    c.rect(8, 20, 23, 28, WHITE)
    c.rect(8, 20, 23, 28, BLACK, fill=False)
    return c


def delete():
    c = Cell(S)
    sheet(c, 4, 3, 20, 27)
    c.line(15, 14, 28, 27, RED, 3)
    c.line(28, 14, 15, 27, RED, 3)
    return c


def basic_data():
    c = Cell(S)
    sheet(c, 3, 3, 28, 28)
    c.disc(11, 11, 4, SKIN)
    c.rect(6, 16, 16, 24, BLUE)
    for y in (9, 13, 17, 21):
        c.line(19, y, 25, y, GREY)
    return c


def help_():
    c = Cell(S)
    c.disc(15, 15, 13, BLUE)
    c.rect(11, 7, 19, 9, WHITE)
    c.rect(18, 9, 20, 15, WHITE)
    c.rect(14, 15, 19, 17, WHITE)
    c.rect(14, 17, 16, 19, WHITE)
    c.rect(14, 22, 16, 24, WHITE)
    return c


def _row_arrow(direction, bar):
    # A filled triangle pointing left (-1) or right (1), with a bar at its point when `bar` is set.
    c = Cell(S)
    for i in range(10):
        x = 10 + i if direction > 0 else 21 - i
        c.line(x, 6 + i, x, 25 - i, DARKBLUE)
    if bar:
        x = 21 if direction > 0 else 8
        c.rect(x, 6, x + 2, 25, DARKBLUE)
    return c


def last():
    return _row_arrow(1, True)


def first():
    return _row_arrow(-1, True)


def next_():
    return _row_arrow(1, False)


def previous():
    return _row_arrow(-1, False)


def search():
    c = Cell(S)
    c.ring(12, 12, 9, DARKBLUE, 3)
    c.disc(12, 12, 6, LIGHT)
    c.line(18, 18, 27, 27, BROWN, 4)
    return c
