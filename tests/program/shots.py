#!/usr/bin/env python3
"""Reads the pictures xdrive.py's shot writes (8-bit RGB rows, no filters).
As a command, on one picture:
  window FILE: "X Y", the corner of the window on a larger black display
    (the first lit column of the middle row, the first lit row of the
    middle column), "-1 -1" when nothing is lit;
  light FILE X0 Y0 X1 Y1: the light (text-coloured) pixels of the box;
  colour FILE X0 Y0 X1 Y1 R G B: the box's pixels within 40 of the colour
    on each channel.
Boxes leave out their right and bottom edges.
"""
import struct, sys, zlib


def png_rows(path):
    """(width, height, rows): each row 3 bytes a pixel."""
    data = open(path, "rb").read()
    pos, idat, width, height = 8, b"", 0, 0
    while pos < len(data):
        n, kind = struct.unpack(">I4s", data[pos:pos + 8])
        if kind == b"IHDR":
            width, height = struct.unpack(">II", data[pos + 8:pos + 16])
        elif kind == b"IDAT":
            idat += data[pos + 8:pos + 8 + n]
        pos += 12 + n
    raw, stride = zlib.decompress(idat), 1 + 3 * width
    return width, height, [raw[y * stride + 1:(y + 1) * stride] for y in range(height)]


def png_box(path, x0, y0, x1, y1):
    """The box's rows of a picture, as xdrive.py's grab gives them."""
    rows = png_rows(path)[2]
    return [rows[y][3 * x0:3 * x1] for y in range(y0, y1)]


def pixels(path, x0, y0, x1, y1):
    for row in png_box(path, x0, y0, x1, y1):
        for x in range(0, len(row), 3):
            yield row[x], row[x + 1], row[x + 2]


def window(path):
    w, h, rows = png_rows(path)
    lit = lambda p: sum(p) > 60
    xs = [x for x in range(w) if lit(rows[h // 2][3 * x:3 * x + 3])]
    ys = [y for y in range(h) if lit(rows[y][3 * (w // 2):3 * (w // 2) + 3])]
    return (xs[0], ys[0]) if xs and ys else (-1, -1)


if __name__ == "__main__":
    what, path, box = sys.argv[1], sys.argv[2], list(map(int, sys.argv[3:7]))
    if what == "window":
        print(*window(path))
    elif what == "light":
        print(sum(1 for r, g, b in pixels(path, *box) if r > 180 and g > 180 and b > 150))
    elif what == "colour":
        want = list(map(int, sys.argv[7:10]))
        print(sum(1 for p in pixels(path, *box) if all(abs(c - k) < 40 for c, k in zip(p, want))))
    else:
        sys.exit("shots.py: no command " + what)
