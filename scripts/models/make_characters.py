#!/usr/bin/env python3
"""Writes the characters: one shared skeleton, an organic skinned body per role with its
clothing and gear, its clips, and its texture.

    python3 scripts/models/make_characters.py

content/models/characters/<role>.glb holds the skeleton (20 joints, feet at the origin,
1.75 m tall; a taller role scales its model object), three meshes of falling detail
("Body", "Body LOD1", "Body LOD2") skinned to it, and the clips the game plays
(CLIPS below; scripts/content/enemy_roles.py lists the same names and lengths in the
enemy templates). content/pictures/characters/<role>.png is the body's texture: a 4 x 4 atlas
of cloth, skin and gear cells with a little shading baked in. Deterministic.
"""
import json
import math
import random
import sys
from pathlib import Path

HERE = Path(__file__).resolve().parent
ROOT = HERE.parents[1]
sys.path.insert(0, str(HERE))
sys.path.insert(0, str(ROOT / "scripts" / "pictures"))
from glb import Glb  # noqa: E402
from png import Canvas  # noqa: E402
from vec import add, cross, dot, mul, norm, sub  # noqa: E402

# --- The skeleton ------------------------------------------------------------------------------

# (name, parent, rest offset from the parent); the game's axes: +X right, +Y up, +Z forward.
JOINTS = [
    ("Root", -1, (0, 0, 0)),
    ("Hips", 0, (0, 0.95, 0)),
    ("Spine", 1, (0, 0.13, 0)),
    ("Chest", 2, (0, 0.2, 0)),
    ("Neck", 3, (0, 0.2, 0)),
    ("Head", 4, (0, 0.1, 0)),
    ("Shoulder L", 3, (-0.08, 0.16, 0)),
    ("Upper Arm L", 6, (-0.11, 0, 0)),
    ("Lower Arm L", 7, (0, -0.28, 0)),
    ("Hand L", 8, (0, -0.26, 0)),
    ("Shoulder R", 3, (0.08, 0.16, 0)),
    ("Upper Arm R", 10, (0.11, 0, 0)),
    ("Lower Arm R", 11, (0, -0.28, 0)),
    ("Hand R", 12, (0, -0.26, 0)),
    ("Upper Leg L", 1, (-0.1, -0.03, 0)),
    ("Lower Leg L", 14, (0, -0.44, 0)),
    ("Foot L", 15, (0, -0.4, 0)),
    ("Upper Leg R", 1, (0.1, -0.03, 0)),
    ("Lower Leg R", 17, (0, -0.44, 0)),
    ("Foot R", 18, (0, -0.4, 0)),
]
J = {name: i for i, (name, _, _) in enumerate(JOINTS)}
HEIGHT = 1.75
HEAD_CENTRE = 1.63  # where the head collider sits on a 1.75 m character


def rest_positions():
    out = []
    for name, parent, off in JOINTS:
        base = out[parent] if parent >= 0 else (0, 0, 0)
        out.append(tuple(base[k] + off[k] for k in range(3)))
    return out


REST = rest_positions()
# Where each joint's bone ends, for weighting the skin by nearness.
TIPS = {"Hips": REST[J["Spine"]], "Spine": REST[J["Chest"]], "Chest": REST[J["Neck"]],
        "Neck": REST[J["Head"]], "Head": (0, HEIGHT, 0)}
for side, x in (("L", -1), ("R", 1)):
    TIPS["Shoulder " + side] = REST[J["Upper Arm " + side]]
    TIPS["Upper Arm " + side] = REST[J["Lower Arm " + side]]
    TIPS["Lower Arm " + side] = REST[J["Hand " + side]]
    h = REST[J["Hand " + side]]
    TIPS["Hand " + side] = (h[0], h[1] - 0.12, h[2])
    TIPS["Upper Leg " + side] = REST[J["Lower Leg " + side]]
    TIPS["Lower Leg " + side] = REST[J["Foot " + side]]
    f = REST[J["Foot " + side]]
    TIPS["Foot " + side] = (f[0], 0.03, f[2] + 0.16)

# --- Small vector helpers ----------------------------------------------------------------------


def seg_dist(p, a, b):
    ab = sub(b, a)
    t = max(0.0, min(1.0, dot(sub(p, a), ab) / (dot(ab, ab) or 1e-9)))
    return math.dist(p, add(a, mul(ab, t)))


def quat_axis(axis, degrees):
    h = math.radians(degrees) / 2
    s = math.sin(h)
    return (axis[0] * s, axis[1] * s, axis[2] * s, math.cos(h))


def qmul(a, b):
    ax, ay, az, aw = a
    bx, by, bz, bw = b
    return (aw * bx + ax * bw + ay * bz - az * by, aw * by - ax * bz + ay * bw + az * bx,
            aw * bz + ax * by - ay * bx + az * bw, aw * bw - ax * bx - ay * by - az * bz)


