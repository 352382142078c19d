"""Pictures of the in-mission windows: outcome banners, rating stars and hint hand,
wave markers, the pause and head-shot icons. Run from the repository root:
python3 scripts/pictures/mission.py"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from png import Canvas  # noqa: E402

OUT = "content/pictures/mission"


def banner(top, bottom, border):
    """A wide ribbon with folded tails, for the outcome panels' titles."""
    c = Canvas(256, 64)
    for x, w in ((0, 28), (228, 28)):  # tails, darker, behind the ribbon
        c.rect(x, 18, w, 40, tuple(v * 2 // 3 for v in bottom[:3]) + (255,))
    for y in range(52):
        t = y / 51
        c.rect(16, 4 + y, 224, 1, tuple(int(top[i] + (bottom[i] - top[i]) * t) for i in range(4)))
    c.frame(16, 4, 224, 52, 3, border)
    c.rect(22, 9, 212, 3, (255, 255, 255, 70))
    return c


def star(fill, edge):
    c = Canvas(64, 64)
    points = []
    for k in range(10):
        a = -math.pi / 2 + k * math.pi / 5
        r = 29 if k % 2 == 0 else 12
        points.append((32 + r * math.cos(a), 33 + r * math.sin(a)))
    for y in range(64):  # even-odd fill of the outline
        xs = []
        for (x0, y0), (x1, y1) in zip(points, points[1:] + points[:1]):
            if (y0 <= y + 0.5 < y1) or (y1 <= y + 0.5 < y0):
                xs.append(x0 + (y + 0.5 - y0) * (x1 - x0) / (y1 - y0))
        xs.sort()
        for a, b in zip(xs[::2], xs[1::2]):
            c.rect(int(a), y, int(b) - int(a) + 1, 1, fill)
    for (x0, y0), (x1, y1) in zip(points, points[1:] + points[:1]):
        c.line(x0, y0, x1, y1, 2, edge)
    return c


def hand():
    """A pointing hand, finger up, that hints at the stars."""
    c = Canvas(64, 64)
    skin, line = (250, 215, 175, 255), (120, 80, 50, 255)
    c.rect(26, 4, 12, 30, line)
    c.rect(28, 6, 8, 28, skin)
    c.rect(16, 28, 34, 30, line)
    c.rect(18, 30, 30, 26, skin)
    for x in (27, 36):  # folded fingers
        c.rect(x, 30, 1, 12, line)
    c.rect(18, 54, 30, 8, (60, 110, 200, 255))  # cuff
    return c


def wave_marker(color):
    c = Canvas(48, 48)
    c.circle(24, 24, 20, (20, 20, 20, 200))
    c.circle(24, 24, 20, color, ring=4)
    c.circle(24, 24, 7, color)
    return c


def pause_icon():
    c = Canvas(64, 64)
    c.circle(32, 32, 30, (20, 24, 34, 220))
    c.circle(32, 32, 30, (255, 255, 255, 255), ring=3)
    c.rect(21, 18, 8, 28, (255, 255, 255, 255))
    c.rect(35, 18, 8, 28, (255, 255, 255, 255))
    return c


def headshot_icon():
    c = Canvas(48, 48)
    c.circle(24, 26, 16, (230, 230, 220, 255))  # head
    c.rect(14, 38, 20, 8, (230, 230, 220, 255))
    c.circle(24, 22, 9, (220, 40, 40, 255), ring=2)  # reticle on it
    c.line(24, 8, 24, 36, 2, (220, 40, 40, 255))
    c.line(10, 22, 38, 22, 2, (220, 40, 40, 255))
    return c


def crosshair():
    """The hip-fire sight: four short ticks round a gap and a centre dot, dark-edged to read on sky and ground."""
    c = Canvas(32, 32)
    for ink, grow in (((0, 0, 0, 160), 1), ((255, 255, 255, 235), 0)):
        c.rect(15 - grow, 2 - grow, 2 + 2 * grow, 9 + 2 * grow, ink)
        c.rect(15 - grow, 21 - grow, 2 + 2 * grow, 9 + 2 * grow, ink)
        c.rect(2 - grow, 15 - grow, 9 + 2 * grow, 2 + 2 * grow, ink)
        c.rect(21 - grow, 15 - grow, 9 + 2 * grow, 2 + 2 * grow, ink)
        c.circle(16, 16, 1.5 + grow, ink)
    return c


def crosshair_dot():
    """The smallest sight: a dark-edged dot at the aim point."""
    c = Canvas(32, 32)
    for ink, grow in (((0, 0, 0, 160), 1), ((255, 255, 255, 235), 0)):
        c.circle(16, 16, 3 + grow, ink)
    return c


def crosshair_circle():
    """A dark-edged ring round the aim point with a dot in its middle."""
    c = Canvas(32, 32)
    for k in range(0, 360, 3):
        a = math.radians(k)
        c.circle(16 + 11 * math.cos(a), 16 + 11 * math.sin(a), 2.5, (0, 0, 0, 160))
    for k in range(0, 360, 3):
        a = math.radians(k)
        c.circle(16 + 11 * math.cos(a), 16 + 11 * math.sin(a), 1.2, (255, 255, 255, 235))
    c.circle(16, 16, 2.5, (0, 0, 0, 160))
    c.circle(16, 16, 1.5, (255, 255, 255, 235))
    return c


def hit_marker():
    """Four diagonal strokes round the aim point; tinted when shown (white a hit, red a kill)."""
    c = Canvas(48, 48)
    for x0, y0, x1, y1 in ((6, 6, 17, 17), (42, 6, 31, 17), (6, 42, 17, 31), (42, 42, 31, 31)):
        c.line(x0, y0, x1, y1, 4, (255, 255, 255, 255))
    return c


def vignette_edge(edge):
    """White fading in from one screen edge, tinted when shown (red, or blue for colour-blind
    eyes): the damage flash is built of the four edges."""
    long, deep = 64, 64
    horizontal = edge in ("top", "bottom")
    c = Canvas(long if horizontal else deep, deep if horizontal else long)
    for i in range(deep):
        t = 1 - i / (deep - 1)  # 1 at the edge
        color = (255, 255, 255, int(255 * t * t))
        at = i if edge in ("top", "left") else deep - 1 - i
        if horizontal:
            c.rect(0, at, long, 1, color)
        else:
            c.rect(at, 0, 1, long, color)
    return c


def damage_arrow():
    """An arc near the top of a ring round the aim point with a wedge pointing out of it: turned
    toward whoever hit the player. Dark-edged red, so it reads on sky and on sand."""
    size, centre, radius = 128, 64, 44
    c = Canvas(size, size)
    for ink, grow in (((40, 0, 0, 200), 2), ((235, 40, 30, 255), 0)):
        for k in range(-24, 25):
            a = math.radians(k) - math.pi / 2
            c.circle(centre + radius * math.cos(a), centre + radius * math.sin(a), 3 + grow, ink)
        for y in range(3 - grow, 19):  # the wedge: widest at the arc, a point toward the attacker
            half = (y - 3 + grow) * 0.8
            c.rect(int(centre - half), y, int(2 * half) + 1, 1, ink)
    return c


def main():
    os.makedirs(OUT, exist_ok=True)
    pictures = {
        "victory_banner": banner((255, 215, 90, 255), (210, 140, 20, 255), (110, 70, 10, 255)),
        "defeat_banner": banner((230, 80, 70, 255), (140, 25, 25, 255), (70, 10, 10, 255)),
        "star_on": star((255, 205, 40, 255), (150, 100, 10, 255)),
        "star_off": star((70, 74, 86, 255), (30, 32, 40, 255)),
        "hand": hand(),
        "wave_marker": wave_marker((170, 175, 185, 255)),
        "wave_glow": wave_marker((120, 240, 110, 255)),
        "pause": pause_icon(),
        "headshot": headshot_icon(),
        "crosshair": crosshair(),
        "crosshair_dot": crosshair_dot(),
        "crosshair_circle": crosshair_circle(),
        "hit_marker": hit_marker(),
        "damage_arrow": damage_arrow(),
        **{f"vignette_{edge}": vignette_edge(edge) for edge in ("top", "right", "bottom", "left")},
    }
    for name, canvas in pictures.items():
        canvas.save(os.path.join(OUT, name + ".png"))


if __name__ == "__main__":
    main()
