"""The landscape of each place beyond its play area (content/assets/<Name>Landscape.json):
the sky's colours, two ridges of hills on the horizon, a height grid of terrain that rises
from the play area's edge, and the trees and props standing on it. All of it is only looked
at (no colliders), and it starts at the play area's edge, so the levels' ground, navigation
and lines of sight are not touched. make_mission_groups.py writes it with the levels.
Deterministic: each place has its own random seed.
"""
import math
import random

# Grid spacing outward from the play area's edge, metres: fine near it, coarse far out.
OUTWARD = [10, 12, 15, 18, 22, 27, 33, 40, 48, 58, 70]
INSIDE_STEP = 12.5
RISE = 70            # metres outside the edge over which the relief grows to full height
FENCE_GAP = 1.5      # the boundary fence stands this far outside the play area


class Noise:
    """Smooth value noise on a lattice, summed over a few octaves (-1..1)."""

    def __init__(self, seed):
        rng = random.Random(seed)
        self.table = [rng.uniform(-1, 1) for _ in range(256)]
        self.perm = list(range(256))
        rng.shuffle(self.perm)

    def lattice(self, i, j):
        return self.table[self.perm[(self.perm[i & 255] + j) & 255]]

    def value(self, x, z):
        i, j = math.floor(x), math.floor(z)
        fx, fz = x - i, z - j
        sx, sz = fx * fx * (3 - 2 * fx), fz * fz * (3 - 2 * fz)
        a = self.lattice(i, j) + (self.lattice(i + 1, j) - self.lattice(i, j)) * sx
        b = self.lattice(i, j + 1) + (self.lattice(i + 1, j + 1) - self.lattice(i, j + 1)) * sx
        return a + (b - a) * sz

    def fbm(self, x, z, octaves=4):
        total, amp, norm = 0.0, 1.0, 0.0
        for _ in range(octaves):
            total += self.value(x, z) * amp
            norm += amp
            x, z, amp = x * 2.03, z * 2.03, amp * 0.5
        return total / norm


def smoothstep(t):
    t = max(0.0, min(1.0, t))
    return t * t * (3 - 2 * t)


def grid_lines(lo, hi, inside_step):
    inner = [lo + i * inside_step for i in range(int(round((hi - lo) / inside_step)) + 1)]
    below, above, at_lo, at_hi = [], [], lo, hi
    for step in OUTWARD:
        at_lo -= step
        at_hi += step
        below.insert(0, at_lo)
        above.append(at_hi)
    return [round(v, 2) for v in below + inner + above]


class Ground:
    """The terrain's height anywhere: zero on the play area, relief growing outside it."""

    def __init__(self, style, rect, seed):
        self.style, self.rect, self.noise = style, rect, Noise(seed)

    def outside(self, x, z):
        x0, z0, x1, z1 = self.rect
        dx = max(x0 - x, 0, x - x1)
        dz = max(z0 - z, 0, z - z1)
        return math.hypot(dx, dz)

    def height(self, x, z):
        d = self.outside(x, z)
        if d <= 0:
            return 0.0
        s = self.style
        grow = smoothstep(d / RISE)
        relief = s["relief"] * (0.5 + 0.5 * self.noise.fbm(x / s["scale"], z / s["scale"]))
        h = grow * (relief + s["rise"] * min(d, 300) / 300)
        sea = s.get("sea")
        if sea is not None and sea(x, z):
            # The shore falls away below the water within a few metres of the quay.
            h = min(h, -4 * smoothstep(d / 12))
        return h


def terrain(ground, style, rect, foot):
    xs = grid_lines(rect[0], rect[2], INSIDE_STEP * 0.8)
    zs = grid_lines(rect[1], rect[3], INSIDE_STEP)
    heights = [round(ground.height(x, z), 2) for z in zs for x in xs]
    return {"xs": xs, "zs": zs, "heights": heights, "flatMin": [rect[0], rect[1]], "flatMax": [rect[2], rect[3]],
            "low": foot,
            "high": style["high"], "steep": style["steep"], "highAt": style["highAt"],
            "dirt": style["dirt"], **({"sand": style["sand"], "sandBelow": 0.8} if "sand" in style else {}),
            "detail": "surfaces/terrain"}


