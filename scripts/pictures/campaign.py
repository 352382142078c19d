"""Pictures of the campaign screens: one picture per mission group, the map backdrop,
the group highlight frame and the level-list lock. Run from the repository root:

    python3 scripts/pictures/campaign.py
"""
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from png import Canvas  # noqa: E402

OUT = "content/pictures/campaign"

# (file, sky top, sky bottom, ground, feature) per mission group, region by region.
GROUPS = [
    ("group_farmland", (150, 190, 230, 255), (230, 220, 180, 255), (110, 140, 60, 255), "barn"),
    ("group_township", (120, 150, 200, 255), (210, 190, 170, 255), (120, 110, 100, 255), "houses"),
    ("group_quarry", (110, 120, 170, 255), (220, 170, 120, 255), (150, 120, 90, 255), "cliff"),
    ("group_harbour", (60, 80, 130, 255), (170, 160, 170, 255), (40, 70, 110, 255), "cranes"),
    ("group_refinery", (50, 40, 70, 255), (200, 110, 70, 255), (70, 60, 60, 255), "towers"),
]


def group_picture(name, top, bottom, ground, feature):
    c = Canvas(128, 96)
    c.gradient(top, bottom)
    c.circle(100, 24, 10, (255, 240, 200, 255))
    c.rect(0, 64, 128, 32, ground)
    dark = (40, 40, 45, 255)
    if feature == "barn":
        c.rect(20, 40, 36, 26, (150, 50, 40, 255))
        c.line(18, 42, 38, 28, 3, dark)
        c.line(38, 28, 58, 42, 3, dark)
        c.rect(80, 50, 6, 16, dark)
        c.circle(83, 44, 10, (60, 100, 50, 255))
    elif feature == "houses":
        for i, h in enumerate((26, 34, 22, 30)):
            c.rect(10 + i * 28, 66 - h, 22, h, (90 + i * 15, 90, 100, 255))
            c.rect(16 + i * 28, 70 - h, 6, 6, (250, 220, 120, 255))
    elif feature == "cliff":
        for i in range(5):
            c.rect(i * 26, 30 + (i % 2) * 10, 28, 40, (130 - i * 6, 110 - i * 4, 90, 255))
        c.rect(70, 56, 24, 10, (220, 180, 40, 255))
    elif feature == "cranes":
        for x in (24, 76):
            c.rect(x, 20, 5, 46, (200, 80, 40, 255))
            c.rect(x - 10, 20, 36, 4, (200, 80, 40, 255))
        c.rect(40, 56, 46, 10, (90, 90, 100, 255))
    else:
        for i, x in enumerate((20, 50, 84)):
            c.rect(x, 24 + i * 6, 12, 42 - i * 6, (100, 95, 100, 255))
            c.circle(x + 6, 20 + i * 6, 5, (255, 160, 60, 200))
    c.frame(0, 0, 128, 96, 3, (20, 20, 25, 255))
    c.save(os.path.join(OUT, name + ".png"))


def map_backdrop():
    c = Canvas(160, 90)
    c.gradient((54, 74, 58, 255), (92, 112, 74, 255))
    for i in range(0, 160, 16):
        c.line(i, 0, i + 40, 90, 1, (70, 92, 64, 255))
    c.line(10, 70, 60, 40, 3, (160, 140, 100, 255))
    c.line(60, 40, 120, 55, 3, (160, 140, 100, 255))
    c.line(120, 55, 150, 20, 3, (160, 140, 100, 255))
    c.frame(0, 0, 160, 90, 2, (30, 40, 30, 255))
    c.save(os.path.join(OUT, "map_backdrop.png"))


def border():
    # Drawn at the group button's size: stretched from a small square its sides grew thick
    # enough to cover the caption.
    c = Canvas(230, 190)
    c.frame(0, 0, 230, 190, 6, (255, 210, 60, 255))
    c.save(os.path.join(OUT, "group_border.png"))


def lock():
    c = Canvas(48, 48)
    c.circle(24, 18, 11, (200, 200, 210, 255), ring=4)
    c.rect(10, 20, 28, 22, (210, 170, 40, 255))
    c.circle(24, 30, 4, (60, 50, 20, 255))
    c.save(os.path.join(OUT, "lock.png"))


def mission_card():
    c = Canvas(64, 64)
    c.gradient((30, 36, 48, 235), (18, 22, 30, 235))
    c.frame(0, 0, 64, 64, 2, (200, 170, 90, 255))
    c.save(os.path.join(OUT, "mission_card.png"))


def arrow(name, left):
    c = Canvas(64, 64)
    c.circle(32, 32, 30, (30, 110, 180, 255))
    for i in range(18):
        x = 22 + i if not left else 42 - i
        c.rect(x, 32 - (18 - i), 2, 2 * (18 - i), (255, 255, 255, 255))
    c.save(os.path.join(OUT, name + ".png"))


if __name__ == "__main__":
    os.makedirs(OUT, exist_ok=True)
    for g in GROUPS:
        group_picture(*g)
    map_backdrop()
    border()
    lock()
    mission_card()
    arrow("arrow_left", True)
    arrow("arrow_right", False)
