#!/usr/bin/env python3
"""Writes the stand-alone wave levels: the scene content/scenes/WaveLevel.json, the level
list's source content/templates/WaveLevelList.json and the two result popups
content/templates/WinWaveComplete.json and WinWaveFail.json.

Each wave level is one of the campaign's missions played on its own, on the same place
with the same enemies and waves, taken from the MissionGroupN templates that
make_mission_groups.py writes: every other mission in campaign order, so the levels get
harder one after another and visit every place. The scene's GameController plays the
level the list highlighted; its panels are the mission's own (HUD, victory, defeat,
rating prompt) with their buttons sent to the GameController. Run it again after
make_mission_groups.py or after changing any of those templates:

    python3 scripts/content/make_wave_levels.py
"""
import copy
import json
import re
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import make_gameplay_scene as gameplay  # noqa: E402

CONTENT = gameplay.CONTENT
GROUPS = 5
MISSIONS_PER_GROUP = 5
# Campaign missions (in campaign order) the levels are made of.
MISSIONS = list(range(0, GROUPS * MISSIONS_PER_GROUP, 2))
# The mission panels' buttons call the campaign controller's handlers; these are the
# stand-alone controller's for the same steps.
HANDLERS = {"LevelComplete": "ShowLevelUp", "GameOver": "MissionFailed", "BtnPause": "PauseClick"}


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


def levels():
    objects, records = [], []
    for i, n in enumerate(MISSIONS):
        old_path, obj, record = campaign_level(n)
        path = f"Levels/Level {i}"
        obj = rename_refs(copy.deepcopy(obj), old_path, path)
        obj["name"] = f"Level {i}"
        record = rename_refs(record, old_path, path)
        objects.append(obj)
        records.append({"name": f"Level {i + 1}", "levelObj": record["levelObj"],
                        "levelStartPos": record["startPos"], "showInstructions": False,
                        "instructions": record["instructions"], "waves": record["waves"]})
    return objects, records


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
    names = [{"name": r["name"]} for r in records]
    write(CONTENT / "templates" / "WaveLevelList.json",
          {"root": {"name": "WaveLevelList", "components": [{"type": "GameController", "levels": names}]}}, 2)
    write(CONTENT / "templates" / "WinWaveComplete.json",
          popup("LevelUp", "LEVEL CLEARED", "The next level is open.", "NEXT LEVEL"), 2)
    write(CONTENT / "templates" / "WinWaveFail.json",
          popup("LevelFail", "LEVEL FAILED", "Watch a video for 500 coins, or try again.", "RETRY"), 2)


if __name__ == "__main__":
    main()
