#!/usr/bin/env python3
"""Writes the store's rifles: one modelled, textured rifle per catalogue weapon, the muzzles
and sights the store sells as parts of their own, the skins' textures, and the rifles'
templates (Gun_<Name>.json) that put them together.

    python3 scripts/models/make_rifles.py

content/models/rifles/<name>.glb is a rifle: a rigid mesh "Body" on the joint "Root", and
two more joints that are its mount points: "muzzle" (the end of the barrel, on the bore's
axis) and "sight" (the top of the receiver, where a sight's foot sits). Rifles point along
+X, the bore 4 cm above the origin; each class has its own build (the assault rifles a
pistol grip, a curved or straight box magazine and a railed handguard; the sniper rifles a
one-piece stock, a bolt handle and a long heavy barrel; the shotguns a tube magazine under
the barrel and a pump, or a drum). content/models/rifles/parts/<part>.glb is a muzzle
(from its mount along +X, its far end the joint "tip", where the rounds then leave) or a
sight (its foot on its mount), rigid to "Root". Each build also has its own sight and bare
muzzle (parts/own_*.glb), which every rifle of that build carries and shows while nothing
is fitted on that mount.

content/pictures/rifles/skin_<skin>.png is the texture every rifle and part shares: the
top half is the furniture (wood, black and tan synthetic; a camouflage paints them all), the
bottom half plain cells of metal, dark polymer, glass and the red dot. A skin option of the
store names its texture (`texture`), so choosing a skin repaints the furniture only; a
sight option names the scope's reticle it brings (`reticle`, pictures of scripts/pictures/scope.py).

The Gun_<Name> templates keep what the store authored on them (the customization options,
their prices and effects, the camera viewpoints) and get the model's objects: "Body" (the
rifle, with `RifleModel` listing the parts it carries), "OwnSight", "OwnMuzzle" and one
object per part. The characters' own rifles, in their weapon slots on the player, are
modelled the same way (rifles/slot_<name>.glb, only the slots' "Model" objects of
templates/Player.json rewritten); run scripts/content/make_gameplay_scene.py after this, so
the mission's player has them too. Deterministic.
"""
import json
import math
import sys
from pathlib import Path

HERE = Path(__file__).resolve().parent
ROOT = HERE.parents[1]
sys.path.insert(0, str(HERE))
sys.path.insert(0, str(ROOT / "scripts" / "pictures"))
from glb import Glb  # noqa: E402
from png import Canvas  # noqa: E402
from vec import add, cross, dot, mul, norm, sub  # noqa: E402

CONTENT = ROOT / "content"
BORE = 0.04  # the bore's height above the model's origin

# --- Texture regions (u0, v0, u1, v1; v from the bottom of the picture) ----------------------

WOOD = (0.0, 0.5, 0.5, 1.0)
SYNTH = (0.5, 0.5, 0.75, 1.0)
TAN = (0.75, 0.5, 1.0, 1.0)
METAL = (0.0, 0.0, 0.25, 0.5)
DARK = (0.25, 0.0, 0.5, 0.5)
GLASS = (0.5, 0.0, 0.75, 0.5)
RED = (0.75, 0.0, 1.0, 0.5)
FINISHES = {"wood": WOOD, "synthetic": SYNTH, "tan": TAN}

# Furniture is textured by its side view over this span, so a camouflage runs on across parts.
SPAN_X, SPAN_Y = (-0.75, 0.95), (-0.3, 0.16)


