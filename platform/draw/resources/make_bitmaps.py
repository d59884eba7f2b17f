#!/usr/bin/env python3
"""Draws the named bitmaps of the drawing layer (our own artwork) as small
PNG files next to this script. Run it again after changing a drawing; the
PNGs are kept in the source tree."""
import math
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))


def write_png(name, pixels):
    """pixels: rows of (r, g, b) or (r, g, b, a) tuples."""
    height = len(pixels)
    width = len(pixels[0])
    colour_type = 6 if len(pixels[0][0]) == 4 else 2
    raw = b"".join(b"\x00" + bytes(c for px in row for c in px) for row in pixels)

    def chunk(tag, data):
        return (struct.pack(">I", len(data)) + tag + data +
                struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF))

    png = (b"\x89PNG\r\n\x1a\n" +
           chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, colour_type, 0, 0, 0)) +
           chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))
    with open(os.path.join(HERE, name + ".png"), "wb") as f:
        f.write(png)


def from_art(art, palette):
    return [[palette[ch] for ch in line] for line in art]


# Arrow glyphs: a dark slate arrow on a black ground. Black is the glyphs'
# transparent colour (their bottom-left pixel) and the mask colour of the
# greyed form, so the disabled arrow comes out in the shadow colour.
ARROW = {".": (0, 0, 0), "X": (40, 56, 72)}
UP = [".......",
      "...X...",
      "..XXX..",
      ".XXXXX.",
      "......."]
DOWN = list(reversed(UP))
write_png("FlatUp", from_art(UP, ARROW))
write_png("FlatDown", from_art(DOWN, ARROW))

SPIN = {".": (0, 0, 0), "X": (0, 0, 1)}  # near-black arrow
SPIN_UP = [".......",
           "...X...",
           "..XXX..",
           ".XXXXX.",
           "......."]
write_png("NUMSPINUP", from_art(SPIN_UP, SPIN))
write_png("NUMSPINDOWN", from_art(list(reversed(SPIN_UP)), SPIN))

# Clock face, 100 x 100: an olive ground (0x008080, the clock's transparent
# colour) around a white dial with a steel-blue rim, hour marks and minute
# dots.
SIZE = 100
OLIVE = (0x80, 0x80, 0x00)
RIM = (52, 78, 110)
RIM_LIGHT = (120, 150, 185)
DIAL = (250, 250, 246)
MARK = (30, 30, 40)
DOT = (120, 120, 130)
cx = cy = (SIZE - 1) / 2.0
face = [[OLIVE] * SIZE for _ in range(SIZE)]
for y in range(SIZE):
    for x in range(SIZE):
        d = math.hypot(x - cx, y - cy)
        if d <= 49.0:
            face[y][x] = RIM
        if d <= 46.5:
            face[y][x] = RIM_LIGHT
        if d <= 45.0:
            face[y][x] = DIAL
for minute in range(60):
    a = minute * 2 * math.pi / 60
    if minute % 5 == 0:
        for r10 in range(360, 430):
            r = r10 / 10.0
            for w in (-0.6, 0.0, 0.6):
                px = cx + math.sin(a) * r + math.cos(a) * w
                py = cy - math.cos(a) * r + math.sin(a) * w
                face[int(round(py))][int(round(px))] = MARK
    else:
        px = cx + math.sin(a) * 41.5
        py = cy - math.cos(a) * 41.5
        face[int(round(py))][int(round(px))] = DOT
# The pivot.
for y in range(SIZE):
    for x in range(SIZE):
        if math.hypot(x - cx, y - cy) <= 2.2:
            face[y][x] = MARK
write_png("SAMPLECLOCK", face)

# A broken picture: a grey-framed white sheet with a red cross, 20 x 20.
BAD = []
for y in range(20):
    row = []
    for x in range(20):
        if x in (0, 19) or y in (0, 19):
            row.append((128, 128, 128))
        elif (x - y in (0, 1) or x + y in (19, 20)) and 3 <= x <= 16 and 3 <= y <= 16:
            row.append((220, 0, 0))
        else:
            row.append((255, 255, 255))
    BAD.append(row)
write_png("RD_BAD_PICTURE", BAD)


# Cursors, 16 x 20 with a transparent ground: "X" black outline, "." white.
CURSOR = {" ": (0, 0, 0, 0), "X": (0, 0, 0, 255), ".": (255, 255, 255, 255)}


def cursor_art(art, width=16):
    return [[CURSOR[ch] for ch in line.ljust(width)] for line in art]


# The flip arrow for selecting lines: the usual arrow mirrored, its tip at
# the top right (hot spot 15, 0).
ARROW_ART = ["X",
             "XX",
             "X.X",
             "X..X",
             "X...X",
             "X....X",
             "X.....X",
             "X......X",
             "X.......X",
             "X........X",
             "X.....XXXXX",
             "X..X..X",
             "X.XX..X",
             "XX  X..X",
             "X   X..X",
             "     X..X",
             "     X..X",
             "      XX"]
ARROW_ART += [""] * (20 - len(ARROW_ART))
write_png("RD_FLIPARROW_CURSOR", [list(reversed(row)) for row in cursor_art(ARROW_ART)])

# The hand over hypertext (hot spot 5, 0: the tip of the finger).
HAND_ART = ["    XX",
            "   X..X",
            "   X..X",
            "   X..X",
            "   X..XXX",
            "   X..X..XXX",
            "   X..X..X..XX",
            "XX X..X..X..X.X",
            "X..X........X.X",
            "X..X..........X",
            " X............X",
            " X............X",
            "  X..........X",
            "  X..........X",
            "   X........X",
            "   X........X",
            "   XXXXXXXXXX"]
HAND_ART += [""] * (20 - len(HAND_ART))
write_png("RD_JUMP_CURSOR", cursor_art(HAND_ART))


# The magnifiers of the print preview: a white lens with a black rim and a
# handle to the lower right, "+" to zoom in, "-" to zoom out (hot spot 6, 6:
# the centre of the lens).
def magnifier_art(plus):
    art = []
    for y in range(20):
        line = ""
        for x in range(16):
            d = math.hypot(x - 6, y - 6)
            # Distance to the handle's axis, from the rim to (14, 14).
            t = max(0.0, min(1.0, ((x - 10) + (y - 10)) / 8.0))
            handle = math.hypot(x - (10 + 4 * t), y - (10 + 4 * t))
            sign = (y == 6 and 3 <= x <= 9) or (plus and x == 6 and 3 <= y <= 9)
            if d <= 4.6:
                line += "X" if sign else "."
            elif d <= 5.8 or (handle <= 1.5 and x + y <= 28):
                line += "X"
            else:
                line += " "
        art.append(line)
    return art


write_png("RD_ZOOMIN_CURSOR", cursor_art(magnifier_art(True)))
write_png("RD_ZOOMOUT_CURSOR", cursor_art(magnifier_art(False)))
