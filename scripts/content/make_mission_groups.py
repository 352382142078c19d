#!/usr/bin/env python3
"""Writes the mission content: the enemy templates and the mission-group templates.

Enemy templates (content/templates/<Role><tier>.json): five roles (walker, runner, brute,
rifleman, marksman), each in three tiers of health, accuracy and reaction.

Mission groups (content/templates/MissionGroup<n>.json): each group is a place with its
own palette and landmark; each mission is a level object holding its own layout (ground,
the sniper's building with parapet and ramp, other buildings, cover, the landmark), its
navigation-mesh settings (the mesh is baked when the level is shown), its spawn points,
patrol routes and reinforcement spawners. A spot is used only when rays over the level's
boxes show it from the post, and an armed spot only when it sees the post within the
role's shooting range; the game's content test checks the same with the engine.

The campaign's objective and description texts (content/assets/CampaignMaps.json) are
written from what each mission holds. Deterministic: run it again after a change.

    python3 scripts/content/make_mission_groups.py
"""
import json
import math
import random
import re
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import landscape  # noqa: E402

sys.path.insert(0, str(Path(__file__).resolve().parents[1] / "models"))
import make_characters as characters  # noqa: E402

ROOT = Path(__file__).resolve().parents[2]
CONTENT = ROOT / "content"

# --- Enemy roles -------------------------------------------------------------------------

# Tier 1..3 scale health and sharpen aim and reaction. A head shot of the starting rifle
# (240) kills every role but the brute at every tier. Armed roles: `accuracy` is the
# degrees a round strays at most (either way, both axes), which hits a player aiming over
# the parapet at 60 m with about 20 % (tier 1) to 40-45 % (tier 3) of rounds;
# `firstShot` is how long after first seeing him the first shot is readied, and `tell` how
# long the shooting pose (a marksman's glint too) shows before the round leaves: the first
# round comes 3-6 s after he is seen. The gun's fireRate stays under the shot cycle, so
# every tell ends in a shot.
TIERS = 3
ROLES = {
    "Walker": {"label": ("walker", "walkers"), "hunter": True, "hp": [100, 160, 200], "walk": 1.0, "run": 1.8,
               "melee": 1.8, "damage": [10, 12, 13], "fireRate": 1.4, "eye": 1.55, "height": 1.75, "radius": 0.35,
               "sight": 40, "listen": 40},
    "Runner": {"label": ("runner", "runners"), "hunter": True, "hp": [60, 90, 110], "walk": 1.5, "run": 4.5,
               "melee": 1.8, "damage": [6, 7, 7], "fireRate": 1.0, "eye": 1.55, "height": 1.75, "radius": 0.3,
               "sight": 40, "listen": 40},
    "Brute": {"label": ("brute", "brutes"), "hunter": True, "hp": [400, 420, 440], "walk": 0.8, "run": 1.4,
              "melee": 2.2, "damage": [25, 30, 35], "fireRate": 2.0, "eye": 2.05, "height": 2.3, "radius": 0.5,
              "sight": 40, "listen": 40},
    "Rifleman": {"label": ("rifleman", "riflemen"), "hunter": False, "hp": [120, 170, 200], "walk": 1.2, "run": 3.0,
                 "shoot": 60, "damage": [6, 9, 7], "fireRate": 1.0, "burst": 3, "accuracy": [0.64, 0.55, 0.47],
                 "firstShot": [3.4, 2.8, 2.2], "tell": 0.8, "eye": 1.6, "height": 1.8, "radius": 0.35, "sight": 70, "listen": 70},
    "Marksman": {"label": ("marksman", "marksmen"), "hunter": False, "hp": [90, 140, 160], "walk": 1.0, "run": 2.5,
                 "shoot": 120, "damage": [12, 18, 13], "fireRate": 2.4, "burst": 1, "accuracy": [0.61, 0.54, 0.5],
                 "firstShot": [4.0, 3.4, 2.8], "tell": 1.0, "eye": 1.6, "height": 1.8, "radius": 0.35, "sight": 130,
                 "listen": 130},
}
HUNTERS = ["Walker", "Runner", "Brute"]
CHEST = 1.25  # metres above a character's feet: where a body shot aims


def part(name, shape, position, scale, color, rotation=None):
    p = {"name": name, "position": position, "scale": scale,
         "components": [{"type": "MeshRenderer", "shape": shape, "material": {"color": color}}]}
    if rotation:
        p["rotation"] = rotation
    return p


# The characters' models (scripts/models/make_characters.py): one skeleton 1.75 m tall,
# scaled to each role's height; the clips the templates list are the model's.
MODEL_HEIGHT = characters.HEIGHT
HEAD_RADIUS = {"Brute": 0.2}  # the head shot's sphere; 0.17 for the rest


def model_scale(role):
    return round(ROLES[role]["height"] / MODEL_HEIGHT, 4)


def head_centre(role):
    return [round(c * model_scale(role), 3) for c in characters.head_at_rest(role.lower())]


# Distance detail: the ground shadow is left out once the figure is as small on screen as
# it is this many metres away without the scope (the renderer compares a part's bounding
# radius with the view's half height, 60 degrees high).
DETAIL_METRES = {"Shadow": 50}
HALF_VIEW_PER_METRE = math.tan(math.radians(30))
BOUNDING = {"Box": 0.8661, "Sphere": 0.5, "Cylinder": 1.1181}


def with_detail(p):
    """Sets a detail part's cullBelow from its bounds (the name says whether it is one)."""
    metres = DETAIL_METRES.get(p["name"])
    if metres:
        renderer = next(c for c in p["components"] if c["type"] == "MeshRenderer")
        radius = BOUNDING[renderer["shape"]] * max(p["scale"])
        renderer["cullBelow"] = round(radius / (metres * HALF_VIEW_PER_METRE), 4)
    for child in p.get("children", []):
        with_detail(child)
    return p


