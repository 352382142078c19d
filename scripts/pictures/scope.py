"""The sniper scope overlay: black all round, a clear round lens with a darkened rim, and
a reticle (fine cross hairs with thick outer posts, range dots and a centre dot).
Run from the repository root: python3 scripts/pictures/scope.py"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from png import Canvas  # noqa: E402

OUT = "content/pictures/shooting"
SIZE = 512
LENS = 246          # radius of the clear lens, pixels
RIM = 22            # width of the darkening toward the lens edge
INK = (0, 0, 0, 255)


def lens(c):
    """Clears the lens; alpha rises toward its edge so the view darkens into the tube."""
    mid = SIZE / 2
    for y in range(SIZE):
        for x in range(SIZE):
            d = math.hypot(x + 0.5 - mid, y + 0.5 - mid)
            if d < LENS - RIM:
                a = 0
            elif d < LENS:
                t = (d - (LENS - RIM)) / RIM
                a = int(255 * t * t)
            else:
                a = 255
            c.px[y * SIZE + x] = [0, 0, 0, a]


def reticle(c):
    mid = SIZE // 2
    c.rect(0, mid - 1, SIZE, 2, INK)                       # fine horizontal hair
    c.rect(mid - 1, 0, 2, SIZE, INK)                       # fine vertical hair
    post, gap = 6, 120                                     # thick posts stop short of the centre
    c.rect(0, mid - post // 2, mid - gap, post, INK)
    c.rect(mid + gap, mid - post // 2, SIZE - mid - gap, post, INK)
    c.rect(mid - post // 2, mid + gap, post, SIZE - mid - gap, INK)
    c.rect(mid - post // 2, 0, post, mid - gap, INK)       # top post
    for k in range(1, 5):                                  # range dots every 24 px
        for sx, sy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
            c.circle(mid + sx * 24 * k, mid + sy * 24 * k, 2.5, INK)
    c.circle(mid, mid, 2, (200, 20, 20, 255))              # lit centre dot


def main():
    os.makedirs(OUT, exist_ok=True)
    c = Canvas(SIZE, SIZE, INK)
    lens(c)
    reticle(c)
    c.save(os.path.join(OUT, "scope_overlay.png"))


if __name__ == "__main__":
    main()
