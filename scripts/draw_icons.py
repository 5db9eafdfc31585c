#!/usr/bin/env python3
"""Draws Tovisk's pictures as PNG files in src/res/icons: the tray's signal bars and the application icon.

Usage:
  draw_icons.py                 write every picture
  draw_icons.py --check         fail if a written picture no longer matches what this script draws
  draw_icons.py --sheet FILE    also write an enlarged contact sheet of every picture, on light and dark

Only the standard library is used: the PNG files are put together with zlib and struct.
"""

import argparse
import math
import struct
import sys
import zlib
from pathlib import Path

ICON_DIR = Path(__file__).resolve().parent.parent / "src" / "res" / "icons"

# Colour families of the tray's bars, by network type.
FAMILIES = {
    "2g": (30, 150, 45),  # green: GSM, GPRS, EDGE
    "wcdma": (30, 60, 190),  # dark blue
    "hspa": (40, 170, 245),  # light blue: HSDPA, HSUPA, HSPA
}
# A bar the signal does not reach: grey and half transparent, so it reads on light and dark panels.
EMPTY_BAR = (128, 128, 128, 150)
ALERT_RED = (225, 25, 25, 255)

BAR_COUNT = 5
BAR_WIDTH = 2
BAR_PITCH = 3  # one clear column between bars so they can be counted at 16x16
BAR_LEFT = 1


class Canvas:
    """Straight-alpha RGBA pixels with 'over' compositing."""

    def __init__(self, width, height=None):
        self.width = width
        self.height = height or width
        self.pixels = [[(0.0, 0.0, 0.0, 0.0)] * width for _ in range(self.height)]

    def paint(self, x, y, colour, coverage=1.0):
        if coverage <= 0 or not (0 <= x < self.width and 0 <= y < self.height):
            return
        r, g, b = colour[:3]
        a = (colour[3] if len(colour) > 3 else 255) / 255 * min(coverage, 1.0)
        dr, dg, db, da = self.pixels[y][x]
        out = a + da * (1 - a)
        if out == 0:
            return
        mix = [(c * a + d * da * (1 - a)) / out for c, d in ((r, dr), (g, dg), (b, db))]
        self.pixels[y][x] = (mix[0], mix[1], mix[2], out)

    def fill_rect(self, x0, y0, x1, y1, colour):
        """Fills the pixels x0..x1-1, y0..y1-1."""
        for y in range(y0, y1):
            for x in range(x0, x1):
                self.paint(x, y, colour)

    def fill_shape(self, inside, colour, samples=8):
        """Fills the points where inside(u, v) holds, u and v in pixel units, each pixel's coverage
        counted on samples x samples points."""
        step = 1 / samples
        for y in range(self.height):
            for x in range(self.width):
                hits = sum(
                    inside(x + (i + 0.5) * step, y + (j + 0.5) * step)
                    for j in range(samples)
                    for i in range(samples)
                )
                self.paint(x, y, colour, hits / samples**2)

    def rows(self):
        """Rows of 8-bit RGBA bytes."""
        return [
            bytes(round(channel * 255) if k == 3 else round(channel) for px in row for k, channel in enumerate(px))
            for row in self.pixels
        ]


def bar_columns(index):
    left = BAR_LEFT + index * BAR_PITCH
    return left, left + BAR_WIDTH


def draw_bars(canvas, filled, colour):
    """Five bars standing on the bottom row, 3, 6, 9, 12 and 15 pixels tall; the first `filled` in `colour`."""
    for i in range(BAR_COUNT):
        x0, x1 = bar_columns(i)
        top = canvas.height - 3 * (i + 1)
        canvas.fill_rect(x0, top, x1, canvas.height, colour if i < filled else EMPTY_BAR)


def signal_icon(family, level):
    canvas = Canvas(16)
    draw_bars(canvas, level, FAMILIES[family])
    return canvas


def no_network_icon():
    canvas = Canvas(16)
    draw_bars(canvas, 0, None)
    # The mark stands over the shortest bar, in the corner the bars leave empty, with a clear row
    # and column between it and any bar.
    canvas.fill_rect(0, 0, 3, 8, ALERT_RED)
    canvas.fill_rect(0, 9, 3, 12, ALERT_RED)
    return canvas


# The application icon: a USB stick with radio waves leaving its top corner. Coordinates are on a
# 48-unit grid, the same as tovisk.svg's view box; rectangle edges sit on multiples of 3 so that
# they fall on pixel edges at 16 and 32 pixels.
STICK_BODY = (3, 21, 24, 45, 3)  # x0, y0, x1, y1, corner radius
STICK_PLUG = (6, 9, 21, 21)
PLUG_HOLES = ((9, 12, 12, 15), (15, 12, 18, 15))
WAVE_CENTRE = (24, 24)
WAVE_ANGLES = (5, 85)  # degrees, counter-clockwise from the positive x axis
# At 16 pixels three waves blur into one, so the smallest rendering has two thicker ones.
WAVES = {16: ((9, 6), (19.5, 6)), 32: ((9, 4.5), (15, 4.5), (21, 4.5))}
WAVES[48] = WAVES[32]
BODY = (60, 90, 130)
PLUG = (205, 210, 218)
HOLE = (80, 90, 105)
WAVE = (245, 135, 30)