class Mesh:
    """Flat-shaded solids, all rigid to joint 0."""

    def __init__(self):
        self.positions, self.normals, self.uvs, self.triangles = [], [], [], []

    def _uv(self, p, n, region):
        u0, v0, u1, v1 = region
        if region in FINISHES.values():  # side view; top and bottom faces take x and z
            a = (p[0] - SPAN_X[0]) / (SPAN_X[1] - SPAN_X[0])
            b = (p[1] - SPAN_Y[0]) / (SPAN_Y[1] - SPAN_Y[0]) if abs(n[1]) < 0.7 else 0.5 + p[2] * 4
        else:
            a, b = 0.5 + 0.4 * p[0], 0.5 + 0.4 * p[1]
        a = min(max(a, 0.03), 0.97)
        b = min(max(b, 0.03), 0.97)
        return (round(u0 + (u1 - u0) * a, 5), round(v0 + (v1 - v0) * b, 5))

    def face(self, points, normal, region):
        """A flat convex polygon, turned to face `normal`."""
        base = len(self.positions)
        for p in points:
            self.positions.append(p)
            self.normals.append(normal)
            self.uvs.append(self._uv(p, normal, region))
        for i in range(1, len(points) - 1):
            a, b, c = base, base + i, base + i + 1
            n = cross(sub(points[i], points[0]), sub(points[i + 1], points[0]))
            self.triangles.append([a, b, c] if dot(n, normal) >= 0 else [a, c, b])

    def box(self, centre, size, region):
        x0, y0, z0 = sub(centre, mul(size, 0.5))
        x1, y1, z1 = add(centre, mul(size, 0.5))
        self.slab([(x0, y0), (x1, y0), (x1, y1), (x0, y1)], z0, z1, region)

    def slab(self, profile, z0, z1, region):
        """A convex side profile (x, y points in turn) extruded across from z0 to z1."""
        self.face([(x, y, z1) for x, y in profile], (0, 0, 1), region)
        self.face([(x, y, z0) for x, y in profile], (0, 0, -1), region)
        centre = (sum(p[0] for p in profile) / len(profile), sum(p[1] for p in profile) / len(profile))
        for i, (xa, ya) in enumerate(profile):
            xb, yb = profile[(i + 1) % len(profile)]
            out = norm((yb - ya, xa - xb, 0))
            if out[0] * ((xa + xb) / 2 - centre[0]) + out[1] * ((ya + yb) / 2 - centre[1]) < 0:
                out = mul(out, -1)
            self.face([(xa, ya, z0), (xb, yb, z0), (xb, yb, z1), (xa, ya, z1)], out, region)

    def tube(self, start, end, r0, r1, region, segments=12, caps=True):
        """A (tapered) cylinder from `start` to `end`."""
        d = norm(sub(end, start))
        ref = (0, 1, 0) if abs(d[1]) < 0.9 else (1, 0, 0)
        u = norm(cross(ref, d))
        v = cross(d, u)
        ring = [(math.cos(2 * math.pi * s / segments), math.sin(2 * math.pi * s / segments))
                for s in range(segments)]
        for s in range(segments):
            (ca, sa), (cb, sb) = ring[s], ring[(s + 1) % segments]
            mid = norm(add(mul(u, ca + cb), mul(v, sa + sb)))
            quad = [add(start, add(mul(u, r0 * ca), mul(v, r0 * sa))),
                    add(start, add(mul(u, r0 * cb), mul(v, r0 * sb))),
                    add(end, add(mul(u, r1 * cb), mul(v, r1 * sb))),
                    add(end, add(mul(u, r1 * ca), mul(v, r1 * sa)))]
            self.face(quad, mid, region)
        if caps:
            for c, r, n in ((start, r0, mul(d, -1)), (end, r1, d)):
                self.face([add(c, add(mul(u, r * x), mul(v, r * y))) for x, y in ring], n, region)

    def data(self):
        n = len(self.positions)
        return {"positions": [tuple(round(x, 5) for x in p) for p in self.positions],
                "normals": [tuple(round(x, 4) for x in v) for v in self.normals],
                "uvs": self.uvs, "joints": [[0, 0, 0, 0]] * n, "weights": [[1.0, 0, 0, 0]] * n,
                "triangles": self.triangles}


def along(m, x0, x1, r, region, y=BORE, segments=12, r1=None):
    m.tube((x0, y, 0), (x1, y, 0), r, r if r1 is None else r1, region, segments)


# --- The three builds --------------------------------------------------------------------------

def pistol_grip(m, x, region, rake=0.05):
    m.slab([(x - 0.03, -0.005), (x + 0.015, -0.005), (x - 0.005 - rake, -0.13), (x - 0.05 - rake, -0.125)],
           -0.017, 0.017, region)