def euler(x=0, y=0, z=0):
    """A joint's turn in degrees: about Z, then X, then Y (as the game's Euler angles)."""
    return qmul(quat_axis((0, 1, 0), y), qmul(quat_axis((1, 0, 0), x), quat_axis((0, 0, 1), z)))


def rotate(q, v):
    qv = (v[0], v[1], v[2], 0)
    conj = (-q[0], -q[1], -q[2], q[3])
    r = qmul(qmul(q, qv), conj)
    return r[:3]


# --- Mesh building -----------------------------------------------------------------------------

CELLS = 4  # the texture is CELLS x CELLS cells


class Mesh:
    def __init__(self, detail):
        self.detail = detail
        self.positions, self.normals, self.uvs, self.joints, self.weights = [], [], [], [], []
        self.triangles = []

    def weigh(self, point, candidates, rigid):
        if rigid or self.detail == 2 or len(candidates) == 1:
            best = min(candidates, key=lambda n: seg_dist(point, REST[J[n]], TIPS[n]))
            return [J[best], 0, 0, 0], [1.0, 0, 0, 0]
        blend = 0.09
        scored = []
        for n in candidates:
            d = seg_dist(point, REST[J[n]], TIPS[n])
            scored.append((max(0.0, 1 - d / blend) ** 2, n))
        scored.sort(reverse=True)
        scored = [s for s in scored if s[0] > 0.02][:4] or [(1.0, min(
            candidates, key=lambda n: seg_dist(point, REST[J[n]], TIPS[n])))]
        total = sum(s[0] for s in scored)
        joints = [J[n] for _, n in scored] + [0] * (4 - len(scored))
        weights = [round(w / total, 4) for w, _ in scored] + [0.0] * (4 - len(scored))
        weights[0] = round(1 - sum(weights[1:]), 4)
        return joints, weights

    def loft(self, rings, segments, cell, candidates, rigid=False, caps=True, jag=0.0, rng=None):
        """A closed tube through `rings` (centre, axis direction, rx, rz): each ring an
        ellipse across its axis. The skin follows the candidates' bones nearest each ring's
        centre (or the nearest alone when `rigid`)."""
        first = len(self.positions)
        cu, cv = cell % CELLS, cell // CELLS
        centres = []
        for r_i, (c, d, rx, rz) in enumerate(rings):
            d = norm(d)
            ref = (0, 0, 1) if abs(d[2]) < 0.9 else (1, 0, 0)
            u = norm(cross(ref, d))
            v = cross(d, u)
            joints, weights = self.weigh(c, candidates, rigid)
            fv = r_i / (len(rings) - 1)
            for s in range(segments + 1):
                a = 2 * math.pi * s / segments
                drop = 0.0
                if jag and r_i == 0 and rng is not None and s < segments:
                    drop = rng.uniform(0, jag)
                p = add(c, add(mul(u, rx * math.cos(a)), mul(v, rz * math.sin(a))))
                p = add(p, mul(d, -drop))
                self.positions.append(p)
                self.normals.append((0, 0, 0))
                self.uvs.append(((cu + 0.02 + 0.96 * s / segments) / CELLS, (cv + 0.02 + 0.96 * fv) / CELLS))
                self.joints.append(joints)
                self.weights.append(weights)
                centres.append(c)
            if jag and r_i == 0:
                # The seam's last vertex repeats the first.
                self.positions[-1] = self.positions[-1 - segments]
        row = segments + 1
        for r_i in range(len(rings) - 1):
            for s in range(segments):
                a = first + r_i * row + s
                b, c2, d2 = a + 1, a + row, a + row + 1
                for t in ((a, b, d2), (a, d2, c2)):
                    centroid = mul(add(add(*(self.positions[i] for i in t[:2])), self.positions[t[2]]), 1 / 3)
                    self.tri_out(*t, sub(centroid, centres[a - first]))
        if caps:
            for r_i, sign in ((0, -1), (len(rings) - 1, 1)):
                c, d, rx, rz = rings[r_i]
                pole = len(self.positions)
                self.positions.append(add(c, mul(norm(d), sign * 0.004)))
                self.normals.append((0, 0, 0))
                self.uvs.append(((cu + 0.5) / CELLS, (cv + (0.02 if sign < 0 else 0.98)) / CELLS))
                j, w = self.weigh(c, candidates, rigid)
                self.joints.append(j)
                self.weights.append(w)
                for s in range(segments):
                    a = first + r_i * row + s
                    self.tri_out(pole, a, a + 1, mul(norm(d), sign))
        self.smooth(first)

    def tri_out(self, a, b, c, outward):
        n = cross(sub(self.positions[b], self.positions[a]), sub(self.positions[c], self.positions[a]))
        self.triangles.append([a, b, c] if dot(n, outward) >= 0 else [a, c, b])

    def smooth(self, first):
        """Gives the part's vertices the mean of their faces' normals (seams included: a
        ring's last vertex shares the first one's place)."""
        acc = {}
        for t in self.triangles:
            if t[0] < first:
                continue
            a, b, c = (self.positions[i] for i in t)
            n = cross(sub(b, a), sub(c, a))
            for i in t:
                key = tuple(round(x, 5) for x in self.positions[i])
                acc[key] = add(acc.get(key, (0, 0, 0)), n)
        for i in range(first, len(self.positions)):
            key = tuple(round(x, 5) for x in self.positions[i])
            if key in acc:
                self.normals[i] = norm(acc[key])

    def box(self, centre, size, cell, joint, frame=None):
        """A box (flat faces) rigid to one joint; `frame` maps its local axes into the rest pose."""
        hx, hy, hz = (s / 2 for s in size)
        cu, cv = cell % CELLS, cell // CELLS
        faces = [((1, 0, 0), (0, 1, 0), (0, 0, 1)), ((-1, 0, 0), (0, 1, 0), (0, 0, -1)),
                 ((0, 1, 0), (0, 0, 1), (1, 0, 0)), ((0, -1, 0), (0, 0, -1), (1, 0, 0)),
                 ((0, 0, 1), (0, 1, 0), (-1, 0, 0)), ((0, 0, -1), (0, 1, 0), (1, 0, 0))]
        for n, a, b in faces:
            base = len(self.positions)
            for su, sv in ((-1, -1), (1, -1), (1, 1), (-1, 1)):
                local = tuple(n[k] * (hx, hy, hz)[k] + a[k] * sv * (hx, hy, hz)[k] + b[k] * su * (hx, hy, hz)[k]
                              for k in range(3))
                p = add(centre, local)
                nn = n
                if frame:
                    p, nn = frame(p), frame(n, True)
                self.positions.append(p)
                self.normals.append(nn)
                self.uvs.append(((cu + 0.1 + 0.8 * (su + 1) / 2) / CELLS, (cv + 0.1 + 0.8 * (sv + 1) / 2) / CELLS))
                self.joints.append([J[joint], 0, 0, 0])
                self.weights.append([1.0, 0, 0, 0])
            nn = self.normals[base]
            for t in ((base, base + 1, base + 2), (base, base + 2, base + 3)):
                self.tri_out(*t, nn)

    def ellipsoid(self, centre, radii, cell, candidates, detail_rings, segments, rigid=True, up=(0, 1, 0),
                  squash_top=1.0, dome=False):
        """An ellipsoid, or only its upper half (`dome`: a helmet's shell, open below)."""
        rings = []
        for i in range(detail_rings + 1):
            t = i / detail_rings
            ang = math.pi * (t / 2 if dome else t - 0.5)
            y = math.sin(ang) * radii[1] * (squash_top if ang > 0 else 1)
            k = max(math.cos(ang), 0.08)
            rings.append((add(centre, mul(norm(up), y)), up, radii[0] * k, radii[2] * k))
        if dome:  # a rim that flares a little
            c, d, rx, rz = rings[0]
            rings.insert(0, (add(c, (0, -0.012, 0)), d, rx * 1.06, rz * 1.06))
        self.loft(rings, segments, cell, candidates, rigid=rigid, caps=not dome)

    def data(self):
        return {"positions": [tuple(round(x, 5) for x in p) for p in self.positions],
                "normals": [tuple(round(x, 4) for x in n) for n in self.normals],
                "uvs": [tuple(round(x, 5) for x in uv) for uv in self.uvs],
                "joints": self.joints, "weights": self.weights, "triangles": self.triangles}


