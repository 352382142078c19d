#!/usr/bin/env python3
"""Writes the mission scene content/scenes/GamePlay.json.

The scene is assembled from the templates that own each part, so they stay the one
place to change them: the player (content/templates/Player.json) with the view control on
its main camera and the scope on each of its rifles, and the in-mission panels that the
mission controller shows and hides (HUD, instructions, victory, defeat, fade, rating
prompt). Around them it adds what only the scene has: the sun, the mission controller
with the bullet camera (which replays the shot that kills the last enemy) and the pause
key, the intro camera, the scope overlay with its zoom slider, the controls strip and the
controls tutorial of the first mission.
The mission's place, enemies and waves come with the active group's content, which the
controller spawns. Run it again after changing any of those templates:

    python3 scripts/content/make_gameplay_scene.py
"""
import copy
import json
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
CONTENT = ROOT / "content"

# Panels the controller drives as scene objects, copied from their templates as they stand.
PANELS = ["WinObjective", "WinInstructions", "WinVictory", "WinDefeat", "PnWait", "WinRateUs"]

PLAYER_CAMERA = "Player/Lean/Camera Rig/Main Camera"
WEAPONS = PLAYER_CAMERA + "/Weapons"
# The mission cameras' sky, and a haze of its colour that is thick by the far edge of a
# level's ground (130 m ahead of the post, 170 m at the corners) so the world does not end
# in a line; enemies stand within 100 m, where it is still light.
SKY = "#9fb8cf"
FOG = {"fogStart": 90, "fogEnd": 340}

# Camera layer masks: the held weapon is on layer 8, drawn only by the weapon camera.
WEAPON_LAYER = 8
WORLD_LAYERS = ~(1 << WEAPON_LAYER)
# The scope's field of view, degrees: narrowest and widest (about 12x and 2x magnification).
SCOPE_FOV = (5, 30)


def template(name):
    root = json.loads((CONTENT / "templates" / (name + ".json")).read_text())["root"]
    root.setdefault("name", name)
    return root


def child(node, path):
    for part in path.split("/")[1:]:
        node = next(c for c in node["children"] if c["name"] == part)
    return node


def ref(path, component=None):
    out = {"object": path}
    if component:
        out["component"] = component
    return out


def rect(anchor_min, anchor_max, offset=(0, 0), size=(0, 0), pivot=(0.5, 0.5)):
    return {"type": "RectLayout", "anchorMin": list(anchor_min), "anchorMax": list(anchor_max),
            "offset": list(offset), "pivot": list(pivot), "size": list(size)}


def image(color, picture=None):
    out = {"type": "Image", "color": color, "raycastTarget": False}
    if picture:
        out["picture"] = picture
    return out


# Every weapon of the player that can aim (each character's rifle) looks through the scope,
# and each round it fires is heard (its report, flat at the player's ear) and shows: a tracer
# from the centre of the view, a flash at its muzzle and a puff where it lands, blood on a
# wounded character (its final-bullet effect); both are bound to the weapon's fire event.
# Seen from behind in third person: the figure of whoever carries the held rifle (the
# characters' own figures, in the weapon slots' order; the knife's slot has none), feet on
# the ground below the capsule's centre, with the rifle raised to the right shoulder so it
# shows beside the head from behind. The view camera shows it only then.
SHOULDERED_RIFLE = [0.2, 1.42, 0.32]


def body(root):
    characters = json.loads((CONTENT / "assets" / "Characters.json").read_text())
    figures = []
    for character in characters["characters"]:
        figure = template(character["characterTemplate"]["template"])
        figure["components"] = []  # no turning on a stand
        figure["active"] = False
        for part in figure["children"]:
            if part["name"] == "Rifle":
                part["position"] = SHOULDERED_RIFLE
        figures.append(figure)
    root["children"].append({"name": "Body", "position": [0, -0.9, 0], "children": figures})
    root["components"].append({"type": "ThirdPersonBody",
                               "models": [None] + [ref("Player/Body/" + f["name"]) for f in figures]})


