"""The game's icon as PNGs at the sizes desktops look for, drawn from the same shapes as
packaging/sniper.svg (a scope's reticle on a dark green tile), and the window's icon.
Run from the repository root:

    python3 scripts/pictures/icon.py
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from png import Canvas  # noqa: E402

SIZES = [16, 24, 32, 48, 64, 128, 256, 512]
OUT = "packaging/icons"
WINDOW_ICON = "content/pictures/window_icon.png"
TILE = (0x1D, 0x2A, 0x1F)
INK = (0xE8, 0xE2, 0xC8)
DOT = (0xD9, 0x40, 0x2B)
SAMPLES = 4  # per pixel and axis


def segment_distance(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)))
    return math.hypot(px - ax - t * dx, py - ay - t * dy)


def inside_tile(x, y):
    # 64 x 64 with corners rounded by 12.
    r = 12
    cx = min(max(x, r), 64 - r)
    cy = min(max(y, r), 64 - r)
    return 0 <= x <= 64 and 0 <= y <= 64 and math.hypot(x - cx, y - cy) <= r


def colour_at(x, y):
    """The icon's colour at a point of its 64 x 64 drawing, or None outside it."""
    if not inside_tile(x, y):
        return None
    if math.hypot(x - 32, y - 32) <= 3:
        return DOT
    if abs(math.hypot(x - 32, y - 32) - 21) <= 1.5:
        return INK
    for ax, ay, bx, by in [(32, 6, 32, 22), (32, 42, 32, 58), (6, 32, 22, 32), (42, 32, 58, 32)]:
        if segment_distance(x, y, ax, ay, bx, by) <= 1.5:
            return INK
    return TILE


def icon(size):
    c = Canvas(size, size)
    scale = 64.0 / size
    for py in range(size):
        for px in range(size):
            total = [0, 0, 0]
            covered = 0
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    col = colour_at((px + (sx + 0.5) / SAMPLES) * scale, (py + (sy + 0.5) / SAMPLES) * scale)
                    if col is None:
                        continue
                    covered += 1
                    for i in range(3):
                        total[i] += col[i]
            if covered:
                c.px[py * size + px] = [total[i] // covered for i in range(3)] + [
                    255 * covered // (SAMPLES * SAMPLES)]
    return c


def main():
    os.makedirs(OUT, exist_ok=True)
    for size in SIZES:
        icon(size).save(f"{OUT}/sniper-{size}.png")
    icon(64).save(WINDOW_ICON)


if __name__ == "__main__":
    main()
