"""Level layout: the five places (palette, post, landmark, building names), the boxes a
level is built of with the rays that test sight lines against them, and the layout of
one level (post with parapet and ramp, other buildings, cover, landmark, enemy spots).
"""
import math

from enemy_roles import CHEST, ROLES, part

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


def landscape_name(place):
    return place["landscape"] + "Landscape"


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