def player():
    root = template("Player")
    root["active"] = False  # shown and placed by the wave director when the mission starts
    body(root)
    child(root, "Player/Lean/Camera Rig")["components"].append({"type": "ScopeSway"})
    camera = child(root, PLAYER_CAMERA)
    next(c for c in camera["components"] if c["type"] == "Camera").update(backgroundColor=SKY, **FOG)
    camera["components"].append({"type": "CameraControl", "playerObj": ref("Player")})
    for weapon in child(root, WEAPONS)["children"]:
        behaviour = next(c for c in weapon["components"] if c["type"] == "WeaponBehavior")
        if not behaviour.get("canZoom", True):
            continue
        path = WEAPONS + "/" + weapon["name"]
        behaviour["onFire"] = [{"target": ref(path), "component": "ShotSound", "handler": "Play"},
                               {"target": ref(path), "component": "LastBullet", "handler": "FinalBullet"}]
        weapon["components"] += [
            {"type": "ShotSound", "clip": "sounds/gunShot"},
            {"type": "ScopeHandler",
             "scopeImage": ref("ScopeCanvas/ScopeOverlay"),
             "reticleImage": ref("ScopeCanvas/ScopeOverlay/Sight/Reticle", "Image"),
             "reticle": "shooting/reticle_duplex",
             "zoomSlider": ref("ScopeCanvas/ScopeOverlay/ZoomSlider", "Slider")},
            {"type": "LastBullet",
             "Bullets": {"template": "Tracer"},
             "LifeTimeBullet": 1,
             "MuzzlePoint": ref(path + "/Muzzle"),
             "MuzzleFX": {"template": "MuzzleFlash"},
             "ImpactFX": {"template": "ImpactDust"},
             "BloodFX": {"template": "BloodPuff"},
             "WoundFX": {"template": "WoundMark"},
             "ImpactSound": "sounds/bulletImpact",
             "BloodSound": "sounds/bodyHit",
             "ShellSound": "sounds/shellDrop",
             "NormalCamera": ref(PLAYER_CAMERA, "Camera"),
             "Spread": 2},
        ]
    return root


# The sniper's view through the scope: the round sight centred, as high as a 16:9 screen,
# black around it; in it the reticle of the sight in hand (each rifle's ScopeHandler puts
# its own on "Reticle") under the lens's dark edge and vignette; the zoom slider (the scope's field of view in degrees) and the wheel's
# caption until the wheel has been used. The scope resets the slider to 100, which the
# range clamps to its widest view, so the first look through the scope already magnifies
# against the 60 degree view without it. The desktop client feeds mouse look while an
# object tagged "ScopeOverlay" is drawn.
def scope_canvas():
    black = "#000000"
    overlay = {"name": "ScopeOverlay", "tag": "ScopeOverlay", "active": False, "components": [
        rect((0, 0), (1, 1))], "children": [
        # The lens keeps its size at any UI scale: the black around it is cut to it.
        {"name": "Sight", "components": [dict(rect((0.5, 0.5), (0.5, 0.5), size=(720, 720)), keepSize=True)],
         "children": [
            {"name": "Reticle", "components": [rect((0, 0), (1, 1)), image("#ffffff", "shooting/reticle_duplex")]},
            {"name": "Lens", "components": [rect((0, 0), (1, 1)), image("#ffffff", "shooting/scope_lens")]}]},
        {"name": "Left", "components": [rect((0, 0), (0.5, 1), offset=(-360, 0)), image(black)]},
        {"name": "Right", "components": [rect((0.5, 0), (1, 1), offset=(360, 0)), image(black)]},
        # A screen narrower than 16:9 is taller than the sight: black above and below it.
        {"name": "Top", "components": [rect((0, 0.5), (1, 1), offset=(0, 360)), image(black)]},
        {"name": "Bottom", "components": [rect((0, 0), (1, 0.5), offset=(0, -360)), image(black)]},
        {"name": "ZoomSlider", "components": [
            rect((0.5, 0), (0.5, 0), offset=(0, 48), size=(420, 28)),
            {"type": "Slider", "minValue": SCOPE_FOV[0], "maxValue": SCOPE_FOV[1], "value": SCOPE_FOV[1]}]},
        {"name": "ZoomCaption", "components": [
            rect((0.5, 0), (0.5, 0), offset=(0, 90), size=(420, 32)),
            {"type": "Text", "text": "WHEEL TO ZOOM", "fontSize": 22, "color": "#d8d8d8",
             "alignment": "Center"},
            {"type": "ZoomHint"}]},
    ]}
    return {"name": "ScopeCanvas", "components": [{"type": "Canvas", "sortOrder": 5}], "children": [overlay]}