def in_rounded_rect(u, v, rect):
    x0, y0, x1, y1, r = rect
    if not (x0 <= u <= x1 and y0 <= v <= y1):
        return False
    cx = min(max(u, x0 + r), x1 - r)
    cy = min(max(v, y0 + r), y1 - r)
    return (u - cx) ** 2 + (v - cy) ** 2 <= r * r


def in_rect(u, v, rect):
    x0, y0, x1, y1 = rect
    return x0 <= u <= x1 and y0 <= v <= y1


def in_wave(u, v, radius, width):
    dx, dy = u - WAVE_CENTRE[0], WAVE_CENTRE[1] - v
    if abs(math.hypot(dx, dy) - radius) > width / 2:
        return False
    angle = math.degrees(math.atan2(dy, dx))
    return WAVE_ANGLES[0] <= angle <= WAVE_ANGLES[1]


def app_icon(size):
    canvas = Canvas(size)
    unit = 48 / size

    def on_grid(test):
        return lambda x, y: test(x * unit, y * unit)

    for radius, width in WAVES[size]:
        canvas.fill_shape(on_grid(lambda u, v, r=radius, w=width: in_wave(u, v, r, w)), WAVE)
    canvas.fill_shape(on_grid(lambda u, v: in_rect(u, v, STICK_PLUG)), PLUG)
    for hole in PLUG_HOLES:
        canvas.fill_shape(on_grid(lambda u, v, h=hole: in_rect(u, v, h)), HOLE)
    canvas.fill_shape(on_grid(lambda u, v: in_rounded_rect(u, v, STICK_BODY)), BODY)
    return canvas


def pictures():
    """File name -> canvas. signal_<family>_<level> serves IDI_SIGNAL_<FAMILY>_<LEVEL> of resource.h,
    no_network IDI_NO_NETWORK, and tovisk_<size> is the application icon at that size."""
    drawn = {f"tovisk_{size}.png": app_icon(size) for size in (16, 32, 48)}
    for family in FAMILIES:
        for level in range(1, BAR_COUNT + 1):
            drawn[f"signal_{family}_{level}.png"] = signal_icon(family, level)
    drawn["no_network.png"] = no_network_icon()
    return drawn


def png_bytes(rows):
    height, width = len(rows), len(rows[0]) // 4

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)  # 8-bit RGBA, no interlace
    raw = b"".join(b"\x00" + row for row in rows)  # every row unfiltered
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def png_rows(data):
    """The rows of a PNG written by png_bytes, or None when the file is not one."""
    try:
        pos, idat, width = 8, b"", 0
        while data[pos + 4 : pos + 8] != b"IEND":
            (length,) = struct.unpack(">I", data[pos : pos + 4])
            kind, body = data[pos + 4 : pos + 8], data[pos + 8 : pos + 8 + length]
            if kind == b"IHDR":
                width = struct.unpack(">I", body[:4])[0]
            elif kind == b"IDAT":
                idat += body
            pos += 12 + length
        raw = zlib.decompress(idat)
    except (struct.error, zlib.error):
        return None
    stride = 1 + 4 * width
    return [raw[i + 1 : i + stride] for i in range(0, len(raw), stride)]


def contact_sheet(drawn, zoom=8, per_row=5):
    """Every picture enlarged (16x16 ones by `zoom`, larger ones to the same box) and at real size,
    on a light and on a dark panel side by side, `per_row` pictures a row."""
    panels = ((235, 235, 235), (40, 40, 48))
    box = 16 * zoom + 8
    strip = max(picture.width for picture in drawn.values()) + 8
    cell = (box + strip) * len(panels)
    rows = -(-len(drawn) // per_row)
    sheet = Canvas(cell * per_row, box * rows)
    for n, picture in enumerate(drawn.values()):
        scale = zoom * 16 // picture.width
        for band, panel in enumerate(panels):
            left, top = (n % per_row) * cell + band * (box + strip), (n // per_row) * box
            sheet.fill_rect(left, top, left + box + strip, top + box, panel)
            for y in range(picture.height):
                for x in range(picture.width):
                    r, g, b, a = picture.pixels[y][x]
                    colour = (r, g, b, a * 255)
                    px, py = left + 4 + x * scale, top + 4 + y * scale
                    sheet.fill_rect(px, py, px + scale, py + scale, colour)
                    sheet.paint(left + box + 4 + x, top + 4 + y, colour)
    return png_bytes(sheet.rows())


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--check", action="store_true", help="compare instead of writing")
    parser.add_argument("--sheet", type=Path, help="also write an enlarged contact sheet here")
    args = parser.parse_args()

    drawn = pictures()
    stale = []
    for name, canvas in drawn.items():
        path = ICON_DIR / name
        if args.check:
            if not path.exists() or png_rows(path.read_bytes()) != canvas.rows():
                stale.append(name)
        else:
            ICON_DIR.mkdir(parents=True, exist_ok=True)
            path.write_bytes(png_bytes(canvas.rows()))
    if args.sheet:
        args.sheet.write_bytes(contact_sheet(drawn))
    if stale:
        print("draw_icons: out of date, run scripts/draw_icons.py: " + ", ".join(stale), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
