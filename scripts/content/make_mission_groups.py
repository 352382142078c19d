#!/usr/bin/env python3
"""Writes the mission-group content templates content/templates/MissionGroup<n>.json.

Each template is one group's place: ground and buildings (static box colliders the
navigation mesh is baked from), a rooftop the player snipes from, the NPC registry, and
a wave director with one level per mission of the group. A level's enemies add up to the
mission's authored target and come in up to three waves; each enemy is a spawn point that
places a copy of an enemy template when its wave releases it. Deterministic: run it again
after changing the campaign's targets.

    python3 scripts/content/make_mission_groups.py
"""
import json
import math
import random
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
CONTENT = ROOT / "content"

# One place per group, in campaign order (region by region). Buildings: name, centre x, z,
# size x, height, size z, colour. The first building is the sniper's rooftop.
PLACES = [
    {"ground": [0.36, 0.42, 0.26], "enemies": ["EnemyZombie", "EnemyZombie", "Enemy"], "buildings": [
        ("Grain Tower", -22, 18, 8, 14, 8, [0.62, 0.55, 0.45]),
        ("Barn", 12, 22, 14, 7, 10, [0.55, 0.22, 0.18]),
        ("Farmhouse", 24, -8, 10, 6, 8, [0.78, 0.74, 0.66]),
        ("Silo", -4, 34, 5, 12, 5, [0.7, 0.7, 0.72]),
        ("Tractor Shed", -18, -16, 12, 4, 7, [0.45, 0.4, 0.33]),
        ("Fence", 4, 6, 24, 1.2, 0.3, [0.5, 0.38, 0.25]),
    ]},
    {"ground": [0.4, 0.4, 0.38], "enemies": ["EnemyZombie", "Enemy", "Enemy"], "buildings": [
        ("Chapel Tower", -20, 16, 7, 16, 7, [0.72, 0.7, 0.64]),
        ("Main Street East", 16, 10, 8, 8, 30, [0.6, 0.5, 0.42]),
        ("Main Street West", -2, -12, 22, 7, 8, [0.52, 0.48, 0.46]),
        ("Water Tower", 26, -20, 5, 13, 5, [0.45, 0.5, 0.55]),
        ("Town Hall", -26, -18, 14, 9, 10, [0.68, 0.62, 0.52]),
        ("Rail Platform", 4, 32, 30, 1, 5, [0.35, 0.33, 0.32]),
    ]},
    {"ground": [0.55, 0.52, 0.47], "enemies": ["Enemy", "EnemyZombie", "Enemy"], "buildings": [
        ("Crusher House", -18, 20, 10, 15, 10, [0.5, 0.48, 0.45]),
        ("Blast Shelf", 18, 24, 26, 5, 8, [0.62, 0.6, 0.56]),
        ("Gravel Pile", 22, -10, 9, 4, 9, [0.66, 0.62, 0.55]),
        ("Conveyor", 0, 12, 3, 3, 22, [0.35, 0.33, 0.3]),
        ("Site Office", -24, -14, 8, 4, 6, [0.8, 0.72, 0.35]),
        ("Quarry Rim", 0, -34, 60, 6, 4, [0.58, 0.55, 0.5]),
    ]},
    {"ground": [0.32, 0.34, 0.36], "enemies": ["Enemy", "Enemy", "EnemyZombie"], "buildings": [
        ("Crane Nest", -16, 22, 6, 18, 6, [0.85, 0.62, 0.15]),
        ("Warehouse", 18, 20, 16, 9, 12, [0.48, 0.5, 0.52]),
        ("Container Row A", 8, -6, 12, 2.6, 2.5, [0.2, 0.4, 0.65]),
        ("Container Row B", -6, -14, 2.5, 2.6, 12, [0.7, 0.25, 0.2]),
        ("Dry Dock Wall", 26, -18, 3, 4, 20, [0.4, 0.4, 0.4]),
        ("Lighthouse", -30, -26, 5, 14, 5, [0.9, 0.9, 0.88]),
    ]},
    {"ground": [0.3, 0.3, 0.28], "enemies": ["Enemy", "Enemy", "Enemy"], "buildings": [
        ("Flare Stack", -20, 18, 6, 20, 6, [0.55, 0.55, 0.58]),
        ("Cooling Tower", 20, 24, 12, 14, 12, [0.7, 0.7, 0.68]),
        ("Pipe Rack", 4, 4, 28, 4, 2, [0.5, 0.3, 0.2]),
        ("Tank Farm", 22, -14, 10, 6, 10, [0.75, 0.75, 0.72]),
        ("Control Room", -22, -16, 10, 5, 8, [0.55, 0.6, 0.5]),
        ("Gate House", 0, -30, 8, 4, 5, [0.6, 0.55, 0.45]),
    ]},
]
GROUND_SIZE = 100
SECTOR = 30        # degrees either side of a level's heading where its enemies come from
EDGE_STEP = 0.8    # metres the player start keeps back from the roof edge
EYE_HEIGHT = 1.6   # metres above the roof, roughly
# Each mission of a group looks out another way: degrees off the line from the rooftop to
# the middle of the place.
HEADING_OFFSETS = [0, -40, 40, -20, 20]


def box(name, position, scale, color, static=True):
    return {"name": name, "position": position, "scale": scale, "components": [
        {"type": "BoxCollider", "static": static},
        {"type": "MeshRenderer", "shape": "Box", "material": {"color": color}}]}


def wave_sizes(target):
    """Up to three waves adding up to the target, later waves no smaller."""
    waves = 1 + (target >= 4) + (target >= 7)
    base, extra = divmod(target, waves)
    return [base + (1 if i >= waves - extra else 0) for i in range(waves)]


