#!/usr/bin/env python3
"""Writes the stand-alone wave levels: the scene content/scenes/WaveLevel.json, the level
list's source content/templates/WaveLevelList.json and the two result popups
content/templates/WinWaveComplete.json and WinWaveFail.json.

Each wave level is one of the campaign's missions played on its own, on the same place
with the enemies its roster rules place (not the campaign curve's additions) in the same
waves, taken from the MissionGroupN templates that make_mission_groups.py writes: every other mission in campaign order, so the levels get
harder one after another and visit every place. The last level, the horde, is a campaign
layout of its own holding only zombies, in waves that grow to more than two hundred at once,
with spare rounds enough for them. The scene's GameController plays the
level the list highlighted; its panels are the mission's own (HUD, victory, defeat,
rating prompt) with their buttons sent to the GameController. Run it again after
make_mission_groups.py or after changing any of those templates:

    python3 scripts/content/make_wave_levels.py
"""
import copy
import json
import math
import re
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import make_gameplay_scene as gameplay  # noqa: E402
import enemy_roles as roles  # noqa: E402
import level_layout  # noqa: E402
import mission_levels  # noqa: E402
import mission_texts  # noqa: E402

CONTENT = gameplay.CONTENT
GROUPS = 5
MISSIONS_PER_GROUP = 5
# Campaign missions (in campaign order) the levels are made of.
MISSIONS = list(range(0, GROUPS * MISSIONS_PER_GROUP, 2))
# The mission panels' buttons call the campaign controller's handlers; these are the
# stand-alone controller's for the same steps.
HANDLERS = {"LevelComplete": "ShowLevelUp", "GameOver": "MissionFailed", "BtnPause": "PauseClick"}

# The horde: a harbour layout no other level uses, and waves of zombies that grow to more
# than two hundred at once; a few runners at the tails of the columns from the second wave on.
HORDE_LAYOUT = 19
HORDE_WAVES = [40, 100, 220]
HORDE_RUNNERS = [0, 0.1, 0.05]
HORDE_TIER = 2
# Each wave comes in single-file columns, one down each lane straight at the post, so a
# round fired down a column passes through several of them: the lanes' headings (degrees
# from straight ahead, all in the start view), each wave's distance of the column heads
# from the post, and the metres between one zombie and the next in a column.
HORDE_LANES = [-30, -20, -10, 0, 10, 20, 30]
HORDE_HEADS = [55, 65, 80]
HORDE_DEPTH = 0.9
# Spare rounds of each rifle: every zombie of every wave, with misses and body shots.
HORDE_AMMO = 600
# Characters a rifle round passes through here: a column is the horde's weak point.
HORDE_PENETRATION = 6


def retarget(node):
    """Sends a panel's controller buttons to the GameController's handlers."""
    for c in node.get("components", []):
        if c["type"] == "GameManagerButton" and c["handler"] in HANDLERS:
            c["handler"] = HANDLERS[c["handler"]]
    for ch in node.get("children", []):
        retarget(ch)
    return node


def rename_refs(node, old, new):
    text = json.dumps(node)
    text = text.replace(f'"{old}/', f'"{new}/').replace(f'"{old}"', f'"{new}"')
    return json.loads(text)


def campaign_level(n):
    """The level object and record of campaign mission n."""
    g, k = divmod(n, MISSIONS_PER_GROUP)
    root = json.loads((CONTENT / "templates" / f"MissionGroup{g}.json").read_text())["root"]
    record = next(c for c in root["components"] if c["type"] == "LevelManager")["levels"][k]
    obj = gameplay.child(root, f"MissionGroup{g}/Levels/Level {k}")
    return f"MissionGroup{g}/Levels/Level {k}", obj, record


