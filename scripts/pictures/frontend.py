"""Pictures of the front end: splash, loading screens, menu backdrop, panels, buttons
and icons. Run from the repository root: python3 scripts/pictures/frontend.py"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from png import Canvas  # noqa: E402

OUT = "content/pictures/frontend"


def ridge(c, base, amplitude, period, phase, color):
    """A jagged hill line filled down to the bottom edge."""
    for x in range(c.width):
        h = base + amplitude * (math.sin(x / period + phase) + 0.5 * math.sin(x / (period * 0.37) + phase * 2))
        c.rect(x, int(h), 1, c.height - int(h), color)


def reticle(c, cx, cy, r, color):
    c.circle(cx, cy, r, color, ring=2)
    c.line(cx - r - 6, cy, cx - 5, cy, 2, color)
    c.line(cx + 5, cy, cx + r + 6, cy, 2, color)
    c.line(cx, cy - r - 6, cx, cy - 5, 2, color)
    c.line(cx, cy + 5, cx, cy + r + 6, 2, color)
    c.circle(cx, cy, 1.5, (220, 40, 40, 255))


def landscape(top, bottom, hills, sun=None):
    c = Canvas(256, 144)
    c.gradient(top, bottom)
    if sun:
        c.circle(*sun)
    for base, amp, period, phase, color in hills:
        ridge(c, base, amp, period, phase, color)
    return c


def splash():
    c = landscape((255, 140, 60, 255), (90, 40, 70, 255),
                  [(92, 10, 23, 0.4, (60, 30, 50, 255)), (112, 8, 13, 2.0, (25, 15, 25, 255))],
                  sun=(190, 78, 22, (255, 220, 120, 255)))
    reticle(c, 128, 66, 34, (20, 20, 20, 230))
    return c


def loading(variant):
    if variant == 1:
        c = landscape((40, 60, 110, 255), (140, 160, 190, 255),
                      [(88, 14, 19, 1.0, (70, 80, 100, 255)), (110, 9, 11, 3.0, (30, 35, 45, 255))],
                      sun=(60, 30, 10, (240, 240, 220, 255)))
    else:
        c = landscape((20, 70, 50, 255), (150, 170, 110, 255),
                      [(84, 12, 29, 2.5, (50, 80, 50, 255)), (108, 10, 9, 0.7, (25, 40, 25, 255))])
        for x in (40, 70, 200, 225):  # water towers on the ridge
            c.rect(x, 70, 10, 8, (30, 30, 30, 255))
            c.rect(x + 4, 78, 2, 12, (30, 30, 30, 255))
    reticle(c, 200 if variant == 1 else 60, 50, 22, (250, 250, 250, 200))
    return c


def menu_backdrop():
    c = landscape((30, 35, 55, 255), (90, 60, 60, 255),
                  [(80, 10, 31, 1.7, (50, 45, 60, 255)), (104, 12, 17, 0.2, (28, 24, 34, 255)),
                   (126, 5, 7, 1.1, (15, 12, 18, 255))],
                  sun=(222, 34, 11, (230, 210, 170, 255)))
    for i in range(30):  # a few stars
        c.rect((i * 53) % 256, (i * 29) % 50, 1, 1, (255, 255, 255, 180))
    return c


def panel(fill, border):
    """Opaque panel with a thin frame: drawn large, so the frame stays thin when stretched."""
    c = Canvas(192, 192)
    c.rect(0, 0, 192, 192, fill)
    c.frame(0, 0, 192, 192, 4, border)
    c.frame(6, 6, 180, 180, 1, tuple(v // 2 for v in border[:3]) + (255,))
    return c


def button(top, bottom, border):
    c = Canvas(128, 48)
    for y in range(44):
        t = y / 43
        c.rect(2, 2 + y, 124, 1, tuple(int(top[i] + (bottom[i] - top[i]) * t) for i in range(4)))
    c.frame(0, 0, 128, 48, 3, border)
    c.rect(6, 5, 116, 3, (255, 255, 255, 70))  # highlight
    return c


def coin():
    c = Canvas(48, 48)
    c.circle(24, 24, 21, (200, 140, 20, 255))
    c.circle(24, 24, 17, (250, 200, 50, 255))
    c.rect(21, 13, 6, 22, (200, 140, 20, 255))
    return c


def diamond():
    c = Canvas(48, 48)
    for y in range(40):
        half = y * 20 // 14 if y < 14 else (40 - y) * 20 // 26
        shade = (120, 220, 255, 255) if y < 14 else (50, 150, 230, 255)
        c.rect(24 - half, 4 + y, 2 * half, 1, shade)
    c.line(14, 18, 34, 18, 1, (230, 250, 255, 255))
    return c


def tick():
    c = Canvas(48, 48)
    c.line(10, 26, 20, 36, 6, (60, 210, 90, 255))
    c.line(20, 36, 39, 12, 6, (60, 210, 90, 255))
    return c


def back_arrow():
    c = Canvas(48, 48)
    c.line(14, 24, 38, 24, 6, (255, 255, 255, 255))
    c.line(14, 24, 26, 12, 6, (255, 255, 255, 255))
    c.line(14, 24, 26, 36, 6, (255, 255, 255, 255))
    return c


def gear():
    c = Canvas(48, 48)
    for k in range(8):
        a = k * math.pi / 4
        c.line(24, 24, 24 + 19 * math.cos(a), 24 + 19 * math.sin(a), 7, (230, 230, 230, 255))
    c.circle(24, 24, 14, (230, 230, 230, 255))
    c.circle(24, 24, 6, (0, 0, 0, 0))
    c.circle(24, 24, 6, (60, 60, 70, 255))
    return c


def dots():
    c = Canvas(48, 48)
    for x in (12, 24, 36):
        c.circle(x, 24, 5, (255, 255, 255, 255))
    return c


def main():
    os.makedirs(OUT, exist_ok=True)
    pictures = {
        "splash": splash(),
        "loading1": loading(1),
        "loading2": loading(2),
        "menu_backdrop": menu_backdrop(),
        "panel": panel((24, 28, 40, 255), (200, 160, 60, 255)),
                "button_green": button((110, 200, 70, 255), (40, 120, 30, 255), (20, 60, 15, 255)),
        "button_orange": button((255, 180, 60, 255), (200, 100, 20, 255), (100, 50, 10, 255)),
        "button_blue": button((90, 160, 240, 255), (30, 80, 170, 255), (15, 40, 90, 255)),
        "button_red": button((240, 90, 80, 255), (160, 30, 30, 255), (80, 15, 15, 255)),
        "button_grey": button((150, 155, 165, 255), (80, 85, 95, 255), (40, 42, 48, 255)),
        "coin": coin(),
        "diamond": diamond(),
        "tick": tick(),
        "back": back_arrow(),
        "gear": gear(),
        "more": dots(),
    }
    for name, canvas in pictures.items():
        canvas.save(os.path.join(OUT, name + ".png"))


if __name__ == "__main__":
    main()