# --- Bodies ------------------------------------------------------------------------------------

# Texture cells.
SKIN, TOP, LEGS, BOOTS, GEAR, GEAR2, GUN, FACE, SLEEVE, HAIR = range(10)

ROLES = {
    "walker": {"width": 1.0, "limb": 1.0, "sleeve": SKIN, "gear": ["hem"], "palette": {
        SKIN: (117, 140, 104), TOP: (97, 76, 56), LEGS: (64, 61, 56), BOOTS: (45, 40, 35), GEAR: (77, 56, 41),
        HAIR: (40, 42, 36), FACE: (117, 140, 104)}, "zombie": True},
    "runner": {"width": 0.84, "limb": 0.82, "sleeve": SKIN, "gear": ["band"], "palette": {
        SKIN: (224, 219, 204), TOP: (199, 26, 26), LEGS: (51, 51, 61), BOOTS: (35, 35, 40), GEAR: (150, 20, 20),
        HAIR: (60, 55, 50), FACE: (224, 219, 204)}, "zombie": True},
    "brute": {"width": 1.45, "limb": 1.55, "sleeve": SKIN, "gear": ["plates"], "palette": {
        SKIN: (51, 61, 38), TOP: (51, 61, 38), LEGS: (38, 36, 31), BOOTS: (30, 28, 25), GEAR: (140, 143, 153),
        GEAR2: (110, 112, 120), HAIR: (30, 32, 25), FACE: (89, 77, 71)}, "zombie": True},
    "rifleman": {"width": 1.05, "limb": 1.05, "sleeve": TOP, "gear": ["helmet", "vest", "pack", "rifle"],
                 "palette": {SKIN: (204, 166, 128), TOP: (158, 143, 92), LEGS: (128, 115, 77), BOOTS: (50, 42, 32),
                             GEAR: (82, 92, 56), GEAR2: (102, 97, 64), GUN: (38, 33, 31), HAIR: (60, 45, 30),
                             FACE: (204, 166, 128)}},
    "marksman": {"width": 1.0, "limb": 1.0, "sleeve": TOP, "gear": ["hood", "coat", "longrifle"],
                 "palette": {SKIN: (191, 153, 122), TOP: (31, 31, 38), LEGS: (26, 26, 26), BOOTS: (20, 20, 20),
                             GEAR: (20, 20, 26), GEAR2: (45, 45, 52), GUN: (26, 20, 18), HAIR: (20, 20, 26),
                             FACE: (191, 153, 122)}},
}


