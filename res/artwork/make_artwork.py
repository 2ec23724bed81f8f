#!/usr/bin/env python3
"""Writes the program's icon and cursor files.

The icon is drawn from a small list of shapes on a 32 x 32 grid: a blue key cap
pressed by a running finger (red speed lines, a yellow spark where it lands).
Every size is rendered from the same shapes:

  icons/pelko-32.png   32 x 32, 16 colours, one sample per pixel (crisp, no blending)
  icons/pelko-16.png   16 x 16, 16 colours, drawn by hand below (too small to sample)
  icons/pelko-48/64/256.png   larger sizes, anti-aliased (4 x 4 samples per pixel)
  icons/pelko.svg      the scalable icon, the same shapes as vector paths

The cursor is the 32 x 32 monochrome upward block arrow of the graph window,
hot spot at its tip (16, 6): cursors/block_arrow.png, and block_arrow@2x.png for
displays with a scale of 2.

Only the Python standard library is used. Run from anywhere:
  python3 res/artwork/make_artwork.py
"""

import math
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
RES = os.path.dirname(HERE)

# The classic 16-colour palette (RGB).
PALETTE = {
    "K": (0x00, 0x00, 0x00),  # black
    "R": (0x80, 0x00, 0x00),  # maroon
    "G": (0x00, 0x80, 0x00),  # green
    "O": (0x80, 0x80, 0x00),  # olive
    "N": (0x00, 0x00, 0x80),  # navy
    "P": (0x80, 0x00, 0x80),  # purple
    "T": (0x00, 0x80, 0x80),  # teal
    "S": (0xC0, 0xC0, 0xC0),  # silver
    "D": (0x80, 0x80, 0x80),  # grey
    "r": (0xFF, 0x00, 0x00),  # red
    "g": (0x00, 0xFF, 0x00),  # lime
    "y": (0xFF, 0xFF, 0x00),  # yellow
    "b": (0x00, 0x00, 0xFF),  # blue
    "m": (0xFF, 0x00, 0xFF),  # fuchsia
    "c": (0x00, 0xFF, 0xFF),  # aqua
    "W": (0xFF, 0xFF, 0xFF),  # white
}
PALETTE_ORDER = "KRGONPTSDrgybmcW"


# --- shapes -------------------------------------------------------------------

def rect(x, y, w, h):
    return [(x, y), (x + w, y), (x + w, y + h), (x, y + h)]


def rounded(x, y, w, h, r, corners="tl tr br bl"):
    """A rectangle whose named corners are rounded with radius r."""
    pts = []
    steps = 6

    def arc(cx, cy, a0):
        for i in range(steps + 1):
            a = math.radians(a0 + 90 * i / steps)
            pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))

    if "tl" in corners:
        arc(x + r, y + r, 180)
    else:
        pts.append((x, y))
    if "tr" in corners:
        arc(x + w - r, y + r, 270)
    else:
        pts.append((x + w, y))
    if "br" in corners:
        arc(x + w - r, y + h - r, 0)
    else:
        pts.append((x + w, y + h))
    if "bl" in corners:
        arc(x + r, y + h - r, 90)
    else:
        pts.append((x, y + h))
    return pts


# Painted in order, later over earlier: (palette letter, polygon).
ICON_SHAPES = [
    # Key cap: black rim, navy body and front, blue top face with an aqua edge light.
    ("K", rounded(1, 15, 30, 16, 3)),
    ("N", rounded(2, 16, 28, 14, 2)),
    ("b", rect(5, 17, 22, 9)),
    ("c", rect(5, 17, 22, 1)),
    ("c", rect(5, 17, 1, 9)),
    ("T", rect(5, 26, 22, 1)),
    # Speed lines behind the finger.
    ("r", rounded(3, 3, 10, 2, 1, "tl bl")),
    ("r", rounded(0, 7, 13, 2, 1, "tl bl")),
    ("r", rounded(6, 11, 7, 2, 1, "tl bl")),
    # Spark where the finger lands.
    ("y", rect(10, 21, 3, 1)),
    ("y", rect(26, 21, 3, 1)),
    ("y", [(11, 18), (12, 18), (13, 20), (12, 20)]),
    ("y", [(28, 18), (27, 18), (26, 20), (27, 20)]),
    # The finger, coming down from the top edge: black outline, white skin.
    ("K", rounded(14, 0, 11, 23, 5, "br bl")),
    ("W", rounded(15, 0, 9, 22, 4, "br bl")),
    ("S", rect(22, 0, 2, 16)),
    # Knuckle creases and the nail.
    ("D", rect(17, 5, 5, 1)),
    ("D", rect(17, 9, 5, 1)),
    ("D", rounded(16, 13, 7, 8, 3, "br bl")),
    ("S", rounded(17, 14, 5, 6, 2, "br bl")),
    ("W", rect(18, 15, 1, 3)),
]