def assault(w):
    """Pistol grip, box magazine ahead of it, railed receiver, handguard round the barrel."""
    m = Mesh()
    fin = FINISHES[w["finish"]]
    front = 0.1 + w["handguard"]
    muzzle_x = front + w["barrel"]
    m.box((-0.06, 0.045, 0), (0.34, 0.085, 0.058), DARK)                  # receiver
    m.box((-0.06, 0.094, 0), (0.3, 0.014, 0.03), METAL)                   # top rail
    m.box((-0.17, 0.07, 0.034), (0.05, 0.016, 0.012), METAL)              # charging handle
    along(m, 0.1, front, 0.037, fin, segments=8)                          # handguard
    along(m, front - 0.02, muzzle_x, 0.011, METAL)                        # barrel
    m.box((front + 0.03, BORE + 0.035, 0), (0.012, 0.05, 0.01), DARK)     # front post
    pistol_grip(m, -0.12, fin)
    mag_x = 0.03
    if w["magazine"] == "curved":
        for k, (dy, lean) in enumerate(((0.0, 0.0), (-0.06, 0.02), (-0.115, 0.05))):
            x = mag_x + lean
            m.slab([(x - 0.035, 0.005 + dy), (x + 0.035, 0.005 + dy),
                    (x + 0.035 + 0.012 * (k + 1), -0.055 + dy), (x - 0.035 + 0.012 * (k + 1), -0.06 + dy)],
                   -0.02, 0.02, DARK)
    else:
        m.slab([(mag_x - 0.035, 0.005), (mag_x + 0.035, 0.005), (mag_x + 0.045, -0.14), (mag_x - 0.025, -0.14)],
               -0.02, 0.02, DARK)
    if w["stock"] == "skeleton":
        along(m, -0.42, -0.23, 0.016, DARK, y=0.05, segments=8)          # buffer tube
        m.slab([(-0.52, -0.08), (-0.46, -0.07), (-0.32, 0.03), (-0.32, 0.07), (-0.52, 0.075)],
               -0.02, 0.02, fin)
        m.box((-0.53, 0.0, 0), (0.022, 0.16, 0.045), DARK)                 # butt pad
    else:
        m.slab([(-0.55, -0.09), (-0.23, -0.01), (-0.23, 0.08), (-0.55, 0.07)], -0.025, 0.025, fin)
        m.box((-0.555, -0.01, 0), (0.022, 0.17, 0.05), DARK)
    return m, (muzzle_x, BORE, 0), (-0.08, 0.101, 0)


def sniper(w):
    """One-piece stock with a raised comb, round receiver, bolt handle, long heavy barrel."""
    m = Mesh()
    fin = FINISHES[w["finish"]]
    muzzle_x = 0.08 + w["barrel"]
    along(m, -0.3, 0.08, 0.026, DARK, y=0.045)                            # receiver
    m.box((-0.11, 0.076, 0), (0.26, 0.012, 0.03), METAL)                  # scope base
    along(m, 0.06, muzzle_x, 0.019, METAL, r1=0.013)                      # barrel
    # The bolt: a handle out to the right, dropping to its knob.
    m.tube((-0.2, 0.05, 0.02), (-0.21, 0.02, 0.085), 0.007, 0.007, METAL, segments=8)
    m.tube((-0.213, 0.017, 0.08), (-0.215, 0.012, 0.1), 0.014, 0.014, DARK, segments=10)
    # Stock: butt, comb, wrist and grip, forend under the barrel.
    m.slab([(-0.66, -0.12), (-0.5, -0.08), (-0.5, 0.055), (-0.66, 0.065)], -0.026, 0.026, fin)
    m.slab([(-0.62, 0.065), (-0.5, 0.055), (-0.4, 0.045), (-0.4, 0.085), (-0.6, 0.095)], -0.018, 0.018, fin)
    m.slab([(-0.5, -0.08), (-0.38, -0.025), (-0.3, -0.01), (-0.3, 0.03), (-0.5, 0.055)], -0.022, 0.022, fin)
    m.slab([(-0.36, -0.02), (-0.29, -0.02), (-0.33, -0.12), (-0.38, -0.115)], -0.02, 0.02, fin)
    m.slab([(-0.3, -0.035), (w["forend"], -0.025), (w["forend"] + 0.02, 0.015), (-0.3, 0.03)],
           -0.03, 0.03, fin)
    m.box((-0.675, -0.025, 0), (0.025, 0.19, 0.052), DARK)                # recoil pad
    m.slab([(-0.14, -0.03), (-0.04, -0.03), (-0.045, -0.03 - w["magazine"]), (-0.135, -0.03 - w["magazine"])],
           -0.018, 0.018, DARK)                                           # box magazine
    if w.get("bipod"):
        for z in (-0.022, 0.022):
            m.tube((w["forend"] - 0.03, -0.03, z), (w["forend"] + 0.18, -0.05, z * 1.6), 0.006, 0.006, DARK,
                   segments=6)
    if w.get("cheek"):
        m.box((-0.53, 0.1, 0), (0.16, 0.02, 0.034), DARK)                 # cheek riser
    return m, (muzzle_x, BORE, 0), (-0.11, 0.082, 0)