def hero(top, gear):
    """The player's characters: soldiers in their own colour over dark trousers."""
    return {"width": 1.05, "limb": 1.05, "sleeve": TOP, "gear": gear, "hero": True,
            "palette": {SKIN: (220, 180, 140), TOP: top, LEGS: (46, 50, 56), BOOTS: (35, 30, 26), GEAR: top,
                        GEAR2: (74, 80, 92), GUN: (50, 54, 62), HAIR: (70, 50, 35), FACE: (220, 180, 140)}}


# The character stand's figures, by their template (Hero_<Name>.json).
HEROES = {"Scout": hero((90, 120, 80), ["helmet", "vest", "rifle"]),
          "Ghost": hero((50, 50, 55), ["hood", "vest", "longrifle"]),
          "Ranger": hero((120, 90, 60), ["helmet", "vest", "pack", "rifle"]),
          "Marksman": hero((60, 70, 110), ["beret", "vest", "longrifle"])}
ROLES.update({"hero_" + name.lower(): r for name, r in HEROES.items()})
DETAIL = {0: (12, 1.0), 1: (7, 0.5), 2: (4, 0.25)}  # around, share of rings


def ring_count(n, detail):
    return max(2, round(n * DETAIL[detail][1]))


def limb(m, a, b, ra, rb, cell, candidates, detail, bulge=0.0):
    segments = DETAIL[detail][0]
    n = ring_count(6, detail)
    d = sub(b, a)
    rings = []
    ext = 0.35 * ra
    for i in range(n + 1):
        t = i / n
        c = add(add(a, mul(norm(d), -ext)), mul(d, t * (1 + 2 * ext / math.dist(a, b))))
        r = ra + (rb - ra) * t
        r *= 1 + bulge * math.sin(math.pi * t)
        r *= 0.55 + 0.45 * math.sin(math.pi * min(1.0, max(0.0, t * 1.25 if t < 0.5 else (1 - t) * 1.25 + 0.375))) \
            if i in (0, n) else 1
        rings.append((c, d, r, r * 0.92))
    m.loft(rings, segments, cell, candidates)


def torso(m, role, detail):
    w = ROLES[role]["width"]
    # height, half width, half depth
    profile = [(0.84, 0.12, 0.09), (0.9, 0.16, 0.115), (0.98, 0.17, 0.12), (1.06, 0.155, 0.11),
               (1.16, 0.16, 0.115), (1.27, 0.185, 0.125), (1.36, 0.2, 0.125), (1.43, 0.19, 0.115),
               (1.48, 0.13, 0.09), (1.51, 0.06, 0.055)]
    if detail:
        profile = profile[::2] + [profile[-1]] if detail == 1 else [profile[0], profile[2], profile[5], profile[7],
                                                                      profile[-1]]
    if role == "brute":  # a hunched, heavy chest
        profile = [(y, rx * (1.1 if y > 1.2 else 1), rz * (1.25 if y > 1.15 else 1.1)) for y, rx, rz in profile]
    rings = [((0, y, 0.0), (0, 1, 0), rx * w, rz * w) for y, rx, rz in profile]
    m.loft(rings, DETAIL[detail][0] + 2, TOP, ["Hips", "Spine", "Chest", "Neck"])