# The controls strip shown while the mission is played (the touch-controls overlay's place),
# right of the medium rectangle's place so the pause and result windows' ad leaves it clear.
# The words sit on a dark band: the held rifle passes behind the strip's middle.
def controls():
    hint = "RIGHT BUTTON: SCOPE    WHEEL: ZOOM    SHIFT: HOLD BREATH    LEFT BUTTON: FIRE    R: RELOAD    ESC: PAUSE"
    return {"name": "WinControls", "components": [{"type": "Canvas", "sortOrder": 8}], "children": [
        {"name": "Band", "components": [
            rect((0.5, 0), (0.5, 0), offset=(150, 8), size=(960, 36), pivot=(0.5, 0)), image("#000000a0")]},
        {"name": "Hint", "components": [
            rect((0.5, 0), (0.5, 0), offset=(150, 13), size=(940, 26), pivot=(0.5, 0)),
            {"type": "Text", "text": hint, "fontSize": 18, "color": "#ffffffd8", "alignment": "Center"}]},
    ]}


def text(name, rect_, value, size, color="#ffffff", alignment="Center"):
    return {"name": name, "components": [rect_, {"type": "Text", "text": value, "fontSize": size, "color": color,
                                                  "alignment": alignment}]}


# The controls tutorial of the campaign's first mission: a short briefing (the dialogue,
# advanced with NEXT, the mission held still under it), then one hint per control, each in
# the place of the one before three seconds after the player first uses it. The
# controller shows it when the first mission starts until it has been played to its end.
# Right of the medium rectangle's place and below the top banner; each hint on a dark band
# so it reads over a bright sky.
TUTORIAL_STEPS = [
    ("Look", "LookTrack", "Mouse X", "LOOK: move the mouse"),
    ("Scope", "LookTrack", "Zoom", "SCOPE: right button or Z"),
    ("Zoom", "LookTrack", "Mouse Scroll Wheel", "ZOOM: mouse wheel"),
    ("Fire", "FireBtn", "Fire", "FIRE: left button"),
    ("Reload", "Reload", "Reload", "RELOAD: R"),
    ("Change weapon", "GunChange", "GunChange", "CHANGE WEAPON: Q"),
]
TUTORIAL_LINES = [
    ("Sergeant", "Welcome to the roof. Walkers are on their way; use the time for a quick drill."),
    ("Sergeant", "Each control comes up on the right once you have used the one before. Ready?"),
]


def tutorial():
    window = {"name": "Window", "components": [
        rect((0.5, 0), (0.5, 0), offset=(150, 130), size=(820, 220), pivot=(0.5, 0)),
        {"type": "Image", "picture": "frontend/panel"}], "children": [
        text("txtSpeaker", rect((0, 1), (1, 1), offset=(0, -34), size=(-60, 40)), "", 30, "#ffd36a", "Left"),
        text("txtLine", rect((0, 0.5), (1, 0.5), offset=(0, 10), size=(-60, 90)), "", 26, "#ffffff", "Left"),
        {"name": "btnNext", "components": [
            rect((1, 0), (1, 0), offset=(-30, 20), size=(200, 64), pivot=(1, 0)),
            {"type": "Image", "picture": "frontend/button_green"}, {"type": "Button"}], "children": [
            text("Label", rect((0, 0), (1, 1)), "NEXT", 34)]},
    ]}
    hints = {"name": "Hints", "components": [rect((1, 1), (1, 1), offset=(-24, -200), size=(440, 88),
                                                  pivot=(1, 1))], "children": [
        {"name": name, "active": False, "components": [
            rect((0, 1), (1, 1), offset=(0, -24), size=(0, 44)), image("#00000080"),
            {"type": "Text", "text": f"{i + 1}/{len(TUTORIAL_STEPS)}  {hint}", "fontSize": 26, "color": "#ffe9a8",
             "alignment": "Center"},
            {"type": "TutorialInfo", "tutorialButtons": button, "AxixString": control}]}
        for i, (name, button, control, hint) in enumerate(TUTORIAL_STEPS)]}
    return {"name": "Tutorial", "active": False, "components": [
        {"type": "Canvas", "sortOrder": 9},
        {"type": "TutorialManager",
         "tutorials": [{"name": name, "obj": ref(f"Tutorial/Hints/{name}"), "tutorialButtons": button}
                       for name, button, _, _ in TUTORIAL_STEPS],
         "winControls": ref("WinControls"),
         "winTutorial": ref("Tutorial/Window")},
        {"type": "DialogueUI",
         "lines": [{"speaker": who, "text": line} for who, line in TUTORIAL_LINES],
         "txtSpeaker": ref("Tutorial/Window/txtSpeaker", "Text"),
         "txtLine": ref("Tutorial/Window/txtLine", "Text"),
         "btnNext": ref("Tutorial/Window/btnNext", "Button"),
         "onEnd": [{"target": ref("Tutorial"), "component": "TutorialManager", "handler": "InitTutorial"}]},
    ], "children": [window, hints]}