def clips():
    """The clips the AI and the damage play, as the models hold them: idle, walk, run,
    shoot (a melee strike for hunters), the flinches on layer 1 and the deaths, which keep
    their last pose."""
    out = []
    for name, (length, loops, layer) in characters.CLIPS.items():
        clip = {"name": name, "length": length}
        if not loops:
            clip["wrapMode"] = "ClampForever" if name.startswith("death") else "Once"
        if layer:
            clip["layer"] = layer
        out.append(clip)
    return out


def figure(role):
    """The role's model object: the skinned body and the clips that pose it (a marksman's
    with the glint at his scope)."""
    name = role.lower()
    model = {"name": "Model", "scale": [model_scale(role)] * 3, "components": [
        {"type": "Animation", "playOnStart": "idle", "clips": clips()},
        {"type": "SkinnedMeshRenderer", "model": f"characters/{name}",
         "material": {"mainTexture": f"characters/{name}"}}]}
    if role == "Marksman":
        scale = model_scale(role)
        model["children"] = [glint([round(c / scale, 3) for c in (0.15, 1.42, 0.55)])]
    return model


def glint(at):
    """The flash of a scope's lens before a marksman's shot: hidden until the AI shows it,
    bright and large enough to catch the eye through the player's scope at 100 m."""
    g = part("Glint", "Sphere", at, [0.4, 0.4, 0.4], [1.0, 0.98, 0.85])
    g["active"] = False
    g["components"][0]["castShadows"] = False
    return g


def enemy_template(role, tier):
    r = ROLES[role]
    t = tier - 1
    name = f"{role}{tier}"
    hunter = r["hunter"]
    attack = {"type": "NpcAttack", "damage": r["damage"][t], "fireRate": r["fireRate"]}
    ai = {"type": "AI", "objectWithAnims": {"object": f"{name}/Model"}, "factionNum": 2, "eyeHeight": r["eye"],
          "huntPlayer": hunter, "walkSpeed": r["walk"], "runSpeed": r["run"], "walkAnimSpeed": r["walk"],
          "runAnimSpeed": r["run"] / 3, "attackRange": r["sight"], "listenRange": r["listen"],
          "walkStepTime": 0.6, "runStepTime": 0.35, "footSteps": ["sounds/emptyClick"], "footStepVol": 0.3}
    if hunter:
        attack.update({"range": r["melee"] + 0.8, "burstCount": 1, "accuracy": 0})
        ai.update({"shootRange": r["melee"], "shootAngle": 25, "delayShootTime": 0.4, "shotDuration": 0.2,
                   "randShotDelay": 0.4, "alertSnds": ["sounds/speedTrapSound"],
                   "tauntSnds": ["sounds/panelActiveSound"], "tauntChance": 0.2, "tauntDelay": 6,
                   "tauntVol": 0.5})
    else:
        attack.update({"range": r["shoot"] + 15, "burstCount": r["burst"], "burstInterval": 0.12,
                       "accuracy": r["accuracy"][t]})
        ai.update({"shootRange": r["shoot"], "shootAngle": 4, "delayShootTime": r["tell"],
                   "firstShotDelay": r["firstShot"][t], "randShotDelay": 0.75,
                   "alertSnds": ["sounds/panelActiveSound"], "tauntSnds": ["sounds/checkpointSound"],
                   "tauntChance": 0.3, "tauntDelay": 4})
        if role == "Marksman":
            ai["shotTell"] = {"object": f"{name}/Model/Glint"}
    capsule_h = r["height"] - 0.25
    components = [
        {"type": "CapsuleCollider", "center": [0, capsule_h / 2, 0], "radius": r["radius"], "height": capsule_h},
        {"type": "NavMeshAgent", "speed": r["walk"], "acceleration": 60, "radius": min(r["radius"] + 0.05, 0.5),
         "height": r["height"]},
        {"type": "CharacterDamage", "hitPoints": r["hp"][t], "bodyRemoveDelay": 10},
        attack, ai]
    if not hunter:
        # Each round of a gunman's burst is heard from where it stands, fading with distance:
        # the player hears that, and roughly where, someone is shooting.
        attack["onFire"] = [{"target": {"object": name}, "component": "ShotSound", "handler": "Play"}]
        components.append({"type": "ShotSound", "clip": "sounds/gunShot", "positional": True, "heardWithin": 12})
    return {"root": {"name": name, "tag": "NPC", "layer": 10, "components": components,
        "children": [
            figure(role),
            # A soft dark disc on the ground under the feet: the sun casts no shadows, and
            # without one a figure seems to float over the ground at a distance.
            with_detail({"name": "Shadow", "position": [0, 0.03, 0],
                         "scale": [r["radius"] * 2.6, 0.005, r["radius"] * 2.6],
                         "components": [{"type": "MeshRenderer", "shape": "Cylinder", "castShadows": False,
                                         "material": {"color": [0, 0, 0, 0.4]}}]}),
            # The head a shot must meet sits on the model's head joint.
            {"name": "Head", "tag": "Head", "layer": 10, "position": head_centre(role),
             "components": [{"type": "SphereCollider", "radius": HEAD_RADIUS.get(role, 0.17)}]}]}}


# --- Places --------------------------------------------------------------------------------