def without_additions(n, obj, record, path):
    """Campaign mission n as its roster rules make it: the campaign curve's added enemies
    (the last of each wave, mission_levels.added_roles) are the campaign's own, so tuning
    the curve leaves these levels as they are. The objective and the list's line tell the
    enemies left."""
    added = mission_levels.added_roles(n, len(record["waves"]))
    drop = set()
    for wave, roles in zip(record["waves"], added):
        if roles:
            drop.update(e["object"] for e in wave["enemies"][-len(roles):])
            wave["enemies"] = wave["enemies"][:-len(roles)]
    obj["children"] = [c for c in obj["children"] if f"{path}/{c['name']}" not in drop]
    g, k = divmod(n, MISSIONS_PER_GROUP)
    group = campaign_groups()[g]
    mix = mission_levels.mission_mix(n, mission_levels.PLACED[n])
    objective, _, summary = mission_texts.texts(group["missions"][k], group["name"], mix,
                                                mission_levels.spawner_count(n), level_layout.PLACES[g])
    record["instructions"] = objective
    return summary


def campaign_groups():
    campaign = json.loads((CONTENT / "assets" / "CampaignMaps.json").read_text())
    return [g for region in campaign["maps"] for g in region["missionGroups"]]


# What the level list shows of a level: its place's picture and a line of who comes.
def list_entry(n, summary=None):
    g, k = divmod(n, MISSIONS_PER_GROUP)
    group = campaign_groups()[g]
    line = summary or group["missions"][k]["missionSummary"]
    return {"description": f"{group['name']}: {line}", "preview": group["spriteMissionGroup"]}


def levels():
    objects, records = [], []
    for i, n in enumerate(MISSIONS):
        old_path, obj, record = campaign_level(n)
        summary = without_additions(n, obj, record, old_path)
        path = f"Levels/Level {i}"
        obj = rename_refs(copy.deepcopy(obj), old_path, path)
        obj["name"] = f"Level {i}"
        record = rename_refs(record, old_path, path)
        objects.append(obj)
        records.append({"name": f"Level {i + 1}", "levelObj": record["levelObj"],
                        "levelStartPos": record["startPos"], "showInstructions": False,
                        "instructions": record["instructions"], "waves": record["waves"], **list_entry(n, summary)})
    obj, record = horde(len(objects))
    objects.append(obj)
    records.append(record)
    return objects, records


def layout_boxes(obj):
    """The colliding boxes of a level's layout, bar the ground, for the sight-line checks."""
    layout = gameplay.child(obj, obj["name"] + "/Layout")["children"]
    out = []
    for b in layout:
        if b["name"] == "Ground" or not any(c["type"] == "BoxCollider" for c in b["components"]):
            continue
        rotation = b.get("rotation", [0, 0, 0])
        out.append(level_layout.Box(b["name"], tuple(b["position"]), tuple(b["scale"]), None, yaw=rotation[1],
                                    roll=rotation[2]))
    return out


def horde_spots(start, boxes, wave):
    """The spots of one wave: a column down each lane, filled row by row from the heads (so
    the last spots are the tails), each on open ground the post's eye sees."""
    eye = (start[0], start[1] + level_layout.PLAYER_EYE - level_layout.PLAYER_MID, start[2])
    head = roles.ROLES["Walker"]["height"] - 0.12
    x_range = (level_layout.GROUND_X[0] + 4, level_layout.GROUND_X[1] - 4)
    z_range = (level_layout.GROUND_Z[0] + 4, level_layout.GROUND_Z[1] - 4)

    def seen(x, z):
        if not (x_range[0] < x < x_range[1] and z_range[0] < z < z_range[1]):
            return False
        if not all(b.footprint_clear(x, z, 1.6) for b in boxes):
            return False
        return level_layout.clear(boxes, eye, (x, head, z)) or level_layout.clear(boxes, eye, (x, roles.CHEST, z))

    count = HORDE_WAVES[wave]
    reach = [HORDE_HEADS[wave]] * len(HORDE_LANES)  # where each lane's next zombie stands
    spots = []
    while len(spots) < count:
        placed = False
        for i, lane in enumerate(HORDE_LANES):
            ang = math.radians(lane)
            while len(spots) < count and reach[i] < 200:
                dist = reach[i]
                reach[i] += HORDE_DEPTH
                x, z = round(start[0] + math.sin(ang) * dist, 2), round(start[2] + math.cos(ang) * dist, 2)
                if seen(x, z):
                    spots.append((x, 0.0, z))
                    placed = True
                    break
        if not placed:
            sys.exit(f"the horde's lanes hold only {len(spots)} of wave {wave + 1}'s {count} zombies")
    return spots