def shotgun(w):
    """Square receiver, wide barrel over a tube magazine, pump fore-end (or a drum)."""
    m = Mesh()
    fin = FINISHES[w["finish"]]
    muzzle_x = 0.02 + w["barrel"]
    m.box((-0.1, 0.035, 0), (0.26, 0.1, 0.06), DARK)                      # receiver
    along(m, 0.02, muzzle_x, 0.018, METAL)                                # barrel
    m.box(((muzzle_x + 0.02) / 2, BORE + 0.022, 0), (muzzle_x - 0.04, 0.006, 0.012), METAL)  # rib
    if w["magazine"] == "tube":
        along(m, 0.02, muzzle_x - 0.06, 0.015, DARK, y=BORE - 0.036)
        m.box((muzzle_x - 0.07, BORE - 0.018, 0), (0.02, 0.05, 0.022), METAL)  # barrel clamp
        along(m, 0.12, 0.32, 0.03, fin, y=BORE - 0.03, segments=10)          # pump
        for x in (0.15, 0.19, 0.23, 0.27):
            along(m, x, x + 0.012, 0.033, DARK, y=BORE - 0.03, segments=10)
    else:
        m.tube((0.0, -0.06, -0.045), (0.0, -0.06, 0.045), 0.075, 0.075, DARK, segments=16)  # drum
        along(m, 0.05, 0.3, 0.03, fin, y=BORE - 0.025, segments=8)
    if w["stock"] == "pistol":
        pistol_grip(m, -0.15, fin, rake=0.03)
        m.slab([(-0.6, -0.1), (-0.23, -0.02), (-0.23, 0.07), (-0.6, 0.05)], -0.024, 0.024, fin)
    else:
        m.slab([(-0.62, -0.13), (-0.23, -0.02), (-0.23, 0.06), (-0.62, 0.05)], -0.026, 0.026, fin)
    m.box((-0.63, -0.04, 0), (0.025, 0.19, 0.054), DARK)
    return m, (muzzle_x, BORE, 0), (-0.1, 0.085, 0)


BUILDS = {"assault": assault, "sniper": sniper, "shotgun": shotgun}

# Per catalogue weapon (its template is Gun_<Name>): its class and what sets it apart.
RIFLES = {
    "Carbine": dict(build="assault", finish="synthetic", handguard=0.16, barrel=0.14, magazine="straight",
                    stock="skeleton"),
    "Ranger": dict(build="assault", finish="wood", handguard=0.2, barrel=0.16, magazine="curved", stock="fixed"),
    "Tempest": dict(build="assault", finish="tan", handguard=0.24, barrel=0.2, magazine="curved",
                    stock="skeleton"),
    "Hawk": dict(build="sniper", finish="wood", barrel=0.5, forend=0.2, magazine=0.05),
    "Longbow": dict(build="sniper", finish="synthetic", barrel=0.6, forend=0.26, magazine=0.06, cheek=True),
    "Thunder": dict(build="sniper", finish="synthetic", barrel=0.68, forend=0.3, magazine=0.11, bipod=True),
    "Breacher": dict(build="shotgun", finish="wood", barrel=0.5, magazine="tube", stock="plain"),
    "Riot": dict(build="shotgun", finish="synthetic", barrel=0.4, magazine="tube", stock="pistol"),
    "Mauler": dict(build="shotgun", finish="tan", barrel=0.44, magazine="drum", stock="pistol"),
}

# The characters' own rifles (their weapon slots on the player, Player.json), by slot name:
# what each hands a character bought on the character screen who is not the one chosen.
SLOT_RIFLES = {
    "Sniper Rifle": dict(build="sniper", finish="wood", barrel=0.46, forend=0.18, magazine=0.045),
    "Marksman Rifle": dict(build="sniper", finish="synthetic", barrel=0.52, forend=0.22, magazine=0.06,
                           cheek=True),
    "Ranger Rifle": dict(build="sniper", finish="tan", barrel=0.56, forend=0.24, magazine=0.07, bipod=True),
    "Ghost Rifle": dict(build="sniper", finish="synthetic", barrel=0.64, forend=0.28, magazine=0.08, cheek=True,
                        bipod=True),
}
# How a slot holds its rifle: as EquippedRifle holds the store's (Player.json's holdPosition,
# the models along +X turned to the view's +Z, its default scale).
SLOT_HOLD = {"position": [0.0, 0.045, 0.08], "rotation": [0, -90, 0], "scale": [0.6, 0.6, 0.6]}
WEAPONS_PATH = "Player/Lean/Camera Rig/Main Camera/Weapons"

# --- The parts the store sells -----------------------------------------------------------------


def part_standard():
    m = Mesh()
    along(m, -0.005, 0.045, 0.015, DARK, y=0, segments=10)
    return m


def part_brake():
    m = Mesh()
    along(m, -0.005, 0.02, 0.016, DARK, y=0, segments=10)
    for x in (0.02, 0.05, 0.08):  # baffles with the ports between them
        m.box((x + 0.01, 0, 0), (0.02, 0.036, 0.046), DARK)
    m.box((0.06, 0, 0), (0.08, 0.026, 0.026), METAL)
    return m