PLACES = [
    {"post": "Grain Tower", "landscape": "Farm", "ground": [0.36, 0.42, 0.26], "walls": [[0.62, 0.55, 0.45], [0.55, 0.22, 0.18],
     [0.78, 0.74, 0.66], [0.45, 0.4, 0.33]], "cover": [0.5, 0.38, 0.25], "landmark": "silo", "floor": "grass", "buildings": ["planks", "brick", "plaster"],
     "names": ["Barn", "Farmhouse", "Tractor Shed", "Stable", "Hay Store", "Granary"]},
    {"post": "Chapel Tower", "landscape": "Township", "ground": [0.4, 0.4, 0.38], "walls": [[0.72, 0.7, 0.64], [0.6, 0.5, 0.42],
     [0.52, 0.48, 0.46], [0.68, 0.62, 0.52]], "cover": [0.35, 0.33, 0.32], "landmark": "water tower", "floor": "asphalt", "buildings": ["plaster", "brick"],
     "names": ["Main Street House", "Town Hall", "General Store", "Post Office", "Inn", "Station"]},
    {"post": "Crusher House", "landscape": "Quarry", "ground": [0.55, 0.52, 0.47], "walls": [[0.5, 0.48, 0.45], [0.62, 0.6, 0.56],
     [0.8, 0.72, 0.35], [0.42, 0.4, 0.36]], "cover": [0.66, 0.62, 0.55], "landmark": "conveyor", "floor": "gravel", "buildings": ["concrete", "metal"],
     "names": ["Site Office", "Screen House", "Blast Shelter", "Gravel Bunker", "Workshop", "Weigh House"]},
    {"post": "Harbour Office", "landscape": "Harbour", "ground": [0.32, 0.34, 0.36], "walls": [[0.48, 0.5, 0.52], [0.2, 0.4, 0.65],
     [0.7, 0.25, 0.2], [0.85, 0.62, 0.15]], "cover": [0.2, 0.45, 0.3], "landmark": "crane", "floor": "asphalt", "buildings": ["metal", "brick"],
     "names": ["Warehouse", "Container Stack", "Customs Shed", "Net Loft", "Pump House", "Dock Office"]},
    {"post": "Control Tower", "landscape": "Refinery", "ground": [0.26, 0.27, 0.25], "walls": [[0.55, 0.55, 0.58], [0.7, 0.7, 0.68],
     [0.5, 0.3, 0.2], [0.55, 0.6, 0.5]], "cover": [0.75, 0.75, 0.72], "landmark": "cooling tower", "floor": "asphalt", "buildings": ["metal", "concrete"],
     "names": ["Tank House", "Pipe Shed", "Compressor Hall", "Gate House", "Lab", "Boiler House"]},
]
SECTOR = 35          # degrees either side of the post's heading where enemies stand
PARAPET = 1.0        # height above the roof
PARAPET_T = 0.3      # thickness
POST_BACK = 0.8      # the player stands this far behind the parapet's inner face
PLAYER_MID = 0.9     # the player's position above the roof (capsule centre)
PLAYER_EYE = 0.75 + PLAYER_MID  # the view above the roof
PLAYER_AIM = 0.45 + PLAYER_MID  # where enemies aim and look: a quarter capsule above the centre
PITCH_LIMIT = 85     # the view's pitch range, degrees either way
RAMP_SLOPE = 26      # degrees
RAMP_WIDTH = 2.6
GROUND_X = (-85, 85)
GROUND_Z = (-45, 130)
GROUND_RECT = (GROUND_X[0], GROUND_Z[0], GROUND_X[1], GROUND_Z[1])


# --- Geometry: boxes with a yaw (and a roll for the ramp), and rays against them ---------

class Box:
    def __init__(self, name, center, size, color, yaw=0.0, roll=0.0, shape="Box"):
        self.name, self.center, self.size, self.color = name, center, size, color
        self.yaw, self.roll, self.shape = yaw, roll, shape

    def axes(self):
        """The box's local x, y, z axes in world space (roll about z first, then yaw about y)."""
        cr, sr = math.cos(math.radians(self.roll)), math.sin(math.radians(self.roll))
        cy, sy = math.cos(math.radians(self.yaw)), math.sin(math.radians(self.yaw))
        def yaw_of(v):
            return (v[0] * cy + v[2] * sy, v[1], -v[0] * sy + v[2] * cy)
        return yaw_of((cr, sr, 0)), yaw_of((-sr, cr, 0)), yaw_of((0, 0, 1))

    def hit(self, a, b):
        """Whether the segment a-b passes through the box (grown a little: no grazing lines)."""
        ax = self.axes()
        rel_a = [sum((a[i] - self.center[i]) * e[i] for i in range(3)) for e in ax]
        rel_b = [sum((b[i] - self.center[i]) * e[i] for i in range(3)) for e in ax]
        t0, t1 = 0.0, 1.0
        for k in range(3):
            h = self.size[k] / 2 + 0.1
            d = rel_b[k] - rel_a[k]
            if abs(d) < 1e-9:
                if abs(rel_a[k]) > h:
                    return False
                continue
            lo, hi = (-h - rel_a[k]) / d, (h - rel_a[k]) / d
            if lo > hi:
                lo, hi = hi, lo
            t0, t1 = max(t0, lo), min(t1, hi)
            if t0 > t1:
                return False
        return True

    def footprint_clear(self, x, z, margin):
        """Whether the ground point is farther than `margin` from the box's footprint."""
        dx, dz = x - self.center[0], z - self.center[2]
        cy, sy = math.cos(math.radians(self.yaw)), math.sin(math.radians(self.yaw))
        lx, lz = dx * cy - dz * sy, dx * sy + dz * cy
        return abs(lx) > self.size[0] / 2 + margin or abs(lz) > self.size[2] / 2 + margin

    def json(self, surface=None):
        material = {"color": self.color}
        if surface:
            material.update({"mainTexture": f"surfaces/{surface[0]}", "tiling": surface[1]})
        return {"name": self.name, "position": [round(c, 3) for c in self.center],
                "rotation": [0, round(self.yaw, 2), round(self.roll, 2)],
                "scale": [round(s, 3) for s in self.size], "components": [
                    {"type": "BoxCollider", "static": True},
                    {"type": "MeshRenderer", "shape": self.shape, "material": material}]}


