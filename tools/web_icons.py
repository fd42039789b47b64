#!/usr/bin/env python3
"""Draws Zellora's icons: its seven coloured blocks (the home screen's logo) on the game's
night-blue tile.
  tools/web_icons.py OUT_DIR            the page's: icon-192.png, icon-512.png and
                                        apple-touch-icon.png (180 px)
  tools/web_icons.py --hicolor OUT_DIR  the desktop's, in the hicolor theme's layout:
                                        OUT_DIR/NxN/apps/zellora.png for the usual sizes"""
import sys
from pathlib import Path

from PIL import Image, ImageDraw

BACK = (27, 31, 58)
# The logo's blocks as (column, row, colour) on a 3 x 3 grid: a bar, a stem, a bar.
BLOCKS = [
    (0, 0, (222, 64, 64)), (1, 0, (236, 140, 48)), (2, 0, (232, 190, 50)),
    (1, 1, (88, 184, 80)),
    (0, 2, (64, 120, 224)), (1, 2, (148, 90, 210)), (2, 2, (230, 100, 170)),
]


def shade(c, f):
    return tuple(max(0, min(255, round(v * f))) for v in c)


def icon(size):
    scale = 4  # drawn big, then scaled down: smooth edges
    s = size * scale
    img = Image.new("RGB", (s, s), BACK)
    d = ImageDraw.Draw(img)
    # The blocks fill the middle 60 %, so a round mask on the phone keeps them whole.
    cell = s * 0.6 / 3
    gap = cell * 0.08
    x0 = y0 = s * 0.2
    for col, row, c in BLOCKS:
        left, top = x0 + col * cell + gap, y0 + row * cell + gap
        right, bottom = left + cell - 2 * gap, top + cell - 2 * gap
        r = cell * 0.16
        d.rounded_rectangle([left, top + cell * 0.05, right, bottom + cell * 0.05], r, fill=shade(c, 0.55))
        d.rounded_rectangle([left, top, right, bottom], r, fill=c)
        d.rounded_rectangle([left + cell * 0.1, top + cell * 0.08, right - cell * 0.1, top + cell * 0.3], r * 0.6,
                            fill=shade(c, 1.18))
    return img.resize((size, size), Image.LANCZOS)


HICOLOR_SIZES = (16, 22, 24, 32, 48, 64, 128, 256, 512)


def main():
    if sys.argv[1] == "--hicolor":
        for size in HICOLOR_SIZES:
            folder = Path(sys.argv[2]) / f"{size}x{size}" / "apps"
            folder.mkdir(parents=True, exist_ok=True)
            icon(size).save(folder / "zellora.png", optimize=True)
        return
    out = Path(sys.argv[1])
    out.mkdir(parents=True, exist_ok=True)
    for size, name in ((192, "icon-192.png"), (512, "icon-512.png"), (180, "apple-touch-icon.png")):
        icon(size).save(out / name, optimize=True)


if __name__ == "__main__":
    main()