def horde(index):
    """The horde level: the layout of campaign mission HORDE_LAYOUT, its own waves."""
    old_path, obj, _ = campaign_level(HORDE_LAYOUT)
    path = f"Levels/Level {index}"
    obj = rename_refs(copy.deepcopy(obj), old_path, path)
    obj["name"] = f"Level {index}"
    keep = {"NavMesh", "Layout", "PlayerStart", "Scenery"}  # the harbour round it, hills and sea
    obj["children"] = [c for c in obj["children"] if c["name"] in keep]
    gameplay.child(obj, f"{obj['name']}/NavMesh")["components"][0]["maxAgents"] = 2 * max(HORDE_WAVES)
    start = gameplay.child(obj, f"{obj['name']}/PlayerStart")
    boxes = layout_boxes(obj)
    waves, all_spots = [], []
    for w, (size, runners) in enumerate(zip(HORDE_WAVES, HORDE_RUNNERS)):
        enemies = []
        spots = horde_spots(start["position"], boxes, w)
        all_spots += spots
        for i, spot in enumerate(spots):
            role = "Runner" if i >= size - round(size * runners) else "Walker"
            name = f"Wave {w + 1} {role} {i + 1}"
            obj["children"].append({
                "name": name, "active": False, "position": list(spot),
                "rotation": [0, mission_levels.face(spot, start["position"]), 0],
                "components": [{"type": "SpawnNPC", "npcObj": {"template": f"{role}{HORDE_TIER}"}}]})
            enemies.append({"object": f"{path}/{name}"})
        waves.append({"name": f"Wave {w + 1}", "enemies": enemies})
    # Facing the middle of the horde, tipped down to its mean distance.
    sx, sy, sz = start["position"]
    angles = [math.degrees(math.atan2(p[0] - sx, p[2] - sz)) for p in all_spots]
    mean = sum(math.hypot(p[0] - sx, p[2] - sz) for p in all_spots) / len(all_spots)
    eye_above = level_layout.PLAYER_EYE - level_layout.PLAYER_MID
    start["rotation"] = [round(math.degrees(math.atan2(sy + eye_above, mean)), 1),
                         round((min(angles) + max(angles)) / 2, 1), 0]
    total = sum(HORDE_WAVES)
    record = {"name": "Horde", "levelObj": {"object": path}, "levelStartPos": {"object": f"{path}/PlayerStart"},
              "showInstructions": False, "playerAmmo": HORDE_AMMO,
              "playerPenetration": HORDE_PENETRATION,
              "instructions": f"Hold the harbour office against {total} zombies in {len(HORDE_WAVES)} waves, "
                              f"the last of {HORDE_WAVES[-1]} at once.",
              "waves": waves,
              **list_entry(HORDE_LAYOUT, f"{total} zombies in {len(HORDE_WAVES)} waves, {HORDE_WAVES[-1]} at once")}
    return obj, record


def popup(role, title, detail, replay):
    root = gameplay.template("WinPopup")
    name = {"LevelUp": "WinWaveComplete", "LevelFail": "WinWaveFail"}[role]
    root = rename_refs(root, "WinPopup", name)
    root["name"] = name
    # The victory popup must not mark a campaign mission completed: it takes the plain
    # role, which only slows the scene behind it.
    next(c for c in root["components"] if c["type"] == "PopupGameplay")["popup"] = \
        "Pause" if role == "LevelUp" else role
    gameplay.child(root, f"{name}/Panel/Title")["components"][1]["text"] = title
    gameplay.child(root, f"{name}/Panel/txtPauseTarget")["components"][1]["text"] = detail
    gameplay.child(root, f"{name}/Panel/btnResume")["active"] = False
    gameplay.child(root, f"{name}/Panel/btnReplay/Label")["components"][1]["text"] = replay
    return {"root": root}