def part_silencer():
    m = Mesh()
    along(m, -0.005, 0.02, 0.018, METAL, y=0, segments=12)
    along(m, 0.02, 0.24, 0.027, DARK, y=0, segments=16)
    along(m, 0.24, 0.25, 0.027, METAL, y=0, segments=16, r1=0.012)
    return m


def part_iron():
    m = Mesh()
    m.box((0, 0.006, 0), (0.05, 0.012, 0.03), DARK)                       # base on the rail
    m.slab([(-0.02, 0.012), (0.02, 0.012), (0.012, 0.04), (-0.012, 0.04)], -0.013, -0.004, DARK)  # aperture ears
    m.slab([(-0.02, 0.012), (0.02, 0.012), (0.012, 0.04), (-0.012, 0.04)], 0.004, 0.013, DARK)
    m.box((0, 0.022, 0), (0.012, 0.02, 0.008), METAL)
    return m


def part_red_dot():
    m = Mesh()
    m.box((0, 0.008, 0), (0.06, 0.016, 0.032), DARK)                      # mount
    along(m, -0.035, 0.035, 0.024, DARK, y=0.04, segments=12)             # housing
    m.tube((0.036, 0.04, 0), (0.037, 0.04, 0), 0.019, 0.019, RED, segments=12)
    m.tube((-0.037, 0.04, 0), (-0.036, 0.04, 0), 0.019, 0.019, GLASS, segments=12)
    m.box((0, 0.068, 0), (0.02, 0.012, 0.02), DARK)                       # turret
    return m


def part_scope():
    m = Mesh()
    for x in (-0.06, 0.06):                                               # rings
        m.box((x, 0.02, 0), (0.022, 0.04, 0.034), DARK)
    along(m, -0.13, 0.13, 0.017, DARK, y=0.05, segments=14)               # tube
    along(m, 0.13, 0.2, 0.017, DARK, y=0.05, segments=14, r1=0.028)       # objective bell
    along(m, -0.2, -0.13, 0.024, DARK, y=0.05, segments=14, r1=0.017)     # eyepiece
    m.tube((0.2, 0.05, 0), (0.201, 0.05, 0), 0.025, 0.025, GLASS, segments=14)
    m.tube((-0.201, 0.05, 0), (-0.2, 0.05, 0), 0.021, 0.021, GLASS, segments=14)
    m.tube((0, 0.066, 0), (0, 0.09, 0), 0.011, 0.011, METAL, segments=10)  # turrets
    m.tube((0, 0.05, 0.016), (0, 0.05, 0.04), 0.011, 0.011, METAL, segments=10)
    return m


# --- Each build's own sight and bare muzzle (on the rifle while nothing is fitted there) ------


def own_muzzle(radius):
    """The barrel's crowned end: a thread protector just wider than the barrel."""
    def build():
        m = Mesh()
        along(m, -0.005, 0.018, radius + 0.0025, METAL, y=0, segments=12)
        along(m, 0.018, 0.022, radius + 0.0025, DARK, y=0, segments=12, r1=radius * 0.6)
        return m
    return build


def own_scope():
    """A fixed-power scope on one-piece rings, slimmer than the store's x8."""
    m = Mesh()
    m.box((0, 0.008, 0), (0.15, 0.016, 0.03), DARK)                       # one-piece mount
    for x in (-0.05, 0.05):
        m.box((x, 0.026, 0), (0.018, 0.034, 0.03), DARK)
    along(m, -0.1, 0.1, 0.015, DARK, y=0.045, segments=14)               # tube
    along(m, 0.1, 0.16, 0.015, DARK, y=0.045, segments=14, r1=0.022)      # objective
    along(m, -0.16, -0.1, 0.02, DARK, y=0.045, segments=14, r1=0.015)     # eyepiece
    m.tube((0.16, 0.045, 0), (0.161, 0.045, 0), 0.019, 0.019, GLASS, segments=14)
    m.tube((-0.161, 0.045, 0), (-0.16, 0.045, 0), 0.017, 0.017, GLASS, segments=14)
    m.tube((0, 0.058, 0), (0, 0.072, 0), 0.008, 0.008, METAL, segments=8)  # one low turret
    return m


def own_prism():
    """A compact fixed prism sight on the rail: a squared housing, glass at both ends."""
    m = Mesh()
    m.box((0, 0.007, 0), (0.07, 0.014, 0.03), DARK)                        # rail clamp
    m.slab([(-0.045, 0.014), (0.04, 0.014), (0.045, 0.058), (-0.035, 0.056)], -0.019, 0.019, DARK)
    m.box((0.046, 0.036, 0), (0.004, 0.034, 0.03), GLASS)
    m.box((-0.046, 0.035, 0), (0.004, 0.03, 0.028), GLASS)
    m.box((0.0, 0.064, 0), (0.024, 0.012, 0.02), METAL)                    # adjuster
    return m