def body(role, detail):
    r = ROLES[role]
    m = Mesh(detail)
    rng = random.Random(role + str(detail))
    torso(m, role, detail)
    lw = r["limb"]
    seg = DETAIL[detail][0]
    head = (0, HEAD_CENTRE, 0.01)
    if detail < 2:
        m.loft([((0, 1.45, 0), (0, 1, 0), 0.06 * lw ** 0.5, 0.06 * lw ** 0.5),
                ((0, 1.56, 0.005), (0, 1, 0), 0.055 * lw ** 0.5, 0.055 * lw ** 0.5)], max(4, seg - 2), SKIN,
               ["Neck", "Head"], caps=False)
    m.ellipsoid(head, (0.115, 0.13, 0.125), FACE, ["Head"], ring_count(8, detail), seg + (1 if detail == 2 else 0))
    for side, x in (("L", -1), ("R", 1)):
        sh, el, wr = REST[J["Upper Arm " + side]], REST[J["Lower Arm " + side]], REST[J["Hand " + side]]
        if detail < 2:
            m.ellipsoid(add(sh, (x * -0.01, -0.02, 0)), (0.07 * lw, 0.075 * lw, 0.07 * lw), r["sleeve"],
                        ["Shoulder " + side, "Upper Arm " + side], 3 if detail else 5, seg, rigid=False)
        limb(m, sh, el, 0.056 * lw, 0.046 * lw, r["sleeve"], ["Upper Arm " + side, "Lower Arm " + side], detail,
             bulge=0.08)
        limb(m, el, wr, 0.046 * lw, 0.034 * lw, SKIN if r["sleeve"] == SKIN else SLEEVE,
             ["Upper Arm " + side, "Lower Arm " + side], detail, bulge=0.1)
        if detail < 2:
            m.ellipsoid(add(wr, (0, -0.07, 0.0)), (0.038 * lw, 0.075 * lw, 0.05 * lw), SKIN, ["Hand " + side],
                        3 if detail else 4, max(4, seg - 4))
        hip, knee, ankle = REST[J["Upper Leg " + side]], REST[J["Lower Leg " + side]], REST[J["Foot " + side]]
        limb(m, add(hip, (0, 0.06, 0)), knee, 0.088 * lw, 0.062 * lw, LEGS, ["Hips", "Upper Leg " + side,
                                                                           "Lower Leg " + side], detail, bulge=0.08)
        limb(m, knee, add(ankle, (0, -0.06 if detail == 2 else 0.02, 0.0)), 0.062 * lw, 0.043 * lw, LEGS,
             ["Upper Leg " + side, "Lower Leg " + side], detail, bulge=0.12)
        if detail < 2:
            m.ellipsoid((ankle[0], 0.055, 0.055), (0.055 * lw, 0.055, 0.125 * lw), BOOTS, ["Foot " + side],
                        2 if detail else 4, max(4, seg - 4), squash_top=0.8)
    gear(m, role, detail, rng)
    return m


def hold_frame(hand):
    """Maps a held thing's own axes (grip at the origin, +Z along the barrel) into the rest
    pose of the hand: the hold clips turn the right arm a quarter turn forward."""
    q = quat_axis((1, 0, 0), 90)

    def f(p, direction=False):
        v = rotate(q, p)
        return v if direction else add(hand, v)
    return f


def rifle(m, long, detail):
    hand = add(REST[J["Hand R"]], (0, -0.07, 0))
    f = hold_frame(hand)
    length = 1.15 if long else 0.85
    m.box((0, 0.02, length * 0.28), (0.05, 0.09, length * 0.55), GUN, "Hand R", f)           # body
    m.box((0, 0.0, -0.12), (0.045, 0.12, 0.3), GUN, "Hand R", f)                             # stock
    if detail < 2:
        m.box((0, 0.03, length * 0.55 + 0.1), (0.025, 0.025, length * 0.45), GUN, "Hand R", f)  # barrel
        m.box((0, -0.06, 0.06), (0.03, 0.1, 0.05), GUN, "Hand R", f)                        # grip
    if long and detail < 2:
        m.box((0, 0.1, length * 0.25), (0.05, 0.05, 0.3), GEAR2, "Hand R", f)                 # scope
    elif detail < 2:
        m.box((0, -0.09, length * 0.3), (0.035, 0.14, 0.06), GUN, "Hand R", f)              # magazine


def gear(m, role, detail, rng):
    seg = DETAIL[detail][0]
    g = ROLES[role]["gear"]
    w = ROLES[role]["width"]
    if "hem" in g:  # a torn shirt hanging past the belt
        rings = [((0, 0.82, 0), (0, 1, 0), 0.175, 0.13), ((0, 0.98, 0), (0, 1, 0), 0.178, 0.128)]
        m.loft(rings, seg + 2, TOP, ["Hips"], rigid=True, caps=False, jag=0.12, rng=rng)
    if "band" in g and detail < 2:
        m.loft([((0, 1.66, 0.01), (0, 1, 0), 0.12, 0.13), ((0, 1.71, 0.01), (0, 1, 0), 0.115, 0.125)], seg, GEAR,
               ["Head"], rigid=True, caps=False)
    if "plates" in g:
        m.ellipsoid((0, 1.33, 0.17), (0.24, 0.17, 0.06), GEAR, ["Chest"], 3 if detail else 4, seg)
        for side, x in (("L", -1), ("R", 1)):
            m.ellipsoid((x * 0.26, 1.48, 0), (0.13, 0.08, 0.13), GEAR2, ["Upper Arm " + side], 3 if detail else 4,
                        seg, squash_top=0.7)
    if "helmet" in g:
        m.ellipsoid((0, 1.685, -0.01), (0.14, 0.105, 0.15), GEAR, ["Head"], 3 if detail else 5, seg, dome=True)
    if "vest" in g:
        rings = [((0, y, 0.0), (0, 1, 0), rx * w, rz * w) for y, rx, rz in
                 [(1.02, 0.175, 0.135), (1.2, 0.18, 0.14), (1.4, 0.2, 0.14)]]
        m.loft(rings, seg + 2, GEAR2, ["Spine", "Chest"], caps=False)
    if "pack" in g and detail < 2:
        m.box((0, 1.25, -0.19), (0.28, 0.32, 0.12), GEAR, "Chest")
    if "beret" in g:
        m.ellipsoid((0.02, 1.735, -0.005), (0.135, 0.045, 0.14), GEAR, ["Head"], 3 if detail else 5, seg)
    if "hood" in g:
        m.ellipsoid((0, 1.655, -0.035), (0.14, 0.155, 0.15), GEAR, ["Head"], 3 if detail else 6, seg)
    if "coat" in g:  # the long coat's skirt to the knees
        rings = [((0, 0.5, -0.01), (0, 1, 0), 0.22, 0.17), ((0, 0.75, 0), (0, 1, 0), 0.2, 0.15),
                 ((0, 0.98, 0), (0, 1, 0), 0.18, 0.13)]
        m.loft(rings[::2] if detail == 2 else rings, seg + 2, TOP, ["Hips"], rigid=True, caps=False)
    if "rifle" in g:
        rifle(m, False, detail)
    if "longrifle" in g:
        rifle(m, True, detail)


