"""Pictures of the weapon store and the character selection: category and weapon icons,
attachment and skin pictures (skins double as the models' textures), character
portraits, and the list-button frames. Run from the repository root:
python3 scripts/pictures/weapons.py"""
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from png import Canvas  # noqa: E402

OUT = "content/pictures/weapons"
CLEAR = (0, 0, 0, 0)
DARK = (40, 44, 52, 255)
STEEL = (150, 156, 166, 255)
WOOD = (140, 92, 50, 255)
GLASS = (90, 170, 220, 255)


def rifle(c, x, y, length, stock=WOOD, scope=True, barrel=STEEL):
    """A side view of a long gun, muzzle to the right."""
    c.rect(x, y + 8, length // 4, 10, stock)                      # stock
    c.rect(x + length // 4, y + 6, length // 3, 10, DARK)         # receiver
    c.rect(x + length // 4 + length // 3, y + 9, length - length // 4 - length // 3, 4, barrel)
    c.rect(x + length // 3, y + 16, 6, 10, DARK)                  # grip
    c.rect(x + length // 2, y + 16, 8, 12, DARK)                  # magazine
    if scope:
        c.rect(x + length // 4 + 4, y, length // 3 - 8, 6, DARK)
        c.circle(x + length // 4 + length // 3 - 5, y + 3, 3, GLASS)


def icon(name, w, h, paint, bg=CLEAR):
    c = Canvas(w, h, bg)
    paint(c)
    c.save(os.path.join(OUT, name + ".png"))


def categories():
    def card(colour):
        def paint(c):
            c.gradient(colour, tuple(int(v * 0.55) for v in colour[:3]) + (255,))
            c.frame(0, 0, c.width, c.height, 3, (255, 255, 255, 160))
        return paint

    def assault(c):
        card((70, 120, 90, 255))(c)
        rifle(c, 14, 34, 100, stock=DARK, scope=False)

    def sniper(c):
        card((60, 90, 140, 255))(c)
        rifle(c, 8, 34, 112)

    def shotgun(c):
        card((140, 80, 60, 255))(c)
        rifle(c, 18, 34, 92, scope=False, barrel=(110, 110, 118, 255))
        c.rect(70, 48, 30, 4, WOOD)  # pump

    icon("cat_assault", 128, 96, assault)
    icon("cat_sniper", 128, 96, sniper)
    icon("cat_shotgun", 128, 96, shotgun)


def weapons():
    looks = {
        "w_carbine": dict(stock=DARK, scope=False), "w_ranger": dict(stock=WOOD, scope=False),
        "w_tempest": dict(stock=(70, 80, 60, 255), scope=True), "w_hawk": dict(stock=WOOD),
        "w_longbow": dict(stock=(60, 60, 70, 255)), "w_thunder": dict(stock=(120, 40, 40, 255)),
        "w_breacher": dict(stock=WOOD, scope=False), "w_riot": dict(stock=DARK, scope=False),
        "w_mauler": dict(stock=(90, 90, 40, 255), scope=False),
    }
    for name, look in looks.items():
        icon(name, 128, 48, lambda c, look=look: rifle(c, 4, 10, 120, **look))


def attachments():
    icon("muzzle_standard", 64, 64, lambda c: c.rect(8, 28, 48, 8, STEEL))
    icon("muzzle_brake", 64, 64, lambda c: (c.rect(8, 28, 30, 8, STEEL), c.rect(38, 22, 18, 20, DARK),
                                           c.rect(42, 26, 3, 12, STEEL), c.rect(49, 26, 3, 12, STEEL)))
    icon("muzzle_silencer", 64, 64, lambda c: (c.rect(4, 29, 16, 6, STEEL), c.rect(20, 22, 40, 20, DARK)))
    icon("sight_iron", 64, 64, lambda c: (c.rect(10, 40, 44, 6, DARK), c.rect(14, 26, 6, 14, DARK),
                                         c.rect(44, 26, 6, 14, DARK)))
    icon("sight_red", 64, 64, lambda c: (c.rect(14, 36, 36, 10, DARK), c.circle(32, 26, 12, DARK, ring=4),
                                        c.circle(32, 26, 3, (230, 40, 40, 255))))
    icon("sight_scope", 64, 64, lambda c: (c.rect(6, 24, 52, 14, DARK), c.circle(54, 31, 6, GLASS),
                                          c.rect(28, 38, 8, 8, DARK)))


def skins():
    def camo(base, spots):
        def paint(c):
            c.rect(0, 0, c.width, c.height, base)
            for i, (x, y, r) in enumerate([(12, 10, 9), (44, 18, 11), (24, 40, 10), (52, 52, 8), (6, 56, 7)]):
                c.circle(x, y, r, spots[i % len(spots)])
        return paint

    icon("skin_factory", 64, 64, lambda c: c.rect(0, 0, 64, 64, (78, 84, 96, 255)))
    icon("skin_desert", 64, 64, camo((200, 170, 110, 255), [(150, 110, 60, 255), (230, 205, 150, 255)]))
    icon("skin_forest", 64, 64, camo((70, 100, 50, 255), [(40, 60, 30, 255), (120, 100, 60, 255)]))
    icon("skin_arctic", 64, 64, camo((225, 230, 235, 255), [(160, 170, 180, 255), (250, 250, 250, 255)]))
    icon("skin_tiger", 64, 64, lambda c: (c.rect(0, 0, 64, 64, (230, 130, 30, 255)),
                                         [c.line(x, 0, x + 14, 64, 4, (30, 20, 10, 255)) for x in (0, 18, 36, 54)]))


def portraits():
    heroes = {
        "hero_scout": ((90, 120, 80, 255), (220, 180, 140, 255), (60, 80, 50, 255)),
        "hero_marksman": ((60, 70, 110, 255), (200, 150, 110, 255), (30, 30, 40, 255)),
        "hero_ranger": ((120, 90, 60, 255), (240, 200, 160, 255), (150, 40, 30, 255)),
        "hero_ghost": ((50, 50, 55, 255), (180, 140, 110, 255), (20, 20, 20, 255)),
    }
    for name, (bg, skin, gear) in heroes.items():
        def paint(c, bg=bg, skin=skin, gear=gear):
            c.gradient(bg, tuple(int(v * 0.5) for v in bg[:3]) + (255,))
            c.rect(24, 62, 48, 34, gear)           # shoulders
            c.circle(48, 44, 18, skin)             # head
            c.rect(28, 22, 40, 10, gear)           # cap / helmet
            c.rect(38, 40, 6, 4, DARK)
            c.rect(52, 40, 6, 4, DARK)
            c.frame(0, 0, 96, 96, 3, (255, 255, 255, 180))
        icon(name, 96, 96, paint)


def frames():
    icon("slot", 128, 64, lambda c: (c.gradient((60, 66, 78, 235), (36, 40, 48, 235)),
                                    c.frame(0, 0, 128, 64, 2, (120, 130, 150, 255))))
    icon("slot_border", 128, 64, lambda c: c.frame(0, 0, 128, 64, 5, (255, 200, 60, 255)))
    icon("lock", 48, 48, lambda c: (c.circle(24, 18, 11, (230, 230, 230, 255), ring=4),
                                   c.rect(10, 20, 28, 22, (230, 230, 230, 255)), c.rect(22, 27, 4, 8, DARK)))
    icon("stat_bg", 64, 16, lambda c: c.rect(0, 0, 64, 16, (20, 22, 28, 200)))


if __name__ == "__main__":
    os.makedirs(OUT, exist_ok=True)
    categories()
    weapons()
    attachments()
    skins()
    portraits()
    frames()
