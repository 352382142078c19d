"""What the probes read from a data folder: prefs.json, the two saved progress texts, and
the files a start must never mistake for the save."""
import json
import os


class BrokenSave(Exception):
    pass


def load(data_dir):
    """The saved state as {"ints", "strings", "missions", "owned"}; None when no save exists yet.
    Raises BrokenSave naming what does not parse."""
    path = os.path.join(data_dir, "prefs.json")
    if not os.path.exists(path):
        return None
    try:
        with open(path, "rb") as f:
            doc = json.loads(f.read().decode("utf-8"))
    except (ValueError, UnicodeDecodeError) as e:
        raise BrokenSave(f"prefs.json does not parse: {e}")
    if not isinstance(doc, dict) or not isinstance(doc.get("ints"), dict) or not isinstance(doc.get("strings"), dict):
        raise BrokenSave("prefs.json is not {\"ints\": {...}, \"strings\": {...}}")
    state = {"ints": doc["ints"], "strings": doc["strings"], "missions": set(), "owned": set()}
    for key, collect in (("SaveMapData", completed_missions), ("SaveWeaponsData", owned_weapons)):
        text = doc["strings"].get(key)
        if text is None:
            continue
        try:
            parsed = json.loads(text)
        except ValueError as e:
            raise BrokenSave(f"{key} does not parse: {e}")
        collect(parsed, state)
    return state


def truthy(flag):
    return isinstance(flag, str) and flag.strip().lower() not in ("", "false")


def completed_missions(doc, state):
    for r, region in enumerate(doc.get("Maps", [])):
        for g, group in enumerate(region.get("MissionGroups", [])):
            for m, mission in enumerate(group.get("Missions", [])):
                if truthy(mission.get("Completed")):
                    state["missions"].add((r, g, m))


def owned_weapons(doc, state):
    for c, category in enumerate(doc.get("Weapons", [])):
        for w, weapon in enumerate(category.get("WeaponsList", [])):
            if truthy(weapon.get("buy")) or truthy(weapon.get("unlock")):
                state["owned"].add((c, w))


def stray_files(data_dir):
    """Temporary files left by a cut write, and files kept aside because a save was unreadable."""
    names = os.listdir(data_dir) if os.path.isdir(data_dir) else []
    temps = [n for n in names if n.startswith("prefs.json.tmp")]
    kept = [n for n in names if ".corrupt-" in n or ".unreadable-" in n]
    return temps, kept