def free_spot(rng, buildings, tower, heading):
    """A ground point in the rooftop's view, within SECTOR of `heading` (degrees), clear of the buildings."""
    for _ in range(10000):
        angle = math.radians(heading + rng.uniform(-SECTOR, SECTOR))
        dist = rng.uniform(26, 44)
        x, z = tower[1] + math.sin(angle) * dist, tower[2] + math.cos(angle) * dist
        if abs(x) > GROUND_SIZE / 2 - 4 or abs(z) > GROUND_SIZE / 2 - 4:
            continue
        if all(abs(x - b[1]) > b[3] / 2 + 1.5 or abs(z - b[2]) > b[5] / 2 + 1.5 for b in buildings):
            return round(x, 2), round(z, 2)
    raise SystemExit(f"no free ground around {tower[0]} toward {heading} degrees")


def roof_edge(tower, yaw):
    """The point on the rooftop's edge (less a step) in the direction `yaw` from its middle."""
    dx, dz = math.sin(math.radians(yaw)), math.cos(math.radians(yaw))
    reach = min(tower[3] / 2 / abs(dx) if abs(dx) > 1e-6 else math.inf,
                tower[5] / 2 / abs(dz) if abs(dz) > 1e-6 else math.inf) - EDGE_STEP
    return round(tower[1] + dx * reach, 2), round(tower[2] + dz * reach, 2)


def level(group_index, group, mission, place, rng):
    tower = place["buildings"][0]
    k = mission["Id"]
    path = f"MissionGroup{group_index}/Levels/Level {k}"  # paths start at the file's root
    start_y = tower[4]
    heading = math.degrees(math.atan2(-tower[1], -tower[2])) + HEADING_OFFSETS[k % 5]
    waves, wave_objects = [], []
    for w, size in enumerate(wave_sizes(mission["target"])):
        enemies = []
        for i in range(size):
            x, z = free_spot(rng, place["buildings"], tower, heading)
            name = f"Wave {w + 1} Enemy {i + 1}"
            face = round(math.degrees(math.atan2(tower[1] - x, tower[2] - z)), 1)
            wave_objects.append({"name": name, "active": False, "position": [x, 0, z], "rotation": [0, face, 0],
                                 "components": [{"type": "SpawnNPC",
                                                 "npcObj": {"template": place["enemies"][w % 3]}}]})
            enemies.append({"object": f"{path}/{name}"})
        waves.append({"name": f"Wave {w + 1}", "enemies": enemies})
    # The player starts at the roof edge facing the enemies' spawn points, tipped down to
    # their mean distance so the released waves are in view and in the scope at once.
    spots = [o["position"] for o in wave_objects]
    mx, mz = sum(p[0] for p in spots) / len(spots), sum(p[2] for p in spots) / len(spots)
    sx, sz = roof_edge(tower, math.degrees(math.atan2(mx - tower[1], mz - tower[2])))
    yaw = round(math.degrees(math.atan2(mx - sx, mz - sz)), 1)
    pitch = round(min(24.0, math.degrees(math.atan2(start_y + EYE_HEIGHT, math.hypot(mx - sx, mz - sz)))), 1)
    bx, bz = math.sin(math.radians(yaw)), math.cos(math.radians(yaw))
    obj = {"name": f"Level {k}", "active": False, "children": [
        {"name": "PlayerStart", "position": [sx, start_y, sz], "rotation": [pitch, yaw, 0]},
        {"name": "Fly-over end", "position": [round(sx - 4 * bx, 2), start_y + 3, round(sz - 4 * bz, 2)],
         "rotation": [round(pitch + 4, 1), yaw, 0]},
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
        "instructions": mission["missionObjective"],
        "waves": waves,
    }
    return obj, record


def template(group_index, group, place):
    rng = random.Random(1000 + group_index)
    name = f"MissionGroup{group_index}"
    levels, records = [], []
    for mission in group["missions"]:
        obj, record = level(group_index, group, mission, place, rng)
        levels.append(obj)
        records.append(record)
    environment = [box("Ground", [0, -0.5, 0], [GROUND_SIZE, 1, GROUND_SIZE], place["ground"])]
    for b in place["buildings"]:
        environment.append(box(b[0], [b[1], b[4] / 2, b[2]], [b[3], b[4], b[5]], b[6]))
    return {"root": {
        "name": name,
        "components": [{"type": "LevelManager", "levels": records}],
        "children": [
            {"name": "Environment", "children": environment},
            {"name": "NavMesh", "components": [{"type": "NavMeshSettings", "cellSize": 0.3, "cellHeight": 0.2,
                                                  "agentHeight": 2, "agentRadius": 0.5, "agentMaxClimb": 0.4,
                                                  "agentMaxSlope": 45, "maxAgents": 256}]},
            {"name": "NPC Manager", "components": [{"type": "NpcRegistry"}]},
            {"name": "Levels", "children": levels},
        ]}}


def main():
    campaign = json.loads((CONTENT / "assets" / "CampaignMaps.json").read_text())
    groups = [g for region in campaign["maps"] for g in region["missionGroups"]]
    if len(groups) != len(PLACES):
        raise SystemExit(f"the campaign has {len(groups)} mission groups but {len(PLACES)} places are described")
    for i, (group, place) in enumerate(zip(groups, PLACES)):
        out = CONTENT / "templates" / f"MissionGroup{i}.json"
        out.write_text(json.dumps(template(i, group, place), indent=1) + "\n")
        print(f"{out.relative_to(ROOT)}: {group['name']}, {len(group['missions'])} levels")


if __name__ == "__main__":
    main()
