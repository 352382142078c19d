"""The scope's pictures: the lens (black all round, a dark ring at the lens edge and a slight
vignette inside it) and one reticle per kind of sight, drawn over the lens's clear middle:
duplex (fine cross hairs, thick outer posts; the scope's own), mil-dot (cross hairs with a
dot every mil), chevron (an open chevron on a post, for iron sights) and dot (a lit dot in a
thin ring, for the red dot). The reticles are large, so they stay sharp on a big window.
Run from the repository root: python3 scripts/pictures/scope.py"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from png import Canvas  # noqa: E402

OUT = "content/pictures/shooting"
LENS_SIZE = 512
LENS = 246          # radius of the lens, pixels of the lens picture
RING = 14           # the dark ring just inside the lens edge
VIGNETTE = 0.22     # how dark the view gets toward the ring
SIZE = 1024         # the reticles' pictures; the lens spans the same square
INK = (0, 0, 0, 255)
LIT = (215, 25, 25, 255)


def lens():
    """Alpha rises slowly over the lens (the vignette), steeply into the ring, and is solid
    beyond the lens."""
    c = Canvas(LENS_SIZE, LENS_SIZE, INK)
    mid = LENS_SIZE / 2
    inner = LENS - RING
    for y in range(LENS_SIZE):
        for x in range(LENS_SIZE):
            d = math.hypot(x + 0.5 - mid, y + 0.5 - mid)
            if d < inner:
                a = VIGNETTE * (d / inner) ** 3
            elif d < LENS:
                t = (d - inner) / RING
                a = VIGNETTE + (0.93 - VIGNETTE) * t * t
            else:
                a = 1
            c.px[y * LENS_SIZE + x] = [0, 0, 0, int(255 * a)]
    # A faint bright edge where the glass meets the ring.
    c.circle(mid, mid, inner + 1.5, (120, 130, 140, 60), ring=1.5)
    c.save(os.path.join(OUT, "scope_lens.png"))


def hairs(c, width):
    mid = SIZE // 2
    c.rect(0, mid - width // 2, SIZE, width, INK)
    c.rect(mid - width // 2, 0, width, SIZE, INK)


def duplex(c):
    mid = SIZE // 2
    hairs(c, 3)
    post, gap = 12, 240                                   # thick posts stop short of the centre
    c.rect(0, mid - post // 2, mid - gap, post, INK)
    c.rect(mid + gap, mid - post // 2, SIZE - mid - gap, post, INK)
    c.rect(mid - post // 2, mid + gap, post, SIZE - mid - gap, INK)
    c.rect(mid - post // 2, 0, post, mid - gap, INK)


def mildot(c):
    mid = SIZE // 2
    hairs(c, 3)
    for k in range(1, 10):                                # a dot every mil along each hair
        for sx, sy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
            c.circle(mid + sx * 48 * k, mid + sy * 48 * k, 6, INK)
    c.circle(mid, mid, 3, LIT)


def chevron(c):
    mid = SIZE // 2
    for side in (-1, 1):                                  # the chevron's point is the aim
        c.line(mid, mid, mid + side * 70, mid + 90, 7, INK)
    c.rect(mid - 4, mid + 130, 8, SIZE - mid - 130, INK)  # post below it
    c.rect(0, mid - 2, mid - 170, 4, INK)                 # level line, clear of the target
    c.rect(mid + 170, mid - 2, SIZE - mid - 170, 4, INK)


def dot(c):
    mid = SIZE // 2
    c.circle(mid, mid, 90, (215, 25, 25, 200), ring=4)
    c.circle(mid, mid, 8, LIT)


RETICLES = {"duplex": duplex, "mildot": mildot, "chevron": chevron, "dot": dot}


def main():
    os.makedirs(OUT, exist_ok=True)
    lens()
    for name, paint in RETICLES.items():
        c = Canvas(SIZE, SIZE, (0, 0, 0, 0))
        paint(c)
        c.save(os.path.join(OUT, f"reticle_{name}.png"))


if __name__ == "__main__":
    main()