def ridge(seed, distance, low, high, color, haze, gaps=()):
    """Hill tops round the horizon; `gaps` are (from, to) headings in degrees with none."""
    noise = Noise(seed)
    heights = []
    count = 96
    for i in range(count):
        heading = 360 * i / count
        t = i / count * 12
        h = low + (high - low) * (0.5 + 0.5 * noise.fbm(t, seed * 0.37, 3))
        for a, b in gaps:
            if a <= heading <= b:
                h = -20.0
        heights.append(round(h, 1))
    return {"distance": distance, "color": color, "haze": haze, "heights": heights}


# --- Props: primitives on the terrain ------------------------------------------------------

def prop(shape, position, scale, color, rotation=None):
    p = {"shape": shape, "position": [round(v, 2) for v in position], "scale": [round(v, 2) for v in scale],
         "color": [round(c, 3) for c in color]}
    if rotation:
        p["rotation"] = [round(r, 1) for r in rotation]
    return p


def shade(color, rng, spread=0.08):
    k = rng.uniform(1 - spread, 1 + spread)
    return [min(1.0, c * k) for c in color]


def tree(x, y, z, rng, kind, leaves):
    """A broad-leaved tree (trunk and a round crown) or a pine (a tall narrow crown)."""
    if kind == "pine":
        h = rng.uniform(7, 12)
        return [prop("Cylinder", (x, y + 1, z), (0.35, 1, 0.35), [0.3, 0.22, 0.15]),
                prop("Sphere", (x, y + 1.2 + h / 2, z), (h * 0.32, h, h * 0.32), shade(leaves, rng))]
    h = rng.uniform(3, 5)
    crown = rng.uniform(4, 7)
    return [prop("Cylinder", (x, y + h / 2, z), (0.45, h / 2, 0.45), [0.32, 0.24, 0.16]),
            prop("Sphere", (x, y + h + crown * 0.3, z), (crown, crown * 0.85, crown), shade(leaves, rng))]


def vehicle(x, y, z, yaw, color, rng):
    """A truck: chassis, cab and load bed on four wheels."""
    c, s = math.cos(math.radians(yaw)), math.sin(math.radians(yaw))

    def at(ax, ay, az):  # a point of the truck's own frame (x right, z forward)
        return (x + ax * c + az * s, y + ay, z - ax * s + az * c)

    out = [prop("Box", at(0, 1.0, 0), (2.3, 0.5, 6.5), [0.15, 0.15, 0.15], [0, yaw, 0]),
           prop("Box", at(0, 1.9, 2.4), (2.3, 1.5, 1.7), color, [0, yaw, 0]),
           prop("Box", at(0, 1.9, -0.9), (2.4, 1.3, 4.4), shade([0.55, 0.5, 0.42], rng), [0, yaw, 0])]
    for wx, wz in ((-1.1, 2.2), (1.1, 2.2), (-1.1, -2.0), (1.1, -2.0)):
        out.append(prop("Cylinder", at(wx, 0.5, wz), (1.0, 0.18, 1.0), [0.08, 0.08, 0.08], [0, yaw, 90]))
    return out


def water_tower(x, y, z, tank):
    out = [prop("Cylinder", (x, y + 13, z), (5, 2, 5), tank),
           prop("Sphere", (x, y + 15.2, z), (5.2, 1.6, 5.2), [c * 0.8 for c in tank])]
    for lx, lz in ((-1.8, -1.8), (1.8, -1.8), (-1.8, 1.8), (1.8, 1.8)):
        out.append(prop("Box", (x + lx, y + 5.5, z + lz), (0.3, 11, 0.3), [0.28, 0.28, 0.3]))
    return out