# 16 x 16, drawn by hand after the 32 x 32 one.
ICON16 = [
    ".......KWWWSK...",
    "..rrrr.KWWWSK...",
    ".......KWWWSK...",
    "rrrrrr.KWDDSK...",
    ".......KWWWSK...",
    "...rrr.KWWWSK...",
    ".......KWWWSK...",
    ".......KWDDSK...",
    ".KKKKKKKDWSDKKK.",
    "KNcccccKDSSDKcNK",
    "KNcbbbybKDDKbyNK",
    "KNcbbbbbbKKbbbNK",
    "KNcbbbbbbbbbbbNK",
    "KNTTTTTTTTTTTTNK",
    "KNNNNNNNNNNNNNNK",
    ".KKKKKKKKKKKKKK.",
]


def point_in_polygon(px, py, poly):
    inside = False
    n = len(poly)
    j = n - 1
    for i in range(n):
        xi, yi = poly[i]
        xj, yj = poly[j]
        if (yi > py) != (yj > py):
            x = xi + (py - yi) * (xj - xi) / (yj - yi)
            if px < x:
                inside = not inside
        j = i
    return inside


def sample_shapes(shapes, x, y):
    """Palette letter at point (x, y) of the 32-unit grid, or None."""
    colour = None
    for letter, poly in shapes:
        if point_in_polygon(x, y, poly):
            colour = letter
    return colour


def render_indexed(shapes, size):
    """One sample per pixel centre: every pixel is one palette colour or clear."""
    scale = 32.0 / size
    rows = []
    for y in range(size):
        row = ""
        for x in range(size):
            c = sample_shapes(shapes, (x + 0.5) * scale, (y + 0.5) * scale)
            row += c if c else "."
        rows.append(row)
    return rows


def render_rgba(shapes, size, ss=4):
    """Anti-aliased rendering, ss x ss samples per pixel, straight alpha."""
    scale = 32.0 / size
    out = []
    for y in range(size):
        row = []
        for x in range(size):
            r = g = b = a = 0
            for sy in range(ss):
                for sx in range(ss):
                    c = sample_shapes(shapes, (x + (sx + 0.5) / ss) * scale,
                                      (y + (sy + 0.5) / ss) * scale)
                    if c:
                        cr, cg, cb = PALETTE[c]
                        r += cr
                        g += cg
                        b += cb
                        a += 1
            n = ss * ss
            if a:
                row.append((round(r / a), round(g / a), round(b / a), round(255 * a / n)))
            else:
                row.append((0, 0, 0, 0))
        out.append(row)
    return out


# --- PNG writing -----------------------------------------------------------------

def png_chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def write_png_indexed(path, rows, letters):
    """Palette PNG of the letters used, in the order of 'letters', then the clear entry '.'."""
    size_y = len(rows)
    size_x = len(rows[0])
    used = set("".join(rows))
    entries = [e for e in letters if e in used] + ["."]
    depth = 1 if len(entries) <= 2 else 2 if len(entries) <= 4 else 4 if len(entries) <= 16 else 8
    plte = b""
    for e in entries:
        plte += bytes(PALETTE[e]) if e != "." else b"\x00\x00\x00"
    trns = bytes(255 for _ in entries[:-1]) + b"\x00"
    raw = b""
    per_byte = 8 // depth
    for row in rows:
        assert len(row) == size_x, (path, row)
        raw += b"\x00"
        bits = 0
        count = 0
        line = b""
        for ch in row:
            bits = (bits << depth) | entries.index(ch)
            count += 1
            if count == per_byte:
                line += bytes([bits])
                bits = 0
                count = 0
        if count:
            line += bytes([bits << (depth * (per_byte - count))])
        raw += line
    ihdr = struct.pack(">IIBBBBB", size_x, size_y, depth, 3, 0, 0, 0)
    data = (b"\x89PNG\r\n\x1a\n" + png_chunk(b"IHDR", ihdr) + png_chunk(b"PLTE", plte)
            + png_chunk(b"tRNS", trns) + png_chunk(b"IDAT", zlib.compress(raw, 9))
            + png_chunk(b"IEND", b""))
    with open(path, "wb") as f:
        f.write(data)


