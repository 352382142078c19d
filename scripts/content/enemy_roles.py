"""Enemy roles and their templates: five roles (walker, runner, brute, rifleman, marksman),
each in three tiers of health, accuracy and reaction, written by make_mission_groups.py
as content/templates/<Role><tier>.json. The figure is the role's character model from
scripts/models/make_characters.py.
"""
import math
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[1] / "models"))
import make_characters as characters  # noqa: E402

# Tier 1..3 scale health and sharpen aim and reaction (tier-3 hunters run faster too). A
# head shot of the starting rifle (240) kills every role but the brute at every tier; the
# brute takes two, or one from the HAWK (460) and up. Armed roles: `accuracy` is the
# degrees a round strays at most (either way, both axes), which hits a player aiming over
# the parapet at 60 m with about 20 % (tier 1) to 40-45 % (tier 3) of rounds;
# `firstShot` is how long after first seeing him the first shot is readied, and `tell` how
# long the shooting pose (a marksman's glint too) shows before the round leaves: the first
# round comes 3-6 s after he is seen. The gun's fireRate stays under the shot cycle, so
# every tell ends in a shot.
TIERS = 3
ROLES = {
    "Walker": {"label": ("walker", "walkers"), "hunter": True, "hp": [100, 160, 200], "walk": 1.0, "run": [1.8, 1.8, 2.0],
               "melee": 1.8, "damage": [10, 12, 13], "fireRate": 1.4, "eye": 1.55, "height": 1.75, "radius": 0.35,
               "sight": 40, "listen": 40},
    "Runner": {"label": ("runner", "runners"), "hunter": True, "hp": [60, 90, 110], "walk": 1.5, "run": [4.5, 4.5, 5.0],
               "melee": 1.8, "damage": [6, 7, 7], "fireRate": 1.0, "eye": 1.55, "height": 1.75, "radius": 0.3,
               "sight": 40, "listen": 40},
    "Brute": {"label": ("brute", "brutes"), "hunter": True, "hp": [400, 420, 450], "walk": 0.8, "run": 1.4,
              "melee": 2.2, "damage": [25, 30, 35], "fireRate": 2.0, "eye": 2.05, "height": 2.3, "radius": 0.5,
              "sight": 40, "listen": 40},
    "Rifleman": {"label": ("rifleman", "riflemen"), "hunter": False, "hp": [120, 170, 200], "walk": 1.2, "run": 3.0,
                 "shoot": 60, "damage": [6, 9, 10], "fireRate": 1.0, "burst": 3, "accuracy": [0.64, 0.55, 0.47],
                 "firstShot": [3.4, 2.8, 2.2], "tell": 0.8, "eye": 1.6, "height": 1.8, "radius": 0.35, "sight": 70, "listen": 70},
    "Marksman": {"label": ("marksman", "marksmen"), "hunter": False, "hp": [90, 140, 160], "walk": 1.0, "run": 2.5,
                 "shoot": 120, "damage": [12, 18, 18], "fireRate": 2.4, "burst": 1, "accuracy": [0.61, 0.54, 0.44],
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
    """The flash of a scope's lens before a marksman's shot: hidden until the AI shows it, a
    star-shaped flare a metre across that never shrinks below 3 % of the view's height, so
    it catches the eye at 100 m through the player's scope and without it, fog or not."""
    return {"name": "Glint", "position": at, "active": False,
            "components": [{"type": "Flare", "color": [1.0, 0.97, 0.85], "size": 1.0, "minScreen": 0.03,
                            "towardEye": 0.3}]}


def at_tier(value, t):
    """A role's value for tier index t: one for every tier, or a list by tier."""
    return value[t] if isinstance(value, list) else value


def enemy_template(role, tier):
    r = ROLES[role]
    t = tier - 1
    walk, run = at_tier(r["walk"], t), at_tier(r["run"], t)
    name = f"{role}{tier}"
    hunter = r["hunter"]
    attack = {"type": "NpcAttack", "damage": r["damage"][t], "fireRate": r["fireRate"]}
    ai = {"type": "AI", "objectWithAnims": {"object": f"{name}/Model"}, "factionNum": 2, "eyeHeight": r["eye"],
          "huntPlayer": hunter, "walkSpeed": walk, "runSpeed": run, "walkAnimSpeed": walk,
          "runAnimSpeed": run / 3, "attackRange": r["sight"], "listenRange": r["listen"],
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
        {"type": "NavMeshAgent", "speed": walk, "acceleration": 60, "radius": min(r["radius"] + 0.05, 0.5),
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