# --- Clips -------------------------------------------------------------------------------------

# name: (length in seconds, loops, layer). The enemy templates list the same.
CLIPS = {
    "idle": (2.0, True, 0), "walk": (1.2, True, 0), "run": (0.7, True, 0), "climb": (1.0, True, 0),
    "aim": (1.0, True, 0), "shoot": (0.5, False, 0), "melee": (0.6, False, 0),
    "hit": (0.35, False, 1), "hit_head": (0.4, False, 1), "hit_legs": (0.4, False, 1),
    "death_back": (0.9, False, 0), "death_front": (0.9, False, 0), "death_left": (0.9, False, 0),
    "death_right": (0.9, False, 0),
}


def hold(arms_up=70):
    """The arms holding a rifle to the shoulder (arms_up: how far the right arm is raised)."""
    return {"Upper Arm R": euler(-arms_up, -10), "Lower Arm R": euler(-(90 - arms_up)),
            "Upper Arm L": euler(-55, 35), "Lower Arm L": euler(-45, 10), "Chest": euler(0, 12)}


def loop_keys(poses, length):
    """Evenly spaced poses over a looping clip (the first repeated at the end)."""
    n = len(poses)
    joints = sorted({j for p in poses for j in p})
    out = {}
    for j in joints:
        out[J[j]] = [(round(length * i / n, 4), poses[i % n].get(j, (0, 0, 0, 1))) for i in range(n + 1)]
    return out


def once_keys(poses, length, times=None):
    n = len(poses)
    times = times or [length * i / (n - 1) for i in range(n)]
    joints = sorted({j for p in poses for j in p})
    return {J[j]: [(round(times[i], 4), poses[i].get(j, (0, 0, 0, 1))) for i in range(n)] for j in joints}


def merged(*dicts):
    out = {}
    for d in dicts:
        out.update(d)
    return out


def stride(legs, knee, arms, lean, armed, zombie):
    """A step cycle of four keys: contact, pass, contact, pass."""
    base = hold(35) if armed else ({"Upper Arm L": euler(-75, 8), "Upper Arm R": euler(-70, -8),
                                     "Lower Arm L": euler(-10), "Lower Arm R": euler(-15)} if zombie == "reach"
                                    else {})
    keys = []
    for k in range(4):
        s = [1, 0, -1, 0][k]
        p = dict(base)
        p["Upper Leg L"] = euler(-legs * s)
        p["Upper Leg R"] = euler(legs * s)
        p["Lower Leg L"] = euler(knee * (1.0 if k == 3 else 0.25))
        p["Lower Leg R"] = euler(knee * (1.0 if k == 1 else 0.25))
        p["Spine"] = euler(lean, 4 * s)
        p["Hips"] = euler(0, -5 * s)
        if not armed and zombie != "reach":
            p["Upper Arm L"] = euler(arms * s, 0, -4)
            p["Upper Arm R"] = euler(-arms * s, 0, 4)
            p["Lower Arm L"] = euler(-arms * 0.8)
            p["Lower Arm R"] = euler(-arms * 0.8)
        keys.append(p)
    return keys