def own_ring():
    """A ghost ring on the receiver: a wide thin aperture between two guard ears."""
    m = Mesh()
    m.box((0, 0.005, 0), (0.04, 0.01, 0.026), DARK)
    m.box((0, 0.018, 0), (0.008, 0.016, 0.008), DARK)                      # post
    m.tube((-0.003, 0.036, 0), (0.003, 0.036, 0), 0.013, 0.013, METAL, segments=14, caps=False)
    for z in (-0.017, 0.017):                                              # guard ears
        m.slab([(-0.012, 0.01), (0.012, 0.01), (0.008, 0.05), (-0.008, 0.05)], z - 0.003, z + 0.003, DARK)
    return m


# Per build: (own sight's model, its builder, the scope's reticle through it), the barrel's
# radius at the muzzle (so the bare end fits it).
OWN = {
    "sniper": ("own_scope", own_scope, "duplex", 0.013),
    "assault": ("own_prism", own_prism, "chevron", 0.011),
    "shotgun": ("own_ring", own_ring, "dot", 0.018),
}

# Template child name -> (part model, what it is, the scope's reticle for a sight).
PARTS = {
    "MuzzleStandard": ("muzzle_standard", part_standard, "muzzle", None),
    "MuzzleBrake": ("muzzle_brake", part_brake, "muzzle", None),
    "MuzzleSilencer": ("muzzle_silencer", part_silencer, "muzzle", None),
    "SightIron": ("sight_iron", part_iron, "sight", "chevron"),
    "SightRed": ("sight_red", part_red_dot, "sight", "dot"),
    "SightScope": ("sight_scope", part_scope, "sight", "mildot"),
}

# --- Skins -------------------------------------------------------------------------------------

TEX = 128


def noise(x, y, seed):
    n = (x * 374761393 + y * 668265263 + seed * 2147483647) & 0xFFFFFFFF
    n = ((n ^ (n >> 13)) * 1274126177) & 0xFFFFFFFF
    return ((n ^ (n >> 16)) & 0xFFFF) / 65535.0


def smooth_noise(x, y, scale, seed):
    """Value noise, for the camouflages' blots."""
    gx, gy = x / scale, y / scale
    x0, y0 = int(math.floor(gx)), int(math.floor(gy))
    fx, fy = gx - x0, gy - y0
    fx, fy = fx * fx * (3 - 2 * fx), fy * fy * (3 - 2 * fy)
    a, b = noise(x0, y0, seed), noise(x0 + 1, y0, seed)
    c, d = noise(x0, y0 + 1, seed), noise(x0 + 1, y0 + 1, seed)
    return (a + (b - a) * fx) * (1 - fy) + (c + (d - c) * fx) * fy


def wood(x, y, seed):
    grain = math.sin(y * 0.9 + 3 * smooth_noise(x, y, 9, seed)) * 0.5 + 0.5
    return tuple(int(v * (0.78 + 0.3 * grain)) for v in (140, 88, 48))


def synthetic(colour):
    def paint(x, y, seed):
        k = 0.9 + 0.15 * noise(x, y, seed)
        return tuple(int(v * k) for v in colour)
    return paint


def camo(colours, scale):
    def paint(x, y, seed):
        t = smooth_noise(x, y, scale, seed) * 0.6 + smooth_noise(x, y, scale / 2.5, seed + 7) * 0.4
        base = colours[min(len(colours) - 1, int(t * len(colours) * 0.999))]
        k = 0.94 + 0.1 * noise(x, y, seed)
        return tuple(min(255, int(v * k)) for v in base)
    return paint


def tiger(x, y, seed):
    t = math.sin(x * 0.22 + 5 * smooth_noise(x, y, 14, seed) + 0.3 * y)
    return (30, 28, 22) if t > 0.55 else (196, 128, 40) if t > -0.3 else (160, 100, 34)


SKINS = {
    "factory": None,
    "desert": camo([(196, 170, 120), (168, 136, 90), (130, 104, 70), (200, 186, 150)], 16),
    "forest": camo([(70, 90, 50), (46, 60, 36), (100, 92, 60), (30, 34, 26)], 14),
    "arctic": camo([(230, 232, 236), (200, 204, 210), (150, 156, 166), (235, 235, 240)], 18),
    "tiger": tiger,
}