def write_png_rgba(path, pixels):
    raw = b""
    for row in pixels:
        raw += b"\x00" + b"".join(bytes(p) for p in row)
    ihdr = struct.pack(">IIBBBBB", len(pixels[0]), len(pixels), 8, 6, 0, 0, 0)
    data = (b"\x89PNG\r\n\x1a\n" + png_chunk(b"IHDR", ihdr)
            + png_chunk(b"IDAT", zlib.compress(raw, 9)) + png_chunk(b"IEND", b""))
    with open(path, "wb") as f:
        f.write(data)


def write_ico(path, png_paths):
    """A Windows icon holding the PNG images as they are (Windows Vista and later read them)."""
    images = []
    for p in png_paths:
        with open(p, "rb") as f:
            data = f.read()
        width, height = struct.unpack(">II", data[16:24])
        images.append((width, height, data))
    out = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for width, height, data in images:
        out += struct.pack("<BBBBHHII", width % 256, height % 256, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    for _, _, data in images:
        out += data
    with open(path, "wb") as f:
        f.write(out)


def write_svg(path, shapes):
    parts = ['<?xml version="1.0" encoding="UTF-8"?>',
             '<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256" viewBox="0 0 32 32">',
             '  <title>指走り！２</title>']
    for letter, poly in shapes:
        d = "M" + " L".join("%g,%g" % (round(x, 3), round(y, 3)) for x, y in poly) + " Z"
        parts.append('  <path fill="#%02x%02x%02x" d="%s"/>' % (PALETTE[letter] + (d,)))
    parts.append("</svg>")
    with open(path, "w", encoding="utf-8") as f:
        f.write("\n".join(parts) + "\n")


# --- the cursor ----------------------------------------------------------------------

def block_arrow():
    """32 x 32 upward block arrow: black outline, white inside, tip at (16, 6).

    The head is a triangle whose base row (15) is 20 pixels wide (columns 6..25);
    the shaft below it is 6 pixels wide with a 4-pixel white interior (14..17).
    """
    grid = [["."] * 32 for _ in range(32)]
    for k in range(10):  # head rows 6..15
        y = 6 + k
        left, right = 15 - k, 16 + k
        for x in range(left, right + 1):
            grid[y][x] = "W"
        grid[y][left] = "K"
        grid[y][right] = "K"
    for x in range(6, 26):  # underside of the head
        if not 14 <= x <= 17:
            grid[15][x] = "K"
    grid[6][15] = grid[6][16] = "K"
    for y in range(16, 27):  # shaft
        grid[y][13] = "K"
        grid[y][18] = "K"
        for x in range(14, 18):
            grid[y][x] = "W"
    for x in range(13, 19):
        grid[27][x] = "K"
    return ["".join(r) for r in grid]


def doubled(rows):
    out = []
    for r in rows:
        line = "".join(ch * 2 for ch in r)
        out += [line, line]
    return out


def main():
    icons = os.path.join(RES, "icons")
    cursors = os.path.join(RES, "cursors")
    os.makedirs(icons, exist_ok=True)
    os.makedirs(cursors, exist_ok=True)

    icon32 = render_indexed(ICON_SHAPES, 32)
    write_png_indexed(os.path.join(icons, "pelko-32.png"), icon32, PALETTE_ORDER)
    icon16 = ICON16
    write_png_indexed(os.path.join(icons, "pelko-16.png"), icon16, PALETTE_ORDER)
    for size in (48, 64, 256):
        write_png_rgba(os.path.join(icons, "pelko-%d.png" % size), render_rgba(ICON_SHAPES, size))
    write_svg(os.path.join(icons, "pelko.svg"), ICON_SHAPES)
    write_ico(os.path.join(icons, "pelko.ico"),
              [os.path.join(icons, "pelko-%d.png" % size) for size in (16, 32, 48, 64, 256)])

    arrow = block_arrow()
    write_png_indexed(os.path.join(cursors, "block_arrow.png"), arrow, "KW")
    write_png_indexed(os.path.join(cursors, "block_arrow@2x.png"), doubled(arrow), "KW")

    for line in icon32:
        print(line)


if __name__ == "__main__":
    main()
