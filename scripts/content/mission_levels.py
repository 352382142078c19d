"""One campaign mission as a level object: its waves of roles (how many of which role,
which tier, the reinforcements), the enemies' spots on its layout, patrol routes, the
player's start and the mission record the LevelManager plays.
"""
import math
import random

from enemy_roles import ROLES
from level_layout import GROUND_X, GROUND_Z, SECTOR, Box, Layout, landscape_name, surface
from mission_texts import texts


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

# The campaign's curve on top of those rules, tuned with the autoplay bot: a slow player
# (skill 0.3) wins nearly every first try of the first groups and about half of the last
# one, a quick one (skill 1) wins every mission with the starting rifle, an idle one
# loses each by damage in 30-120 s. Per group: the roles added to each of its five
# missions, the reinforcements added to a spawner's and its pace (zombies alive at once,
# seconds between two). Region two fights tier-3 enemies (tier_of).
CURVE = [
    {"added": {}, "reinforcements": 0, "alive": 2, "respawn": 4},
    {"added": {"Rifleman": [1, 1, 1, 1, 1], "Runner": [1, 1, 2, 1, 1], "Walker": [0, 0, 0, 2, 1]},
     "reinforcements": 0, "alive": 2, "respawn": 4},
    {"added": {"Rifleman": [1, 1, 1, 1, 1], "Runner": [3, 3, 3, 3, 3], "Walker": [0, 0, 1, 1, 0]},
     "reinforcements": 0, "alive": 2, "respawn": 3},
    {"added": {"Rifleman": [1, 1, 1, 1, 1], "Runner": [2, 2, 2, 2, 2], "Brute": [1, 1, 1, 0, 0]},
     "reinforcements": 0, "alive": 3, "respawn": 3},
    {"added": {"Rifleman": [1, 1, 1, 1, 1], "Runner": [12, 7, 11, 6, 5], "Walker": [2, 2, 2, 1, 1],
                "Brute": [1, 1, 1, 0, 0]},
     "reinforcements": 4, "alive": 3, "respawn": 2},
]


def added_roles(n, waves):
    """The curve's roles added to campaign mission n, wave by wave: dealt round the waves
    from the last, so later waves carry more."""
    g, k = divmod(n, 5)
    added = [[] for _ in range(waves)]
    roles = [role for role, counts in CURVE[g]["added"].items() for _ in range(counts[k])]
    for i, role in enumerate(roles):
        added[waves - 1 - i % waves].append(role)
    return added


def spawner_count(n):
    """Reinforcements a spawner adds to the last wave of campaign mission n."""
    g, k = divmod(n, 5)
    return 0 if g < 2 or (g == 2 and k < 2) else 2 + (g - 2) + k // 3 + CURVE[g]["reinforcements"]


def tier_of(n):
    return 1 + (n >= 10) + (n >= 15)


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

        def put(w, i, role, heading, enemies, patrol):
            """Places enemy i of wave w (a guard's route when `patrol`); False when no spot fits."""
            if role == "Marksman":
                spot = lay.roof_spot(role, heading, taken, 50) or lay.ground_spot(role, heading, (60, 100), taken)
            elif role == "Rifleman":
                hmin = 3.4 * (lay.h - 0.25) + 3
                spot = (lay.roof_spot(role, heading, taken) if i % 3 == 2 else None) or \
                    lay.ground_spot(role, heading, (hmin, 55), taken)
                if spot is None and patrol is None:  # an added one may take a roof instead
                    spot = lay.roof_spot(role, heading, taken)
            else:
                spot = lay.ground_spot(role, heading, (55, 95), taken)
            if spot is None:
                return False
            taken.append(spot)
            lay.placed.append((spot, role))
            name = f"Wave {w + 1} {role} {i + 1}"
            obj = {"name": name, "active": False, "position": list(spot), "rotation": [0, face(spot, lay.aim), 0],
                   "components": [{"type": "SpawnNPC", "npcObj": {"template": f"{role}{tier}"}}]}
            if role == "Rifleman" and spot[1] == 0 and patrol is not None and not patrol and n >= 5:
                # A guard that walks between firing positions on the ground.
                route = [spot]
                for _ in range(2):
                    nxt = lay.ground_spot(role, heading, (hmin, 55), taken + route[:-1])
                    if nxt and math.dist(nxt, route[-1]) < 25 and lay.leg_ok(route[-1], nxt, role):
                        route.append(nxt)
                if len(route) > 1:
                    route_name = f"{name} Route"
                    obj["components"] = [{"type": "NpcSpawner", "npcTemplate": {"template": f"{role}{tier}"},
                                          "waypointGroup": {"object": f"{path}/{route_name}"},
                                          "firstWaypoint": 1, "maxAlive": 1, "totalToSpawn": 1}]
                    wave_objects.append({"name": route_name, "components": [{"type": "WaypointGroup"}],
                                         "children": [{"name": f"Point {j + 1}", "position": list(p)}
                                                      for j, p in enumerate(route)]})
                    patrol.extend(route)
                    taken.extend(route[1:])
                    lay.placed.extend((p, role) for p in route[1:])
            if patrol is not None and not ROLES[role]["hunter"] and spot[1] == 0:
                lay.cover_for(spot, role)
            wave_objects.append(obj)
            enemies.append({"object": f"{path}/{name}"})
            return True

        ok = True
        for w, roles in enumerate(mix):
            heading = headings[w % len(headings)]
            enemies = []
            patrol = []
            for i, role in enumerate(roles):
                if not put(w, i, role, heading, enemies, patrol):
                    ok = False
                    break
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
                                          "huntPlayer": True, "maxAlive": CURVE[group_index]["alive"],
                                          "totalToSpawn": reinforcements,
                                          "respawnDelay": CURVE[group_index]["respawn"]}]})
                enemies += [{"object": f"{path}/{name}"}] * reinforcements
            waves.append({"name": f"Wave {w + 1}", "enemies": enemies})
        if ok:
            break
    else:
        raise SystemExit(f"{path}: no layout gives every enemy a spot in view")
    # The curve's additions come last, from the mission's own random source and without
    # cover crates or routes: tuning them leaves every building, crate and spot the rules
    # placed (and the missions after this one) as they were.
    added = added_roles(n, len(mix))
    kept = (len(taken), len(lay.placed), len(wave_objects), [len(w["enemies"]) for w in waves], [len(m) for m in mix])
    for attempt in range(20):
        lay.rng = random.Random(f"added {group_index} {k} {attempt}")
        if all(put(w, len(mix[w]), role, headings[w % len(headings)], waves[w]["enemies"], None)
               and not mix[w].append(role) for w, roles in enumerate(added) for role in roles):
            break
        # One found no spot: start the additions again from another draw.
        del taken[kept[0]:], lay.placed[kept[1]:], wave_objects[kept[2]:]
        for w, (enemies, roles) in enumerate(zip(kept[3], kept[4])):
            del waves[w]["enemies"][enemies:], mix[w][roles:]
    else:
        raise SystemExit(f"{path}: no draw gives the curve's added enemies a spot in view")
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