def fence(ground, rect, color, rng, post_every=6.0, skip=None):
    """Posts and two rails just outside the play area's edge, all the way round."""
    x0, z0, x1, z1 = rect[0] - FENCE_GAP, rect[1] - FENCE_GAP, rect[2] + FENCE_GAP, rect[3] + FENCE_GAP
    out = []
    sides = [((x0, z0), (x1, z0)), ((x1, z0), (x1, z1)), ((x1, z1), (x0, z1)), ((x0, z1), (x0, z0))]
    for (ax, az), (bx, bz) in sides:
        length = math.hypot(bx - ax, bz - az)
        n = max(1, int(length / post_every))
        yaw = math.degrees(math.atan2(bx - ax, bz - az))
        for i in range(n):
            t0, t1 = i / n, (i + 1) / n
            px, pz = ax + (bx - ax) * t0, az + (bz - az) * t0
            if skip and skip(px, pz):
                continue
            y = ground.height(px, pz)
            out.append(prop("Box", (px, y + 0.6, pz), (0.15, 1.2, 0.15), shade(color, rng)))
            mx, mz = ax + (bx - ax) * (t0 + t1) / 2, az + (bz - az) * (t0 + t1) / 2
            my = ground.height(mx, mz)
            for rail in (0.45, 0.95):
                out.append(prop("Box", (mx, my + rail, mz), (0.06, 0.1, length / n), color, [0, yaw, 0]))
    return out


def scatter(ground, rect, rng, count, near, far, place, taken, spacing, sector=None):
    """Points on the terrain between `near` and `far` metres outside the play area."""
    x0, z0, x1, z1 = rect
    out = []
    for _ in range(count * 30):
        if len(out) == count:
            break
        x = rng.uniform(x0 - far, x1 + far)
        z = rng.uniform(z0 - far, z1 + far)
        d = ground.outside(x, z)
        if not near <= d <= far:
            continue
        if sector and not sector(x, z):
            continue
        if any(math.hypot(x - tx, z - tz) < spacing for tx, tz in taken):
            continue
        y = ground.height(x, z)
        if y < 0:
            continue
        taken.append((x, z))
        out.append((x, y, z))
    return out


def woods(ground, rect, rng, style, taken):
    out = []
    for x, y, z in scatter(ground, rect, rng, style["trees"], 6, 230, style, taken, 6):
        kind = "pine" if rng.random() < style["pines"] else "broad"
        out += tree(x, y - 0.2, z, rng, kind, style["leaves"])
    return out


