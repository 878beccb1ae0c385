"""Pixel cells and the PNG writer the picture scripts share (palette_strip.py, ../frame/toolbar_strip.py)."""
import math
import struct
import zlib


class Cell:
    def __init__(self, size, height=None):
        self.size = size
        self.height = size if height is None else height
        self.px = [[None] * size for _ in range(self.height)]

    def set(self, x, y, c):
        if 0 <= x < self.size and 0 <= y < self.height:
            self.px[y][x] = c

    def rect(self, x0, y0, x1, y1, c, fill=True):
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                if fill or x in (x0, x1) or y in (y0, y1):
                    self.set(x, y, c)

    def line(self, x0, y0, x1, y1, c, width=1):
        n = max(abs(x1 - x0), abs(y1 - y0), 1)
        for i in range(n + 1):
            x = round(x0 + (x1 - x0) * i / n)
            y = round(y0 + (y1 - y0) * i / n)
            for d in range(width):
                self.set(x + d, y, c)
                self.set(x, y + d, c)

    def disc(self, cx, cy, r, c):
        for y in range(self.height):
            for x in range(self.size):
                if (x - cx) ** 2 + (y - cy) ** 2 <= r * r:
                    self.set(x, y, c)

    def ring(self, cx, cy, r, c, width=2):
        for y in range(self.height):
            for x in range(self.size):
                d = math.hypot(x - cx, y - cy)
                if r - width < d <= r:
                    self.set(x, y, c)


def _chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)


def write_png(path, cells, size):
    """Writes the cells side by side as one RGBA strip; a pixel never set is transparent."""
    rows = []
    for y in range(size):
        row = bytearray([0])
        for cell in cells:
            for x in range(size):
                p = cell.px[y][x]
                row += bytes(p + (255,)) if p else bytes((0, 0, 0, 0))
        rows.append(bytes(row))
    png = b"\x89PNG\r\n\x1a\n" + _chunk(b"IHDR", struct.pack(">IIBBBBB", size * len(cells), size, 8, 6, 0, 0, 0))
    png += _chunk(b"IDAT", zlib.compress(b"".join(rows), 9)) + _chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)