# The player's combat read-outs (the CombatHud on the canvas drives them): a crosshair and
# hit marker at the aim point, a head-shot callout over it (the kick takes the target down),
# the arrow round the aim point
# toward whoever hit the player, the rounds left at the bottom right with the reload notice
# and the hit points (bar and number) above, and the damage vignette's four edges. Above the
# scope so the counts and the flash show through it; clear of the bottom-left ad place.
def combat_hud():
    centre = (0.5, 0.5)
    edges = {"Top": rect((0, 1), (1, 1), size=(0, 150), pivot=(0.5, 1)),
             "Right": rect((1, 0), (1, 1), size=(190, 0), pivot=(1, 0.5)),
             "Bottom": rect((0, 0), (1, 0), size=(0, 150), pivot=(0.5, 0)),
             "Left": rect((0, 0), (0, 1), size=(190, 0), pivot=(0, 0.5))}
    vignette = [{"name": "Vignette " + edge, "active": False,
                 "components": [layout, image("#ffffff00", "mission/vignette_" + edge.lower())]}
                for edge, layout in edges.items()]
    panel = "CombatHud/Panel"
    return {"name": "CombatHud", "components": [
        {"type": "Canvas", "sortOrder": 6},
        {"type": "CombatHud", "player": ref("Player", "PlayerCharacter"), "panel": ref(panel),
         "crosshair": ref(panel + "/Crosshair"), "dotPicture": "mission/crosshair_dot",
         "circlePicture": "mission/crosshair_circle", "ammoText": ref(panel + "/Ammo", "Text"),
         "reloadNotice": ref(panel + "/Reloading"), "hitMarker": ref(panel + "/Hit Marker", "Image"),
         "headShotCallout": ref(panel + "/Head Shot"),
         "vignette": [ref(panel + "/" + v["name"], "Image") for v in vignette],
         "damageArrow": ref(panel + "/Damage Arrow", "Image"),
         "healthFill": ref(panel + "/Health/Fill", "Image"),
         "healthText": ref(panel + "/Health Points", "Text")}],
        "children": [{"name": "Panel", "active": False, "components": [rect((0, 0), (1, 1))], "children": vignette + [
            {"name": "Crosshair", "components": [rect(centre, centre, size=(32, 32)),
                                                 image("#ffffff", "mission/crosshair")]},
            {"name": "Hit Marker", "active": False, "components": [rect(centre, centre, size=(48, 48)),
                                                                   image("#ffffff00", "mission/hit_marker")]},
            {"name": "Head Shot", "active": False, "components": [
                rect(centre, centre, offset=(0, 64), size=(360, 40)),
                {"type": "Text", "text": "HEAD SHOT", "fontSize": 30, "color": "#ffd24a", "alignment": "Center"}]},
            {"name": "Ammo", "components": [
                rect((1, 0), (1, 0), offset=(-40, 60), size=(240, 44), pivot=(1, 0)),
                {"type": "Text", "text": "", "fontSize": 34, "color": "#ffffff", "alignment": "Right"}]},
            {"name": "Reloading", "active": False, "components": [
                rect((1, 0), (1, 0), offset=(-40, 106), size=(240, 30), pivot=(1, 0)),
                {"type": "Text", "text": "RELOADING", "fontSize": 22, "color": "#ffb347", "alignment": "Right"}]},
            {"name": "Health", "components": [rect((1, 0), (1, 0), offset=(-40, 150), size=(240, 24), pivot=(1, 0)),
                                              image("#00000090")], "children": [
                {"name": "Fill", "components": [rect((0, 0), (1, 1), size=(-6, -6)),
                                                {**image("#59d959"), "fillMethod": "Horizontal"}]}]},
            {"name": "Health Points", "components": [
                rect((1, 0), (1, 0), offset=(-290, 144), size=(120, 36), pivot=(1, 0)),
                {"type": "Text", "text": "", "fontSize": 30, "color": "#ffffff", "alignment": "Right"}]},
            {"name": "Damage Arrow", "active": False, "components": [rect(centre, centre, size=(260, 260)),
                                                                     image("#ffffff00", "mission/damage_arrow")]},
        ]}]}