PLAIN = {METAL: (150, 156, 166), DARK: (40, 42, 46), GLASS: (44, 78, 104), RED: (220, 30, 30)}


def skin_texture(name, path):
    c = Canvas(TEX, TEX, (255, 255, 255, 255))
    seed = sum(map(ord, name))
    paint = SKINS[name]

    def fill(region, colour_at):
        u0, v0, u1, v1 = region
        for y in range(int(v0 * TEX), int(v1 * TEX)):
            for x in range(int(u0 * TEX), int(u1 * TEX)):
                c.px[(TEX - 1 - y) * TEX + x] = list(colour_at(x, y)) + [255]

    factory = {WOOD: wood, SYNTH: synthetic((46, 48, 52)), TAN: synthetic((150, 126, 88))}
    for region, own in factory.items():
        fill(region, lambda x, y, own=own: (paint or own)(x, y, seed))
    for region, base in PLAIN.items():
        fill(region, lambda x, y, base=base: tuple(
            min(255, int(v * (0.9 + 0.2 * (y % 64) / 64 + 0.04 * noise(x, y, seed)))) for v in base))
    c.save(str(path))


# --- Files -------------------------------------------------------------------------------------

def save_model(path, mesh, mounts=()):
    g = Glb()
    g.add_skeleton([("Root", -1, (0, 0, 0))] + [(name, 0, at) for name, at in mounts])
    g.add_mesh("Body", mesh.data())
    g.save(path)


# The store's preview: the free area between its panels centres 6 % of the view's width
# right of the middle, so a viewpoint stands that much left of what it frames; a rifle of
# any length shows about this long there (the hands hold every rifle at its own size).
PREVIEW_LENGTH = 1.38
PREVIEW_SHIFT = 0.0607  # of the distance
SKIN_VIEW_DISTANCE = 3.7  # metres: the whole rifle between the panels


SKIN = {"color": "#ffffff", "mainTexture": "rifles/skin_factory"}


def part_object(name, model):
    return {"name": name, "layer": 8, "components": [
        {"type": "SkinnedMeshRenderer", "model": model, "material": dict(SKIN), "castShadows": False}]}


def rifle_objects(base, model, build, muzzle_point):
    """The rifle's "Body" (its model and `RifleModel`) and its own sight and bare muzzle,
    children of `base`; the rounds leave from `muzzle_point`, which the body seats."""
    sight_model, _, reticle, _ = OWN[build]
    body = {"name": "Body", "layer": 8, "components": [
        {"type": "SkinnedMeshRenderer", "model": f"rifles/{model}", "material": dict(SKIN), "castShadows": False},
        {"type": "RifleModel", "muzzles": [], "sights": [],
         "ownMuzzle": {"object": f"{base}/OwnMuzzle"}, "ownSight": {"object": f"{base}/OwnSight"},
         "ownReticle": "shooting/reticle_" + reticle,
         "muzzlePoint": {"object": muzzle_point}}]}
    own = [part_object("OwnMuzzle", f"rifles/parts/own_muzzle_{build}"),
           part_object("OwnSight", f"rifles/parts/{sight_model}")]
    return body, own


def template(name, w, mounts, mesh, muzzle_lengths):
    """Rewrites Gun_<name>.json: the store's authored parts stay, the shape objects go."""
    path = CONTENT / "templates" / f"Gun_{name}.json"
    doc = json.loads(path.read_text())
    root = doc["root"]
    base = f"Gun_{name}"
    custom = next((c for c in root["components"] if c["type"] == "mu_WeaponCustomization"), None)
    sold = {}
    if custom:
        custom.pop("meshRenderers", None)
        custom["modelRenderers"] = [{"object": f"{base}/Body"}]
        for category in custom["weaponCustomization"]:
            for option in category["weaponCustomizationDetail"]:
                if category["customizableType"] == "Texture":
                    option["texture"] = "rifles/" + option["btnTexture"].split("/")[-1]
                else:
                    part = option["customizeObject"]["object"].split("/")[-1]
                    sold[part] = True
                    if PARTS[part][3]:
                        option["reticle"] = "shooting/reticle_" + PARTS[part][3]
    carried = list(sold)
    kept = [c for c in root["children"] if c["name"].startswith("View") or c["name"] == "MuzzlePoint"]
    muzzle, sight = mounts["muzzle"], mounts["sight"]
    back = min(p[0] for p in mesh.positions)
    front = muzzle[0] + max([muzzle_lengths[p] for p in carried if p in muzzle_lengths] +
                            [muzzle_lengths["own_" + w["build"]]])
    scale = round(min(max(PREVIEW_LENGTH / (front - back), 0.85), 1.25), 3)
    root["scale"] = [scale] * 3
    skin_view = SKIN_VIEW_DISTANCE / scale
    views = {"MuzzlePoint": list(muzzle),  # RifleModel moves it to the fitted muzzle's tip
             "ViewMuzzle": [muzzle[0] + 0.25, 0.0, -1.08],
             "ViewSight": [sight[0] - PREVIEW_SHIFT * 1.6, 0.06, -1.6],
             "ViewSkin": [(back + front) / 2 - PREVIEW_SHIFT * skin_view, -0.05, -skin_view]}
    for c in kept:
        c["position"] = [round(v, 4) for v in views[c["name"]]]
    body, own = rifle_objects(base, name.lower(), w["build"], f"{base}/MuzzlePoint")
    body["components"][1]["muzzles"] = [{"object": f"{base}/{p}"} for p in carried if PARTS[p][2] == "muzzle"]
    body["components"][1]["sights"] = [{"object": f"{base}/{p}"} for p in carried if PARTS[p][2] == "sight"]
    parts = []
    for p in carried:
        parts.append(part_object(p, f"rifles/parts/{PARTS[p][0]}"))
        parts[-1]["active"] = False
    root["children"] = [body] + own + parts + kept
    path.write_text(json.dumps(doc, indent=2) + "\n")