def landmarks(name, ground, rect, rng, taken):
    """Each place's own skyline beyond the play area."""
    x0, z0, x1, z1 = rect
    out = []

    def spot(x, z):
        taken.append((x, z))  # keeps trees and vehicles off the landmark
        return ground.height(x, z)

    if name == "Farm":
        for i, (x, z) in enumerate([(x1 + 28, z1 - 20), (x1 + 36, z1 - 14)]):
            y = spot(x, z)
            out += [prop("Cylinder", (x, y + 8, z), (6, 8, 6), [0.8, 0.8, 0.82]),
                    prop("Sphere", (x, y + 16, z), (6, 3, 6), [0.62, 0.2, 0.15])]
        bx, bz = x0 - 30, z1 + 10
        y = spot(bx, bz)
        out += [prop("Box", (bx, y + 3.5, bz), (16, 7, 10), [0.58, 0.16, 0.12], [0, 20, 0]),
                prop("Box", (bx, y + 8, bz), (16.4, 1.2, 7.4), [0.3, 0.28, 0.27], [0, 20, 0])]
        for i in range(8):  # hay bales along the field edge
            hx, hz = x0 + 20 + i * 9, z1 + 14 + rng.uniform(-2, 2)
            out.append(prop("Cylinder", (hx, ground.height(hx, hz) + 0.8, hz), (1.6, 0.7, 1.6),
                            [0.8, 0.68, 0.35], [90, rng.uniform(0, 180), 0]))
        wx, wz = x0 - 40, z0 + 40  # windmill: a tower and two crossed blades
        y = spot(wx, wz)
        out += [prop("Cylinder", (wx, y + 7, wz), (2.4, 7, 2.4), [0.85, 0.83, 0.78]),
                prop("Box", (wx + 1.3, y + 14, wz), (0.3, 12, 0.8), [0.4, 0.3, 0.2], [0, 0, 25]),
                prop("Box", (wx + 1.3, y + 14, wz), (0.3, 12, 0.8), [0.4, 0.3, 0.2], [0, 0, -65])]
    elif name == "Township":
        out += water_tower(x1 + 30, spot(x1 + 30, z1 - 30), z1 - 30, [0.5, 0.56, 0.62])
        cx, cz = x0 - 26, z1 + 18  # a church with a steeple
        y = spot(cx, cz)
        out += [prop("Box", (cx, y + 4, cz), (9, 8, 16), [0.8, 0.77, 0.7]),
                prop("Box", (cx, y + 10, cz + 6), (4, 20, 4), [0.78, 0.75, 0.68]),
                prop("Box", (cx, y + 21.5, cz + 6), (2.6, 3, 2.6), [0.3, 0.32, 0.38], [0, 45, 0])]
        for i in range(9):  # a row of houses beyond the front edge
            hx, hz = x0 + 10 + i * 17, z1 + 30 + rng.uniform(-4, 4)
            y = spot(hx, hz)
            wall = rng.choice([[0.78, 0.72, 0.6], [0.7, 0.62, 0.55], [0.82, 0.8, 0.74], [0.62, 0.5, 0.42]])
            out += [prop("Box", (hx, y + 3, hz), (9, 6, 8), wall),
                    prop("Box", (hx, y + 6.6, hz), (9.4, 1.2, 8.4), [0.45, 0.2, 0.16])]
    elif name == "Quarry":
        for i in range(6):  # gravel heaps
            gx, gz = x1 + 20 + (i % 3) * 16, z0 + 30 + (i // 3) * 20
            y = spot(gx, gz)
            out.append(prop("Sphere", (gx, y, gz), (14, 9, 14), shade([0.62, 0.58, 0.52], rng)))
        gx, gz = x0 - 24, z1 + 6  # a conveyor gantry up onto a hopper
        y = spot(gx, gz)
        out += [prop("Box", (gx, y + 9, gz), (6, 18, 6), [0.42, 0.4, 0.36]),
                prop("Box", (gx + 14, y + 9, gz), (30, 1, 2), [0.25, 0.25, 0.24], [0, 0, -30]),
                prop("Box", (gx + 27, y + 3, gz), (2, 6, 2), [0.35, 0.33, 0.3])]
        for i in range(14):  # boulders
            bx, bz = rng.uniform(x0 - 60, x1 + 60), z1 + rng.uniform(8, 60)
            out.append(prop("Sphere", (bx, ground.height(bx, bz) + 0.5, bz), (rng.uniform(2, 5),) * 3,
                            shade([0.55, 0.52, 0.48], rng)))
    elif name == "Harbour":
        for i in range(18):  # container stacks on the quay behind the edge
            cx, cz = x0 - 10 - (i % 3) * 3.0, z0 + 20 + (i // 3) * 14
            for level in range(rng.randint(1, 3)):
                color = rng.choice([[0.7, 0.2, 0.15], [0.15, 0.35, 0.6], [0.85, 0.6, 0.15], [0.2, 0.5, 0.3]])
                out.append(prop("Box", (cx, ground.height(cx, cz) + 1.3 + level * 2.6, cz), (2.5, 2.6, 12), color))
        kx, kz = x1 + 4, z1 - 30  # a gantry crane on the quay
        for lz in (-6, 6):
            out.append(prop("Box", (kx, 14, kz + lz), (1.2, 28, 1.2), [0.8, 0.3, 0.15]))
        out.append(prop("Box", (kx + 10, 28, kz), (40, 2, 14), [0.8, 0.3, 0.15]))
        sx, sz = x1 + 60, z1 - 10  # a ship at anchor
        out += [prop("Box", (sx, 1.5, sz), (14, 6, 60), [0.2, 0.22, 0.28]),
                prop("Box", (sx, 6.5, sz - 20), (12, 6, 10), [0.9, 0.9, 0.88]),
                prop("Cylinder", (sx, 11, sz - 20), (2.5, 3, 2.5), [0.75, 0.2, 0.15])]
        for i in range(5):  # bollards along the quay
            bz = z0 + 15 + i * 30
            out.append(prop("Cylinder", (x1 + 0.6, 0.4, bz), (0.5, 0.4, 0.5), [0.15, 0.15, 0.15]))
    else:  # Refinery
        for i, (x, z) in enumerate([(x1 + 40, z1 + 10), (x1 + 62, z1 - 12)]):
            y = spot(x, z)
            out += [prop("Cylinder", (x, y + 14, z), (22, 14, 22), [0.72, 0.72, 0.7]),
                    prop("Sphere", (x, y + 32, z), (18, 8, 18), [0.92, 0.92, 0.94])]
        for i in range(3):  # chimneys with red bands
            cx, cz = x0 - 20 - i * 10, z1 - 10 + i * 8
            y = spot(cx, cz)
            out += [prop("Cylinder", (cx, y + 15, cz), (2, 15, 2), [0.6, 0.6, 0.6]),
                    prop("Cylinder", (cx, y + 27, cz), (2.1, 1, 2.1), [0.75, 0.15, 0.12])]
        for i in range(8):  # storage tanks
            tx, tz = x0 + 10 + i * 20, z1 + 25 + (i % 2) * 14
            y = spot(tx, tz)
            out.append(prop("Cylinder", (tx, y + 4, tz), (12, 4, 12), shade([0.82, 0.82, 0.78], rng)))
        for i in range(4):  # a pipe rack along the side
            px = x1 + 12 + i * 0.9
            out.append(prop("Cylinder", (px, 3 + i * 0.2, (z0 + z1) / 2), (0.7, 60, 0.7), [0.5, 0.45, 0.4],
                            [90, 0, 0]))
    return out


def vehicles(ground, rect, rng, colors, count, taken):
    out = []
    for x, y, z in scatter(ground, rect, rng, count, 5, 40, None, taken, 14):
        out += vehicle(x, y, z, rng.uniform(0, 360), rng.choice(colors), rng)
    return out


def crates(ground, rect, rng, color, count, taken):
    out = []
    for x, y, z in scatter(ground, rect, rng, count, 3, 30, None, taken, 5):
        for k in range(rng.randint(1, 3)):
            s = rng.uniform(1.0, 1.6)
            out.append(prop("Box", (x + rng.uniform(-1, 1), y + s / 2 + k * 0.02, z + rng.uniform(-1, 1)), (s, s, s),
                            shade(color, rng), [0, rng.uniform(0, 90), 0]))
    return out


# Cloud cover (0..1) and the clouds' lit colour per place: fair-weather banks over the
# farm, thin over the quarry's dust, a grey sea sky and the refinery's smoke-stained one.
CLOUDS = {"Farm": (0.75, [1, 1, 1]), "Township": (0.6, [0.97, 0.97, 0.97]), "Quarry": (0.45, [0.98, 0.96, 0.92]),
          "Harbour": (0.9, [0.86, 0.88, 0.9]), "Refinery": (0.95, [0.85, 0.8, 0.74])}
# Each place: sky, hills, terrain palette and relief, what grows and stands on it.
STYLES = {
    "Farm": {"zenith": [0.3, 0.5, 0.8], "horizon": [0.74, 0.82, 0.88], "sun": [1, 0.96, 0.82],
             "high": [0.55, 0.56, 0.3], "steep": [0.45, 0.4, 0.3], "highAt": 22, "dirt": [0.42, 0.34, 0.24],
             "relief": 18, "scale": 90, "rise": 12, "trees": 110, "pines": 0.15, "leaves": [0.22, 0.36, 0.16],
             "hills": ([0.3, 0.4, 0.28], [0.42, 0.5, 0.52]), "hillHeight": (25, 70), "fence": [0.45, 0.34, 0.22],
             "vehicles": [[0.7, 0.15, 0.1], [0.2, 0.45, 0.25]], "crate": [0.55, 0.42, 0.26]},
    "Township": {"zenith": [0.36, 0.52, 0.76], "horizon": [0.78, 0.8, 0.82], "sun": [1, 0.95, 0.85],
                 "high": [0.5, 0.5, 0.36], "steep": [0.48, 0.45, 0.4], "highAt": 18, "dirt": [0.4, 0.36, 0.3],
                 "relief": 12, "scale": 70, "rise": 8, "trees": 90, "pines": 0.3, "leaves": [0.25, 0.38, 0.2],
                 "hills": ([0.34, 0.4, 0.34], [0.46, 0.52, 0.56]), "hillHeight": (20, 55),
                 "fence": [0.6, 0.58, 0.55], "vehicles": [[0.2, 0.3, 0.6], [0.75, 0.72, 0.65], [0.6, 0.1, 0.1]],
                 "crate": [0.5, 0.45, 0.38]},
    "Quarry": {"zenith": [0.36, 0.52, 0.76], "horizon": [0.76, 0.77, 0.75], "sun": [1, 0.94, 0.78],
               "high": [0.6, 0.57, 0.5], "steep": [0.48, 0.44, 0.38], "highAt": 30, "dirt": [0.62, 0.52, 0.38],
               "relief": 34, "scale": 60, "rise": 26, "trees": 40, "pines": 0.8, "leaves": [0.24, 0.32, 0.2],
               "hills": ([0.5, 0.46, 0.4], [0.6, 0.6, 0.62]), "hillHeight": (45, 110), "fence": [0.75, 0.6, 0.1],
               "vehicles": [[0.85, 0.65, 0.1], [0.8, 0.5, 0.1]], "crate": [0.6, 0.58, 0.5]},
    # The coast (region two) under sea fog and a smoky dusk: nearer fog, paler skies.
    "Harbour": {"zenith": [0.5, 0.56, 0.63], "horizon": [0.74, 0.77, 0.8], "sun": [1, 0.96, 0.88], "fog": (45, 280),
                "high": [0.46, 0.5, 0.4], "steep": [0.42, 0.4, 0.38], "highAt": 15, "dirt": [0.38, 0.36, 0.32],
                "sand": [0.66, 0.6, 0.47],
                "relief": 14, "scale": 80, "rise": 10, "trees": 45, "pines": 0.5, "leaves": [0.22, 0.34, 0.24],
                "hills": ([0.32, 0.38, 0.38], [0.44, 0.5, 0.56]), "hillHeight": (20, 60),
                "fence": [0.5, 0.52, 0.55], "vehicles": [[0.15, 0.3, 0.55], [0.85, 0.6, 0.15]],
                "crate": [0.2, 0.45, 0.3], "water": [0.2, 0.32, 0.4]},
    "Refinery": {"zenith": [0.3, 0.32, 0.44], "horizon": [0.8, 0.64, 0.5], "sun": [1, 0.72, 0.42], "fog": (60, 300),
                 "high": [0.4, 0.4, 0.33], "steep": [0.36, 0.34, 0.3], "highAt": 14, "dirt": [0.3, 0.27, 0.22],
                 "relief": 8, "scale": 100, "rise": 6, "trees": 35, "pines": 0.4, "leaves": [0.2, 0.28, 0.18],
                 "hills": ([0.34, 0.34, 0.32], [0.5, 0.5, 0.52]), "hillHeight": (15, 45),
                 "fence": [0.55, 0.55, 0.58], "vehicles": [[0.75, 0.75, 0.72], [0.8, 0.4, 0.1]],
                 "crate": [0.6, 0.6, 0.58]},
}


def landscape(name, rect, seed, foot):
    """The landscape of place `name` round the play area `rect` (min x, min z, max x, max z),
    its terrain starting from the colour `foot` of the play area's ground."""
    style = dict(STYLES[name])
    rng = random.Random(seed)
    x0, z0, x1, z1 = rect
    if name == "Harbour":
        # The sea beyond the quay on the right and ahead.
        style["sea"] = lambda x, z: x > x1 + 0.5 or z > z1 + 60
    ground = Ground(style, rect, seed)
    taken = []
    props = landmarks(name, ground, rect, rng, taken)
    skip = style.get("sea") and (lambda x, z: x > x1)
    props += fence(ground, rect, style["fence"], rng, skip=skip)
    props += vehicles(ground, rect, rng, style["vehicles"], 6, taken)
    props += crates(ground, rect, rng, style["crate"], 10, taken)
    props += woods(ground, rect, rng, style, taken)
    if "water" in style:
        props.append(prop("Plane", ((x0 + x1) / 2 + 400, -0.6, (z0 + z1) / 2 + 200), (120, 1, 120), style["water"]))
    near, far = style["hills"]
    lo, hi = style["hillHeight"]
    gaps = [(20, 140)] if name == "Harbour" else []
    sky = {"zenith": style["zenith"], "horizon": style["horizon"], "sun": style["sun"], "sunSize": 2.2,
           "clouds": "surfaces/clouds", "cloudCover": CLOUDS[name][0], "cloudColor": CLOUDS[name][1]}
    fog = {"fogStart": style["fog"][0], "fogEnd": style["fog"][1]} if "fog" in style else {}
    return {"type": "Landscape", "sky": sky, **fog,
            "ridges": [ridge(seed + 1, 480, lo, hi, near, 0.45, gaps),
                       ridge(seed + 2, 760, lo * 1.6, hi * 1.7, far, 0.7, gaps)],
            "terrain": terrain(ground, style, rect, foot), "props": props}