def game_manager():
    rate = "WinRateUs/Panel"
    return {"name": "GameManager", "components": [
        {"type": "GameManager",
         "player": ref("Player"),
         "winControls": ref("WinControls"),
         "winMain": ref("WinObjective"),
         "winInstructions": ref("WinInstructions"),
         "winPause": {"template": "WinPause"},
         "winVictory": ref("WinVictory"),
         "winLevelComplete": {"template": "WinLevelComplete"},
         "winDefeat": ref("WinDefeat"),
         "txtDefeatCause": ref("WinDefeat/Subtitle", "Text"),
         "winLevelFail": {"template": "WinLevelFail"},
         "pnWait": ref("PnWait"),
         "winRateUs": ref("WinRateUs"),
         "missionTxt": ref("WinInstructions/Panel/txtObjective", "Text"),
         "lerpCam": ref("Intro Camera"),
         "lerpSpeed": 1.5,
         "tutorial": ref("Tutorial"),
         "stars": [ref(f"{rate}/Stars/Star{i}/On") for i in range(1, 6)],
         "hand": ref(f"{rate}/Hand"),
         "btnSubmit": ref(f"{rate}/btnSubmit"),
         "waveImages": [ref(f"WinObjective/Waves/Marker{i}") for i in range(5)],
         "waveGlowImages": [ref(f"WinObjective/Waves/Marker{i}/Glow") for i in range(5)],
         "txtWave": ref("WinObjective/txtWave", "Text"),
         "txtTargetEnemy": ref("WinObjective/Kills/txtTargetEnemy", "Text"),
         "audioVictory": "levelUpMusic"},
        {"type": "ShootBullet", "BulletCam": ref("Bullet Camera", "Camera"), "ImpactFX": {"template": "BloodPuff"}},
        # Over the bullet camera the screen shows the world and the round alone.
        {"type": "BulletCameraScreen", "overlays": [ref("WinObjective"), ref("WinControls")]},
        # The shot that kills the mission's last enemy plays the bullet camera.
        {"type": "FinalShotCamera", "player": ref("Player", "PlayerCharacter")},
        {"type": "PauseKey"},
    ]}


# The top banner ad is shown over the mission: the wave markers sit just under it.
def hud():
    root = template("WinObjective")
    layout = next(c for c in child(root, "WinObjective/Waves")["components"] if c["type"] == "RectLayout")
    layout["offset"] = [0, -96]
    return root


def scene():
    objects = [
        {"name": "Sun", "rotation": [50, 30, 0], "components": [
            {"type": "Light", "color": [1, 0.97, 0.9], "intensity": 0.95, "ambientColor": [0.4, 0.42, 0.48]}]},
        game_manager(),
        # Seen behind the briefing; flies to the level's fly-over end when it has one.
        {"name": "Intro Camera", "position": [30, 34, -34], "rotation": [28, -35, 0], "components": [
            {"type": "Camera", "fieldOfView": 60, "nearClipPlane": 0.3, "farClipPlane": 1000,
             "clearFlags": "Skybox", "backgroundColor": SKY, **FOG}]},
        # Rides beside the bullet, right at the muzzle at first: it sees everything but the
        # held weapon's layer, so the player's rifle stays out of the bullet's view.
        {"name": "Bullet Camera", "components": [
            {"type": "Camera", "enabled": False, "fieldOfView": 40, "depth": 3, "nearClipPlane": 0.01,
             "farClipPlane": 1000, "clearFlags": "Skybox", "backgroundColor": SKY,
             "cullingMask": WORLD_LAYERS, **FOG}]},
        player(),
        scope_canvas(),
        combat_hud(),
        controls(),
        tutorial(),
    ]
    objects += [hud()] + [template(name) for name in PANELS[1:]]
    return {"objects": objects}


def main():
    out = CONTENT / "scenes" / "GamePlay.json"
    out.write_text(json.dumps(scene(), indent=2) + "\n")
    print("wrote", out.relative_to(ROOT))


if __name__ == "__main__":
    main()