def object_end(text, start):
    """Where the JSON object opening at text[start] closes (just past its brace)."""
    depth, quoted, i = 0, False, start
    while True:
        c = text[i]
        if quoted:
            if c == "\\":
                i += 1
            elif c == '"':
                quoted = False
        elif c == '"':
            quoted = True
        elif c == "{":
            depth += 1
        elif c == "}":
            depth -= 1
            if depth == 0:
                return i + 1
        i += 1


def slot_rifles(models):
    """Each character's slot on the player gets its modelled rifle in place of its old model.
    Only the slots' "Model" objects are rewritten: the rest of Player.json stays as written."""
    path = CONTENT / "templates" / "Player.json"
    text = path.read_text()
    for slot, w in SLOT_RIFLES.items():
        file = "slot_" + slot.split()[0].lower()
        mesh, muzzle, sight = BUILDS[w["build"]](w)
        save_model(models / f"{file}.glb", mesh, [("muzzle", muzzle), ("sight", sight)])
        base = f"{WEAPONS_PATH}/{slot}/Model"
        body, own = rifle_objects(base, file, w["build"], f"{WEAPONS_PATH}/{slot}/Muzzle")
        model = {"name": "Model", "layer": 8, **SLOT_HOLD}
        start = text.index('{"name": "Model"', text.index(f'{{"name": "{slot}"'))
        indent = " " * (start - text.rindex("\n", 0, start))
        children = (",\n" + indent).join(json.dumps(c) for c in [body] + own)
        written = json.dumps(model)[:-1] + ', "children": [\n' + indent + children + "]}"
        text = text[:start] + written + text[object_end(text, start):]
        print("wrote", slot)
    json.loads(text)  # still one document
    path.write_text(text)


def main():
    models = CONTENT / "models" / "rifles"
    pictures = CONTENT / "pictures" / "rifles"
    (models / "parts").mkdir(parents=True, exist_ok=True)
    pictures.mkdir(parents=True, exist_ok=True)
    for skin in SKINS:
        skin_texture(skin, pictures / f"skin_{skin}.png")
    muzzle_lengths = {}
    for part, (file, build, kind, _) in PARTS.items():
        mesh = build()
        tip = []
        if kind == "muzzle":
            muzzle_lengths[part] = max(p[0] for p in mesh.positions)
            tip = [("tip", (muzzle_lengths[part], 0, 0))]
        save_model(models / "parts" / f"{file}.glb", mesh, tip)
    for build, (sight_file, sight_build, _, radius) in OWN.items():
        mesh = own_muzzle(radius)()
        muzzle_lengths["own_" + build] = max(p[0] for p in mesh.positions)
        save_model(models / "parts" / f"own_muzzle_{build}.glb", mesh,
                   [("tip", (muzzle_lengths["own_" + build], 0, 0))])
        save_model(models / "parts" / f"{sight_file}.glb", sight_build())
    for name, w in RIFLES.items():
        mesh, muzzle, sight = BUILDS[w["build"]](w)
        save_model(models / f"{name.lower()}.glb", mesh, [("muzzle", muzzle), ("sight", sight)])
        template(name, w, {"muzzle": muzzle, "sight": sight}, mesh, muzzle_lengths)
        print("wrote", name)
    slot_rifles(models)


if __name__ == "__main__":
    main()
