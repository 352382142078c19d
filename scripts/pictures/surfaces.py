#!/usr/bin/env python3
"""Writes the surface textures of the levels' ground, buildings and cover (stdlib only).

    python3 scripts/pictures/surfaces.py

content/pictures/surfaces/<name>.png is 128 x 64 (terrain.png, the landscape's grain, 64 x 64): the left half is what a box shows on its
sides (a wall with a window, a soil edge, planks), the right half what it shows on top (a
roof, the ground, a lid). Both halves tile: the renderer repeats them every `tiling` metres
of the world. They are light and nearly grey, so a material's colour keeps each place's
palette and tints them. Deterministic.
"""
import math
from pathlib import Path

from png import Canvas

ROOT = Path(__file__).resolve().parents[2]
OUT = ROOT / "content" / "pictures" / "surfaces"
W, H = 128, 64
HALF = 64


def noise(x, y, seed):
    n = (x * 374761393 + y * 668265263 + seed * 1442695041) & 0xFFFFFFFF
    n = ((n ^ (n >> 13)) * 1274126177) & 0xFFFFFFFF
    return ((n ^ (n >> 16)) & 0xFFFF) / 65535.0


def smooth_noise(x, y, seed, cell):
    """Value noise that tiles over the 64-pixel half."""
    gx, gy = x / cell, y / cell
    x0, y0 = int(math.floor(gx)), int(math.floor(gy))
    fx, fy = gx - x0, gy - y0
    n = HALF // cell

    def at(i, j):
        return noise(i % n, j % n, seed)
    fx, fy = fx * fx * (3 - 2 * fx), fy * fy * (3 - 2 * fy)
    top = at(x0, y0) * (1 - fx) + at(x0 + 1, y0) * fx
    bottom = at(x0, y0 + 1) * (1 - fx) + at(x0 + 1, y0 + 1) * fx
    return top * (1 - fy) + bottom * fy


def fill(c, left, right):
    """Paints each half with its function of (x, y) in 0..63 giving 0..255 grey or an rgb."""
    for y in range(H):
        for x in range(W):
            f = left if x < HALF else right
            v = f(x % HALF, y)
            rgb = (v, v, v) if isinstance(v, (int, float)) else v
            c.px[y * W + x] = [max(0, min(255, int(ch))) for ch in rgb] + [255]


def grain(x, y, seed, amount=30, cell=8):
    return (smooth_noise(x, y, seed, cell) - 0.5) * amount + (noise(x, y, seed + 7) - 0.5) * amount * 0.6


def plaster_wall(seed, window=True):
    def f(x, y):
        v = 225 + grain(x, y, seed)
        if window and 18 <= x < 46 and 12 <= y < 40:  # a window, its frame and sill
            if x in (18, 19, 44, 45) or y in (12, 13, 38, 39) or x in (31, 32) or y in (25, 26):
                return 150 + grain(x, y, seed + 1, 10)
            return (60 + y, 72 + y, 88 + y)  # dark glass, lighter toward the sill
        if window and 16 <= x < 48 and 40 <= y < 43:
            return 250
        if y >= 60:  # a course line at each storey
            return 185
        return v
    return f


def brick_wall(seed):
    def f(x, y):
        if 18 <= x < 46 and 12 <= y < 40:
            return plaster_wall(seed)(x, y)
        row = y // 6
        off = 8 if row % 2 else 0
        if y % 6 == 5 or (x + off) % 16 == 15:
            return 200
        return 170 + grain(x, y, seed + row, 40, 4)
    return f


def metal_wall(seed):
    def f(x, y):
        rib = 0.5 + 0.5 * math.cos(2 * math.pi * x / 8)
        streak = smooth_noise(x, y, seed, 16) * 25
        return 175 + rib * 55 - streak
    return f


def planks(seed):
    def f(x, y):
        board = y // 16
        if y % 16 == 15:
            return 120
        knot = 1 if (noise(board, 3, seed) > 0.7 and abs(x - 20 - board * 9 % 30) < 3 and abs(y % 16 - 8) < 3) else 0
        return 200 + 40 * math.sin(x * 0.4 + board * 2.1) * 0.3 + grain(x, y, seed + board, 24, 4) - knot * 60
    return f


def concrete(seed):
    def f(x, y):
        v = 210 + grain(x, y, seed, 26, 16)
        if x == 0 or y == 0:  # formwork joints
            v -= 35
        return v
    return f


def roof_tiles(seed):
    def f(x, y):
        row = y // 8
        off = 4 if row % 2 else 0
        shade = 1 - (y % 8) / 14
        if (x + off) % 8 == 0:
            shade *= 0.7
        return (190 + grain(x, y, seed, 20, 4)) * shade + 30
    return f