def surface(box, place):
    """The texture a level box wears (scripts/pictures/surfaces.py) and the metres it spans:
    the place's ground, concrete for the post, its parapet and ramp, planks on the cover
    crates, steel on the landmarks, and one of the place's walls on each other building."""
    name = box.name
    if name == "Ground":
        return place["floor"], 4
    if name == place["post"] or name.startswith(("Parapet", "Ramp")):
        return "concrete", 3
    if name == "Cover":
        return "crate", 1.2
    if name in ("Conveyor Tower", "Crane Mast"):
        return "metal", 3
    walls = place["buildings"]
    return walls[sum(map(ord, name)) % len(walls)], 3


def clear(boxes, a, b):
    return not any(box.hit(a, b) for box in boxes)


# --- Layout of one level ---------------------------------------------------------------------

class Layout:
    def __init__(self, place, rng, mission_no):
        self.rng, self.place = rng, place
        self.boxes, self.props = [], []
        self.roofs = []  # (box) other buildings an enemy may stand on
        self.placed = []  # (spot, role) of every place an enemy starts or stands
        self.sector = SECTOR
        w, d = rng.uniform(8, 10), rng.uniform(8, 10)
        self.h = round(rng.uniform(10.5, 13.5), 1)
        self.post_box = Box(place["post"], (0, self.h / 2, 0), (w, self.h, d), place["walls"][0])
        self.boxes.append(self.post_box)
        self.side = 1 if mission_no % 2 == 0 else -1  # the ramp's side
        px = round(rng.uniform(-w / 2 + 2.2, w / 2 - 2.2), 2)
        pz = d / 2 - PARAPET_T - POST_BACK
        self.player = (px, self.h + PLAYER_MID, pz)
        self.eye = (px, self.h + PLAYER_EYE, pz)
        self.aim = (px, self.h + PLAYER_AIM, pz)
        # The ramp arrives near the front corner, so a hunter's last metres are beside the
        # player rather than behind.
        self.ramp_z = d / 2 - PARAPET_T - RAMP_WIDTH / 2 - 0.6
        self.add_parapet(w, d)
        self.add_ramp(w, d)
        self.add_buildings(rng.randint(4, 6))
        self.add_landmark()

    def add_parapet(self, w, d):
        color = [c * 0.85 for c in self.place["walls"][0]]
        y = self.h + PARAPET / 2
        t = PARAPET_T
        self.boxes.append(Box("Parapet Front", (0, y, d / 2 - t / 2), (w, PARAPET, t), color))
        self.boxes.append(Box("Parapet Back", (0, y, -d / 2 + t / 2), (w, PARAPET, t), color))
        self.boxes.append(Box("Parapet Left" if self.side > 0 else "Parapet Right",
                              (-self.side * (w / 2 - t / 2), y, 0), (t, PARAPET, d - 2 * t), color))
        # The ramp side keeps a gap where the ramp arrives.
        gap = RAMP_WIDTH + 0.4
        x = self.side * (w / 2 - t / 2)
        back_end, front_end = -d / 2 + t, d / 2 - t
        gap_back, gap_front = self.ramp_z - gap / 2, self.ramp_z + gap / 2
        for label, a, b in (("Back", back_end, gap_back), ("Front", gap_front, front_end)):
            if b - a > 0.05:
                self.boxes.append(Box(f"Parapet Ramp Side {label}", (x, y, (a + b) / 2), (t, PARAPET, b - a), color))

    def add_ramp(self, w, d):
        slope = math.radians(RAMP_SLOPE)
        run = self.h / math.tan(slope)
        thick = 0.4
        extra = 0.8  # the foot runs into the ground
        length = self.h / math.sin(slope) + extra
        mid_along = length / 2  # from the roof edge down, past the ground line by `extra`
        # Along the ramp from the roof edge outward and down.
        ux, uy = self.side * math.cos(slope), -math.sin(slope)
        nx, ny = self.side * math.sin(slope), math.cos(slope)  # up normal
        top = (self.side * w / 2, self.h)
        cx = top[0] + ux * mid_along - nx * thick / 2
        cy = top[1] + uy * mid_along - ny * thick / 2
        roll = -RAMP_SLOPE * self.side
        self.boxes.append(Box("Ramp", (cx, cy, self.ramp_z), (length, thick, RAMP_WIDTH), [0.42, 0.4, 0.38],
                              roll=roll))
        # A stepped base fills the space under the ramp: nothing walks beneath it.
        steps = 8
        for i in range(steps):
            near, far = run * i / steps, run * (i + 1) / steps  # from the building outward
            top = self.h * (1 - far / run) - 0.3
            if top < 0.3:
                continue
            self.boxes.append(Box(f"Ramp Base {i + 1}", (self.side * (w / 2 + (near + far) / 2), top / 2, self.ramp_z),
                                  (far - near + 0.02, top, RAMP_WIDTH - 0.1), [0.34, 0.32, 0.3]))
        self.ramp_foot = (self.side * (w / 2 + run), 0)
        # Keep the ramp's foot and the way round to it open.
        self.keep_open = [Box("", (self.side * (w / 2 + run / 2 + 4), 1, self.ramp_z), (run + 14, 2, 12), None)]

    def free(self, x, z, margin, boxes=None):
        if not (GROUND_X[0] + 4 < x < GROUND_X[1] - 4 and GROUND_Z[0] + 4 < z < GROUND_Z[1] - 4):
            return False
        return all(b.footprint_clear(x, z, margin) for b in (boxes if boxes is not None else self.boxes))

    def add_buildings(self, count):
        rng, names = self.rng, list(self.place["names"])
        rng.shuffle(names)
        made = 0
        for _ in range(400):
            if made == count:
                break
            sx, sz, sh = rng.uniform(6, 16), rng.uniform(6, 13), rng.uniform(3.5, 9)
            ang = math.radians(rng.uniform(-60, 60))
            dist = rng.uniform(24, 105)
            x, z = math.sin(ang) * dist, self.aim[2] + math.cos(ang) * dist
            yaw = rng.choice([0, 0, 15, -20, 30])
            b = Box(names[made], (x, sh / 2, z), (sx, sh, sz), rng.choice(self.place["walls"][1:]), yaw=yaw)
            if not all(o.footprint_clear(x, z, max(sx, sz) / 2 + 5) for o in self.boxes + self.keep_open):
                continue
            self.boxes.append(b)
            if sh >= 4 and min(sx, sz) >= 6:
                self.roofs.append(b)
            made += 1

    def add_landmark(self):
        rng, kind = self.rng, self.place["landmark"]
        for _ in range(200):
            side = rng.choice([-1, 1])
            x, z = side * rng.uniform(45, 70), rng.uniform(75, 115)
            if self.free(x, z, 8):
                break
        c = [0.78, 0.78, 0.8]
        if kind == "silo":
            self.boxes.append(Box("Silo", (x, 9, z), (6, 18, 6), c, shape="Cylinder_"))
            self.props += [part("Silo Body", "Cylinder", [x, 9, z], [6, 9, 6], c),
                           part("Silo Dome", "Sphere", [x, 18, z], [6, 3, 6], [0.6, 0.2, 0.15])]
        elif kind == "water tower":
            self.boxes.append(Box("Water Tower Tank", (x, 15, z), (6, 5, 6), c, shape="Cylinder_"))
            self.props.append(part("Water Tower Tank", "Cylinder", [x, 15, z], [6, 2.5, 6], [0.45, 0.5, 0.55]))
            for i, (lx, lz) in enumerate([(-2, -2), (2, -2), (-2, 2), (2, 2)]):
                self.props.append(part(f"Water Tower Leg {i + 1}", "Box", [x + lx, 6.25, z + lz], [0.3, 12.5, 0.3],
                                       [0.3, 0.3, 0.32]))
        elif kind == "conveyor":
            self.boxes.append(Box("Conveyor Tower", (x, 8, z), (4, 16, 4), [0.35, 0.33, 0.3]))
            self.props.append(part("Conveyor Belt", "Box", [x - side * 10, 11, z - 4], [22, 1, 2], [0.2, 0.2, 0.2],
                                   [0, side * 20, side * 25]))
        elif kind == "crane":
            self.boxes.append(Box("Crane Mast", (x, 12, z), (3, 24, 3), [0.85, 0.62, 0.15]))
            self.props.append(part("Crane Jib", "Box", [x - side * 9, 24.5, z], [24, 1.2, 1.2], [0.85, 0.62, 0.15]))
            self.props.append(part("Crane Hook", "Box", [x - side * 18, 19, z], [0.2, 10, 0.2], [0.2, 0.2, 0.2]))
        else:  # cooling tower
            self.boxes.append(Box("Cooling Tower", (x, 10, z), (14, 20, 14), c, shape="Cylinder_"))
            self.props.append(part("Cooling Tower", "Cylinder", [x, 10, z], [14, 10, 14], [0.7, 0.7, 0.68]))
            self.props.append(part("Steam", "Sphere", [x, 22, z], [12, 5, 12], [0.9, 0.9, 0.92]))

    # --- Spots ---

    def sees(self, spot, head, boxes=None):
        """The post's eye reaches the character's head or chest over the level's boxes."""
        boxes = self.boxes if boxes is None else boxes
        x, y, z = spot
        return clear(boxes, self.eye, (x, y + head, z)) or clear(boxes, self.eye, (x, y + CHEST, z))

    def pitch_ok(self, spot):
        x, y, z = spot
        d = math.hypot(x - self.eye[0], z - self.eye[2])
        return math.degrees(math.atan2(self.eye[1] - y - CHEST, d)) < PITCH_LIMIT - 2

    def armed_ok(self, spot, role, boxes=None):
        r = ROLES[role]
        x, y, z = spot
        eye = (x, y + r["eye"], z)
        boxes = self.boxes if boxes is None else boxes
        feet_to_player = math.dist((x, y, z), self.player)
        return (math.dist(eye, self.aim) < r["shoot"] - 3 and feet_to_player < r["shoot"] - 3
                and clear(boxes, eye, self.aim))

    def spot_ok(self, spot, role, taken):
        if any(math.hypot(spot[0] - t[0], spot[2] - t[2]) < 2.2 for t in taken):
            return False
        head = ROLES[role]["height"] - 0.12
        if not (self.pitch_ok(spot) and self.sees(spot, head)):
            return False
        return ROLES[role]["hunter"] or self.armed_ok(spot, role)

    def leg_ok(self, a, b, role):
        """A patrol leg: straight over open ground, seen from the post and seeing it all along."""
        steps = max(1, int(math.dist(a, b) / 2))
        for i in range(1, steps):
            t = i / steps
            p = tuple(a[k] + (b[k] - a[k]) * t for k in range(3))
            if not (self.free(p[0], p[2], 0.8) and self.spot_ok(p, role, [])):
                return False
        return True

    def ground_spot(self, role, heading, rings, taken):
        lo, hi = rings
        rng = self.rng
        for _ in range(4000):
            ang = math.radians(heading + rng.uniform(-self.sector, self.sector))
            dist = rng.uniform(lo, hi)
            x, z = self.aim[0] + math.sin(ang) * dist, self.aim[2] + math.cos(ang) * dist
            if not self.free(x, z, 1.6, self.boxes + ([] if ROLES[role]["hunter"] else self.keep_open)):
                continue
            spot = (round(x, 2), 0.0, round(z, 2))
            if self.spot_ok(spot, role, taken):
                return spot
        return None

    def roof_spot(self, role, heading, taken, min_dist=0):
        rng = self.rng
        roofs = [b for b in self.roofs]
        rng.shuffle(roofs)
        for b in roofs:
            for _ in range(60):
                ax = b.axes()
                u, v = rng.uniform(-0.3, 0.3) * b.size[0], rng.uniform(-0.3, 0.3) * b.size[2]
                x = b.center[0] + ax[0][0] * u + ax[2][0] * v
                z = b.center[2] + ax[0][2] * u + ax[2][2] * v
                ang = math.degrees(math.atan2(x - self.aim[0], z - self.aim[2]))
                if abs(ang - heading) > self.sector or math.hypot(x - self.aim[0], z - self.aim[2]) < min_dist:
                    continue
                spot = (round(x, 2), round(b.size[1], 2), round(z, 2))
                if self.spot_ok(spot, role, taken):
                    return spot
        return None

    def cover_for(self, spot, role):
        """A low crate between an armed ground spot and the post, when it keeps both views."""
        x, _, z = spot
        dx, dz = self.aim[0] - x, self.aim[2] - z
        n = math.hypot(dx, dz)
        cx, cz = x + dx / n * 1.5, z + dz / n * 1.5
        yaw = math.degrees(math.atan2(dx, dz))
        crate = Box("Cover", (round(cx, 2), 0.55, round(cz, 2)), (1.8, 1.1, 0.6), self.place["cover"], yaw=yaw)
        boxes = self.boxes + [crate]
        # The crate must keep every place already used in view, this one included.
        if all(self.sees(s, ROLES[r]["height"] - 0.12, boxes) and (ROLES[r]["hunter"] or self.armed_ok(s, r, boxes))
               for s, r in self.placed + [(spot, role)]):
            self.boxes.append(crate)