def clips(role):
    r = ROLES[role]
    armed = not r.get("zombie")
    zombie = "reach" if role == "walker" else ("swing" if r.get("zombie") else None)
    lean = {"walker": 14, "runner": 18, "brute": 10}.get(role, 4)
    out = {}
    rest = hold(35) if armed else {}
    idle_a = merged(rest, {"Spine": euler(lean * 0.6), "Head": euler(-3)})
    idle_b = merged(rest, {"Spine": euler(lean * 0.6 + 3), "Head": euler(2, 4)})
    if zombie == "reach":
        idle_a.update({"Upper Arm L": euler(-40, 10), "Upper Arm R": euler(-30, -10), "Head": euler(10, 0, 12)})
        idle_b.update({"Upper Arm L": euler(-45, 10), "Upper Arm R": euler(-36, -10), "Head": euler(14, 0, 8)})
    out["idle"] = loop_keys([idle_a, idle_b], CLIPS["idle"][0])
    out["walk"] = loop_keys(stride(24, 30, 14, lean, armed, zombie), CLIPS["walk"][0])
    out["run"] = loop_keys(stride(40, 70, 40, lean + 10, armed, zombie), CLIPS["run"][0])
    climb = stride(30, 60, 20, lean + 12, armed, zombie)
    for p in climb:
        for side in "LR":
            q = p["Upper Leg " + side]
            p["Upper Leg " + side] = qmul(euler(-25), q)
    out["climb"] = loop_keys(climb, CLIPS["climb"][0])
    aim = hold(55) if armed else {"Upper Arm L": euler(-60), "Upper Arm R": euler(-60)}
    aim = merged(aim, {"Spine": euler(2)})
    out["aim"] = loop_keys([aim, merged(aim, {"Spine": euler(3)})], CLIPS["aim"][0])
    strike = [{"Upper Arm L": euler(-60), "Upper Arm R": euler(-60), "Spine": euler(lean)},
              {"Upper Arm L": euler(-160, 10), "Upper Arm R": euler(-165, -10), "Spine": euler(lean - 15),
               "Lower Arm L": euler(-30), "Lower Arm R": euler(-30)},
              {"Upper Arm L": euler(-40, 20), "Upper Arm R": euler(-35, -20), "Spine": euler(lean + 25)},
              {"Upper Arm L": euler(-60), "Upper Arm R": euler(-60), "Spine": euler(lean)}]
    out["melee"] = once_keys(strike, CLIPS["melee"][0])
    if armed:
        kick = merged(aim, {"Upper Arm R": euler(-80, -10), "Chest": euler(-6, 12), "Head": euler(-4)})
        out["shoot"] = once_keys([aim, kick, aim], CLIPS["shoot"][0], [0, 0.06, 0.5])
    else:
        out["shoot"] = once_keys(strike, CLIPS["shoot"][0])
    out["hit"] = once_keys([{}, {"Spine": euler(-18), "Chest": euler(-8), "Head": euler(-10)}, {}],
                           CLIPS["hit"][0], [0, 0.08, 0.35])
    out["hit_head"] = once_keys([{}, {"Neck": euler(-30, 0, 10), "Head": euler(-25), "Chest": euler(-6)}, {}],
                                CLIPS["hit_head"][0], [0, 0.06, 0.4])
    out["hit_legs"] = once_keys([{}, {"Upper Leg L": euler(-20), "Lower Leg L": euler(45), "Hips": euler(0, 0, 8),
                                      "Spine": euler(15)}, {}], CLIPS["hit_legs"][0], [0, 0.1, 0.4])
    for name, axis, sign in (("death_back", (1, 0, 0), -1), ("death_front", (1, 0, 0), 1),
                             ("death_left", (0, 0, 1), 1), ("death_right", (0, 0, 1), -1)):
        side = sign if axis[2] else 0
        length = CLIPS[name][0]
        # The game topples the whole body away from the shot; the clip throws the limbs
        # the way that fall pushes them and buckles the knees.
        keys = {}
        limp = {"Upper Leg L": euler(-25 * sign if axis[0] else -15), "Upper Leg R": euler(-10),
                "Lower Leg L": euler(50), "Lower Leg R": euler(30), "Spine": euler(-12 * sign),
                "Upper Arm L": euler(-40 * sign if axis[0] else -30, 0, -50 - 40 * side),
                "Upper Arm R": euler(-20 * sign if axis[0] else -20, 0, 60 - 40 * side),
                "Hips": euler(0, 0, -10 * side),
                "Lower Arm L": euler(-30), "Lower Arm R": euler(-20), "Head": euler(-20 * sign, 20)}
        start = rest if armed else idle_a
        for jn in set(limp) | set(start):
            a = start.get(jn, (0, 0, 0, 1))
            b = limp.get(jn, (0, 0, 0, 1))
            keys[J[jn]] = [(0.0, a), (round(length * 0.35, 4), b), (length, b)]
        out[name] = keys
    return out


def head_at_rest(role):
    """Where the head's centre is in the first key of the idle clip (a hunched zombie holds
    it forward of the rest pose): the head shot's collider goes there."""
    keys = clips(role)["idle"]
    world_rot, world_pos = [], []
    for i, (name, parent, off) in enumerate(JOINTS):
        q = keys[i][0][1] if i in keys else (0, 0, 0, 1)
        if parent < 0:
            world_rot.append(q)
            world_pos.append(off)
            continue
        world_pos.append(add(world_pos[parent], rotate(world_rot[parent], off)))
        world_rot.append(qmul(world_rot[parent], q))
    h = J["Head"]
    centre = sub((0, HEAD_CENTRE, 0.01), REST[h])
    return add(world_pos[h], rotate(world_rot[h], centre))


# --- Textures ----------------------------------------------------------------------------------