def grass(seed):
    def f(x, y):
        blade = noise(x, y, seed) ** 3 * 70
        patch = smooth_noise(x, y, seed + 3, 16) * 60
        return (170 + patch - blade * 0.5, 200 + patch * 0.6 + blade * 0.3, 150 + patch * 0.4 - blade * 0.4)
    return f


def soil(seed):
    def f(x, y):
        return (200 + grain(x, y, seed, 40, 8), 180 + grain(x, y, seed, 40, 8), 150 + grain(x, y, seed, 40, 8))
    return f


def asphalt(seed):
    def f(x, y):
        v = 200 + (noise(x, y, seed) - 0.5) * 60 + (smooth_noise(x, y, seed, 16) - 0.5) * 30
        if smooth_noise(x, y, seed + 9, 8) > 0.82:  # patched cracks
            v -= 40
        return v
    return f


def gravel(seed):
    def f(x, y):
        stone = noise(x // 2, y // 2, seed)
        return 185 + (stone - 0.5) * 90 + (smooth_noise(x, y, seed, 16) - 0.5) * 30
    return f


SURFACES = {
    "plaster": (plaster_wall(1), roof_tiles(2)),
    "brick": (brick_wall(3), roof_tiles(4)),
    "metal": (metal_wall(5), metal_wall(6)),
    "planks": (planks(7), roof_tiles(8)),
    "concrete": (concrete(9), concrete(10)),
    "crate": (planks(11), planks(12)),
    "grass": (soil(13), grass(14)),
    "asphalt": (asphalt(15), asphalt(16)),
    "gravel": (gravel(17), gravel(18)),
}


def terrain_detail(path, seed=41):
    """The landscape's grain up close, one 64 x 64 tile: red is soft ground (tufts and soil),
    green is rock (cracked slabs); both average mid grey, so the ground keeps its colour
    where the grain fades with distance. Blue is soft patches four to a tile, which wide
    tiled surfaces are varied by."""
    c = Canvas(HALF, HALF)
    for y in range(HALF):
        for x in range(HALF):
            tuft = noise(x, y, seed) ** 2 * 0.5 + smooth_noise(x, y, seed + 1, 8) * 0.5
            soft = 0.5 + (tuft - 0.42) * 0.9
            crack = abs(smooth_noise(x, y, seed + 2, 16) - 0.5) < 0.04
            slab = smooth_noise(x, y, seed + 3, 32) * 0.6 + noise(x // 2, y // 2, seed + 4) * 0.4
            rock = 0.5 + (slab - 0.5) * 0.8 - (0.3 if crack else 0)
            patch = smooth_noise(x, y, seed + 5, 16)
            c.px[y * HALF + x] = [max(0, min(255, int(v * 255))) for v in (soft, rock, patch)] + [255]
    c.save(str(path))


def clouds(path, size=128, seed=31):
    """White cloud banks whose alpha is their thickness; repeats in both directions."""
    c = Canvas(size, size)

    def octave(x, y, cell, s):
        gx, gy = x / cell, y / cell
        x0, y0 = int(math.floor(gx)), int(math.floor(gy))
        fx, fy = gx - x0, gy - y0
        n = size // cell
        at = lambda i, j: noise(i % n, j % n, s)  # noqa: E731
        fx, fy = fx * fx * (3 - 2 * fx), fy * fy * (3 - 2 * fy)
        return ((at(x0, y0) * (1 - fx) + at(x0 + 1, y0) * fx) * (1 - fy) +
                (at(x0, y0 + 1) * (1 - fx) + at(x0 + 1, y0 + 1) * fx) * fy)
    for y in range(size):
        for x in range(size):
            v = 0.5 * octave(x, y, 32, seed) + 0.3 * octave(x, y, 16, seed + 1) + 0.2 * octave(x, y, 8, seed + 2)
            a = max(0.0, min(1.0, (v - 0.45) * 3.2))
            c.px[y * size + x] = [255, 255, 255, int(a * 255)]
    c.save(str(path))


def main():
    OUT.mkdir(parents=True, exist_ok=True)
    for name, (left, right) in SURFACES.items():
        c = Canvas(W, H)
        fill(c, left, right)
        c.save(str(OUT / f"{name}.png"))
        print("wrote", name)
    clouds(OUT / "clouds.png")
    print("wrote clouds")
    terrain_detail(OUT / "terrain.png")
    print("wrote terrain")


if __name__ == "__main__":
    main()