# --- Missions ------------------------------------------------------------------------------

def mission_mix(n, target):
    """Waves of roles for campaign mission n (0..24) with `target` enemies in all."""
    g, k = divmod(n, 5)
    waves = 1 if target < 4 else 2 if g < 2 else 3
    armed = 0 if g == 0 else min(target // 3, 1 + k // 2 + (g - 1))
    marksmen = 0 if g < 2 else min(armed // 2, 1 + (g - 2) + k // 3)
    riflemen = armed - marksmen
    brutes = 0 if g < 3 else 1 + (k >= 3) + (g == 4)
    runners = 0 if g < 2 else 1 + k // 2 + (g - 2)
    if g == 1 and k >= 3:
        runners = 1
    walkers = target - armed - brutes - runners
    while walkers < 2:  # every wave one needs hunters; keep at least two walkers
        if runners > 0:
            runners -= 1
        elif brutes > 0:
            brutes -= 1
        else:
            riflemen -= 1
        walkers += 1
    pool = ["Rifleman"] * riflemen + ["Marksman"] * marksmen + ["Runner"] * runners + ["Brute"] * brutes
    sizes = [target // waves + (1 if i >= waves - target % waves else 0) for i in range(waves)]
    mix = [[] for _ in sizes]
    # Wave one opens with walkers (two at least); the others go round the waves from the
    # last, so later waves carry the heavier roles.
    mix[0] += ["Walker", "Walker"]
    walkers -= 2
    rest = pool + ["Walker"] * walkers
    order = sorted(range(waves), key=lambda i: -i)
    w = 0
    for role in rest:
        for _ in range(waves):
            i = order[w % waves]
            w += 1
            if len(mix[i]) < sizes[i]:
                mix[i].append(role)
                break
    return mix


# Enemies placed in the waves of each campaign mission, in campaign order; spawners'
# reinforcements come on top.
PLACED = [3, 4, 5, 6, 7, 5, 6, 7, 8, 9, 7, 8, 9, 10, 11, 7, 8, 9, 10, 11, 9, 10, 11, 12, 13]


def spawner_count(n):
    """Reinforcements a spawner adds to the last wave of campaign mission n."""
    g, k = divmod(n, 5)
    return 0 if g < 2 or (g == 2 and k < 2) else 2 + (g - 2) + k // 3


def tier_of(n):
    return 1 + (n >= 10) + (n >= 20)


def count_text(counts):
    parts = [f"{c} {ROLES[r]['label'][0 if c == 1 else 1]}" for r, c in counts.items() if c]
    return parts[0] if len(parts) == 1 else ", ".join(parts[:-1]) + " and " + parts[-1]


def texts(mission, group_name, mix, reinforcements, place):
    counts = {r: 0 for r in ROLES}
    for wave in mix:
        for role in wave:
            counts[role] += 1
    hunters = {r: c for r, c in counts.items() if ROLES[r]["hunter"]}
    armed = {r: c for r, c in counts.items() if not ROLES[r]["hunter"]}
    waves = len(mix)
    wave_word = "one wave" if waves == 1 else f"{waves} waves"
    climb = "climbs" if sum(hunters.values()) == 1 else "climb"
    objective = f"Hold the {place['post'].lower()}: {count_text(hunters)} {climb} for your roof"
    if any(armed.values()):
        fire = "fires" if sum(armed.values()) == 1 else "fire"
        objective += f", {count_text(armed)} {fire} from cover and rooftops"
    objective += f". Stop them all in {wave_word}."
    if reinforcements:
        objective += f" {reinforcements} more walkers come as reinforcements in the last wave."
    waves_text = []
    for i, w in enumerate(mix):
        line = f"Wave {i + 1}: {count_text({r: w.count(r) for r in ROLES if r in w})}"
        if reinforcements and i == waves - 1:
            line += f", then {reinforcements} walkers as reinforcements"
        waves_text.append(line + ".")
    description = f"{group_name} {mission['Id'] + 1}: {wave_word} from the {place['post'].lower()}. " + " ".join(waves_text)
    return objective, description, summary_text(hunters, armed, reinforcements, wave_word)


# The mission selection's one-line objective: who comes, in how many waves.
def summary_text(hunters, armed, reinforcements, wave_word):
    zombies = sum(hunters.values()) + reinforcements
    gunmen = sum(armed.values())
    parts = [f"{zombies} zombie{'s' if zombies != 1 else ''}"] if zombies else []
    if gunmen:
        parts.append(f"{gunmen} gunm{'e' if gunmen != 1 else 'a'}n")
    return f"{' and '.join(parts)} in {wave_word}"


def face(spot, aim):
    return round(math.degrees(math.atan2(aim[0] - spot[0], aim[2] - spot[2])), 1)


def level(group_index, mission, place, n, rng, group_name):
    k = mission["Id"]
    path = f"MissionGroup{group_index}/Levels/Level {k}"
    tier = tier_of(n)
    for attempt in range(50):
        lay = Layout(place, rng, k)
        mix = mission_mix(n, PLACED[n])
        reinforcements = spawner_count(n)
        # Two sides in region two: the waves alternate between headings.
        headings = [-18, 18] if group_index >= 3 else [rng.uniform(-10, 10)]
        lay.sector = SECTOR - (10 if len(headings) > 1 else 0)  # both sides stay in the start view
        children, waves, taken, wave_objects = [], [], [], []
        ok = True
        for w, roles in enumerate(mix):
            heading = headings[w % len(headings)]
            enemies = []
            patrol_spots = []
            for i, role in enumerate(roles):
                if role == "Marksman":
                    spot = lay.roof_spot(role, heading, taken, 50) or lay.ground_spot(role, heading, (60, 100), taken)
                elif role == "Rifleman":
                    hmin = 3.4 * (lay.h - 0.25) + 3
                    spot = (lay.roof_spot(role, heading, taken) if i % 3 == 2 else None) or \
                        lay.ground_spot(role, heading, (hmin, 55), taken)
                else:
                    spot = lay.ground_spot(role, heading, (55, 95), taken)
                if spot is None:
                    ok = False
                    break
                taken.append(spot)
                lay.placed.append((spot, role))
                name = f"Wave {w + 1} {role} {i + 1}"
                obj = {"name": name, "active": False, "position": list(spot), "rotation": [0, face(spot, lay.aim), 0],
                       "components": [{"type": "SpawnNPC", "npcObj": {"template": f"{role}{tier}"}}]}
                if role == "Rifleman" and spot[1] == 0 and not patrol_spots and n >= 5:
                    # A guard that walks between firing positions on the ground.
                    route = [spot]
                    for _ in range(2):
                        nxt = lay.ground_spot(role, heading, (hmin, 55), taken + route[:-1])
                        if nxt and math.dist(nxt, route[-1]) < 25 and lay.leg_ok(route[-1], nxt, role):
                            route.append(nxt)
                    if len(route) > 1:
                        route_name = f"{name} Route"
                        obj["components"][0]["npcObj"] = {"template": f"{role}{tier}"}
                        obj["components"] = [{"type": "NpcSpawner", "npcTemplate": {"template": f"{role}{tier}"},
                                              "waypointGroup": {"object": f"{path}/{route_name}"},
                                              "firstWaypoint": 1, "maxAlive": 1, "totalToSpawn": 1}]
                        wave_objects.append({"name": route_name, "components": [{"type": "WaypointGroup"}],
                                             "children": [{"name": f"Point {j + 1}", "position": list(p)}
                                                          for j, p in enumerate(route)]})
                        patrol_spots = route
                        taken.extend(route[1:])
                        lay.placed.extend((p, role) for p in route[1:])
                if not ROLES[role]["hunter"] and spot[1] == 0:
                    lay.cover_for(spot, role)
                wave_objects.append(obj)
                enemies.append({"object": f"{path}/{name}"})
            if not ok:
                break
            if w == len(mix) - 1 and reinforcements:
                spot = lay.ground_spot("Walker", heading, (70, 100), taken)
                if spot is None:
                    ok = False
                    break
                taken.append(spot)
                lay.placed.append((spot, "Walker"))
                name = f"Wave {w + 1} Reinforcements"
                wave_objects.append({"name": name, "active": False, "position": list(spot),
                                     "rotation": [0, face(spot, lay.aim), 0], "components": [
                                         {"type": "NpcSpawner", "npcTemplate": {"template": f"Walker{tier}"},
                                          "huntPlayer": True, "maxAlive": 2, "totalToSpawn": reinforcements,
                                          "respawnDelay": 4}]})
                enemies += [{"object": f"{path}/{name}"}] * reinforcements
            waves.append({"name": f"Wave {w + 1}", "enemies": enemies})
        if ok:
            break
    else:
        raise SystemExit(f"{path}: no layout gives every enemy a spot in view")
    # Mission totals count the reinforcements too.
    objective, description, summary = texts(mission, group_name, mix, reinforcements, place)
    # The player starts at the parapet facing the enemies' spawn points, tipped down to
    # their mean distance so the released waves are in view.
    sx, sy, sz = lay.player
    angles = [math.degrees(math.atan2(p[0] - sx, p[2] - sz)) for p in taken]
    yaw = round((min(angles) + max(angles)) / 2, 1)  # the middle of the spread, so both ends are in view
    mean = sum(math.hypot(p[0] - sx, p[2] - sz) for p in taken) / len(taken)
    pitch = round(min(24.0, math.degrees(math.atan2(lay.eye[1], mean))), 1)
    bx, bz = math.sin(math.radians(yaw)), math.cos(math.radians(yaw))
    ground_center = ((GROUND_X[0] + GROUND_X[1]) / 2, -0.5, (GROUND_Z[0] + GROUND_Z[1]) / 2)
    ground = Box("Ground", ground_center, (GROUND_X[1] - GROUND_X[0], 1, GROUND_Z[1] - GROUND_Z[0]), place["ground"])
    layout = [ground.json(surface(ground, place))] + [b.json(surface(b, place)) for b in lay.boxes]
    for b in layout:
        # Cylinder landmarks collide as their bounding box and draw as their props.
        if b["components"][1]["material"]["color"] is None or b["components"][1]["shape"] == "Cylinder_":
            b["components"].pop(1)
    obj = {"name": f"Level {k}", "active": False, "children": [
        {"name": "NavMesh", "components": [{"type": "NavMeshSettings", "cellSize": 0.3, "cellHeight": 0.2,
                                            "agentHeight": 2, "agentRadius": 0.5, "agentMaxClimb": 0.4,
                                            "agentMaxSlope": 45, "maxAgents": 256}]},
        {"name": "Layout", "children": layout + lay.props},
        # What lies beyond the play area: sky, hills, terrain, trees and props (only drawn).
        {"name": "Scenery", "components": [{"type": "Scenery", "landscape": landscape_name(place)}]},
        {"name": "PlayerStart", "position": [sx, round(sy, 2), round(sz, 2)], "rotation": [pitch, yaw, 0]},
        {"name": "Fly-over end", "position": [round(sx - 6 * bx, 2), round(sy + 4, 2), round(sz - 6 * bz, 2)],
         "rotation": [round(pitch + 6, 1), yaw, 0]},
    ] + wave_objects}
    record = {
        "name": mission["name"],
        "levelObj": {"object": path},
        "startPos": {"object": f"{path}/PlayerStart"},
        "showTime": False, "time": 0,
        "showCutScene": False,
        "cutScene": None,
        # The first mission of a group opens with a fly-over of its place.
        "showStartCamLerp": k == 0,
        "lerpTargetPos": {"object": f"{path}/Fly-over end"},
        "showInstructions": True,
        "instructions": objective,
        "waves": waves,
    }
    total = sum(len(w) for w in mix) + reinforcements
    report = {"mix": mix, "reinforcements": reinforcements, "tier": tier, "post height": lay.h}
    return obj, record, (objective, description, summary), total, report


def landscape_name(place):
    return place["landscape"] + "Landscape"


def write_landscape(index, place):
    out = CONTENT / "assets" / (landscape_name(place) + ".json")
    data = landscape.landscape(place["landscape"], GROUND_RECT, 5000 + index, place["ground"])
    out.write_text(json.dumps(data, separators=(",", ":")) + "\n")


def template(group_index, group, place, first_n):
    rng = random.Random(2000 + group_index)
    name = f"MissionGroup{group_index}"
    levels, records = [], []
    for i, mission in enumerate(group["missions"]):
        obj, record, (objective, description, summary), total, report = level(
            group_index, mission, place, first_n + i, rng, group["name"])
        levels.append(obj)
        records.append(record)
        mission["missionObjective"] = objective
        mission["missionSummary"] = summary
        mission["Description"] = description
        mission["target"] = total
        print(f"  {mission['name']}: {report}")
    return {"root": {
        "name": name,
        "components": [{"type": "LevelManager", "levels": records}],
        "children": [
            {"name": "NPC Manager", "components": [{"type": "NpcRegistry"}]},
            {"name": "Levels", "children": levels},
        ]}}


def main():
    for role in ROLES:
        for tier in range(1, TIERS + 1):
            out = CONTENT / "templates" / f"{role}{tier}.json"
            out.write_text(json.dumps(enemy_template(role, tier), indent=1) + "\n")
    campaign_file = CONTENT / "assets" / "CampaignMaps.json"
    campaign = json.loads(campaign_file.read_text())
    groups = [g for region in campaign["maps"] for g in region["missionGroups"]]
    if len(groups) != len(PLACES):
        raise SystemExit(f"the campaign has {len(groups)} mission groups but {len(PLACES)} places are described")
    if sum(len(g["missions"]) for g in groups) != len(PLACED):
        raise SystemExit(f"the campaign has not the {len(PLACED)} missions the enemy counts are given for")
    n = 0
    for i, (group, place) in enumerate(zip(groups, PLACES)):
        print(f"MissionGroup{i}: {group['name']}")
        write_landscape(i, place)
        out = CONTENT / "templates" / f"MissionGroup{i}.json"
        out.write_text(json.dumps(template(i, group, place, n), indent=1) + "\n")
        n += len(group["missions"])
    text = json.dumps(campaign, indent=2)
    # References stay on one line, as the file has them.
    text = re.sub(r'\{\s*"template": ("[^"]*")\s*\}', r'{"template": \1}', text)
    campaign_file.write_text(text + "\n")


if __name__ == "__main__":
    main()