def controller(records):
    rate = "WinRateUs/Panel"
    return {"name": "GameController", "components": [
        {"type": "GameController",
         "levels": records,
         "levelFromList": True,
         "player": gameplay.ref("Player"),
         "winControls": gameplay.ref("WinControls"),
         "winMain": gameplay.ref("WinObjective"),
         "winPause": {"template": "WinPause"},
         "winVictory": gameplay.ref("WinVictory"),
         "winMissionComplete": {"template": "WinWaveComplete"},
         "winDefeat": gameplay.ref("WinDefeat"),
         "txtDefeatCause": gameplay.ref("WinDefeat/Subtitle", "Text"),
         "winMissionFail": {"template": "WinWaveFail"},
         "winRateUs": gameplay.ref("WinRateUs"),
         "waveImages": [gameplay.ref(f"WinObjective/Waves/Marker{i}") for i in range(5)],
         "waveGlowImages": [gameplay.ref(f"WinObjective/Waves/Marker{i}/Glow") for i in range(5)],
         "txtWave": gameplay.ref("WinObjective/txtWave", "Text"),
         "txtTargetEnemy": gameplay.ref("WinObjective/Kills/txtTargetEnemy", "Text"),
         "stars": [gameplay.ref(f"{rate}/Stars/Star{i}/On") for i in range(1, 6)],
         "hand": gameplay.ref(f"{rate}/Hand"),
         "btnSubmit": gameplay.ref(f"{rate}/btnSubmit"),
         "audioVictory": "levelUpMusic"},
        {"type": "PauseKey"}]}


def player():
    root = gameplay.player()
    body = next(c for c in root["components"] if c["type"] == "PlayerCharacter")
    body["onDeath"] = [{"target": gameplay.ref("Player"), "component": "PlayerController",
                        "handler": "MissionFailed"}]
    root["components"].append({"type": "PlayerController"})
    return root


def scene(level_objects, records):
    objects = [
        {"name": "Sun", "rotation": [50, 30, 0], "components": [
            {"type": "Light", "color": [1, 0.97, 0.9], "intensity": 0.95, "ambientColor": [0.4, 0.42, 0.48]}]},
        controller(records),
        {"name": "NPC Manager", "components": [{"type": "NpcRegistry", "playerObj": gameplay.ref("Player")}]},
        {"name": "Levels", "children": level_objects},
        player(),
        gameplay.scope_canvas(),
        gameplay.combat_hud(),
        gameplay.controls(),
        retarget(gameplay.hud()),
    ] + [retarget(gameplay.template(name)) for name in ["WinVictory", "WinDefeat", "WinRateUs"]]
    return {"objects": objects}


def write(path, data, indent=1):
    text = json.dumps(data, indent=indent)
    text = re.sub(r'\{\s*"(object|template)": ("[^"]*")\s*\}', r'{"\1": \2}', text)
    path.write_text(text + "\n")
    print("wrote", path.relative_to(gameplay.ROOT))


def main():
    level_objects, records = levels()
    write(CONTENT / "scenes" / "WaveLevel.json", scene(level_objects, records))
    # The level list (another scene) reads the names from this data-only copy.
    names = [{"name": r["name"], "description": r["description"], "preview": r["preview"]} for r in records]
    write(CONTENT / "templates" / "WaveLevelList.json",
          {"root": {"name": "WaveLevelList", "components": [{"type": "GameController", "levels": names}]}}, 2)
    write(CONTENT / "templates" / "WinWaveComplete.json",
          popup("LevelUp", "LEVEL CLEARED", "The next level is open.", "NEXT LEVEL"), 2)
    write(CONTENT / "templates" / "WinWaveFail.json",
          popup("LevelFail", "LEVEL FAILED", "Watch a video for 500 coins, or try again.", "RETRY"), 2)


if __name__ == "__main__":
    main()