TEX = 128
CELL = TEX // CELLS


def noise(x, y, seed):
    n = (x * 374761393 + y * 668265263 + seed * 2147483647) & 0xFFFFFFFF
    n = ((n ^ (n >> 13)) * 1274126177) & 0xFFFFFFFF
    return ((n ^ (n >> 16)) & 0xFFFF) / 65535.0


def texture(role, path):
    r = ROLES[role]
    pal = dict(r["palette"])
    pal.setdefault(GEAR2, pal[GEAR])
    pal.setdefault(GUN, (30, 28, 26))
    pal.setdefault(SLEEVE, pal[TOP])
    c = Canvas(TEX, TEX, (255, 255, 255, 255))
    seed = sum(map(ord, role))
    for cell in range(CELLS * CELLS):
        base = pal.get(cell, pal[TOP])
        cx, cy = cell % CELLS, cell // CELLS
        cloth = cell in (TOP, LEGS, GEAR2, SLEEVE)
        for y in range(CELL):
            for x in range(CELL):
                fv = y / CELL
                grain = noise(x // (1 if cloth else 2), y, seed + cell) - 0.5
                weave = 0.06 * math.sin(x * 1.9) * math.sin(y * 1.7) if cloth else 0
                # Ends of a part (where limbs meet) a little darker: baked occlusion.
                ao = 0.82 + 0.18 * math.sin(math.pi * min(1, max(0, fv)))
                k = ao * (1 + 0.18 * grain + weave)
                px = [max(0, min(255, int(base[i] * k))) for i in range(3)]
                c.px[(TEX - 1 - (cy * CELL + y)) * TEX + cx * CELL + x] = px + [255]
    # Face: eyes and mouth at the front (a quarter of the way round the cell).
    fx, fy = (FACE % CELLS) * CELL, (FACE // CELLS) * CELL
    zombie = r.get("zombie")
    eye = (20, 10, 10, 255) if zombie else (40, 30, 25, 255)
    brow = (int(pal[FACE][0] * 0.6), int(pal[FACE][1] * 0.6), int(pal[FACE][2] * 0.6), 255)
    for ex in (-3, 3):
        x = fx + CELL // 4 + ex
        y = TEX - 1 - (fy + int(CELL * 0.56))
        c.rect(x - 1, y - 1, 2, 2, eye)
        c.rect(x - 2, y - 3, 4, 1, brow)
    my = TEX - 1 - (fy + int(CELL * 0.36))
    c.rect(fx + CELL // 4 - 2, my, 4, 1, (90, 20, 20, 255) if zombie else brow)
    # Hair on the back and top of the head.
    for y in range(int(CELL * 0.62), CELL):
        for x in range(CELL):
            if not (CELL // 4 - 7 < x < CELL // 4 + 7) or y > int(CELL * 0.8):
                h = pal[HAIR]
                k = 0.8 + 0.4 * noise(x, y, seed)
                c.px[(TEX - 1 - (fy + y)) * TEX + fx + x] = [int(h[i] * k) for i in range(3)] + [255]
    if zombie:  # wounds and stains
        rng = random.Random(seed)
        for _ in range(14):
            cell = rng.choice([TOP, LEGS, SKIN])
            x = (cell % CELLS) * CELL + rng.randrange(CELL)
            y = TEX - 1 - ((cell // CELLS) * CELL + rng.randrange(CELL))
            c.circle(x, y, rng.uniform(1, 3), (70, 15, 12, 200))
    c.save(str(path))


def main():
    models = ROOT / "content" / "models" / "characters"
    pictures = ROOT / "content" / "pictures" / "characters"
    models.mkdir(parents=True, exist_ok=True)
    pictures.mkdir(parents=True, exist_ok=True)
    for role in ROLES:
        g = Glb()
        g.add_skeleton(JOINTS)
        for detail, name in enumerate(["Body", "Body LOD1", "Body LOD2"]):
            g.add_mesh(name, body(role, detail).data())
        for name, keys in clips(role).items():
            g.add_clip(name, CLIPS[name][0], keys)
        g.save(models / f"{role}.glb")
        texture(role, pictures / f"{role}.png")
        print("wrote", role)
    for name in HEROES:
        hero_template(name)


def hero_template(name):
    """The stand's figure: the model turning slowly on the stand, in its idle."""
    model = "characters/hero_" + name.lower()
    # Layer 9: what the stand's camera draws.
    root = {"name": "Hero_" + name, "layer": 9, "components": [{"type": "Rotate", "speed": 0.4}], "children": [
        {"name": "Model", "layer": 9, "components": [
            {"type": "Animation", "playOnStart": "idle", "clips": [{"name": "idle", "length": CLIPS["idle"][0]}]},
            {"type": "SkinnedMeshRenderer", "model": model, "material": {"mainTexture": model}}]}]}
    path = ROOT / "content" / "templates" / f"Hero_{name}.json"
    path.write_text(json.dumps({"root": root}, indent=2) + "\n")


if __name__ == "__main__":
    main()
