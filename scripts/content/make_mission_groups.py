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

This script writes the files; what goes in them comes from enemy_roles.py (roles and
their templates), level_layout.py (places and the layout of a level), mission_levels.py
(waves, spots and the level records) and mission_texts.py (the mission texts).

    python3 scripts/content/make_mission_groups.py
"""
import json
import random
import re
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import landscape  # noqa: E402
from enemy_roles import ROLES, TIERS, enemy_template  # noqa: E402
from level_layout import GROUND_RECT, PLACES, landscape_name  # noqa: E402
from mission_levels import PLACED, level  # noqa: E402

ROOT = Path(__file__).resolve().parents[2]
CONTENT = ROOT / "content"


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
