"""Portraits of the story's speakers: busts on a transparent ground, facing the viewer."""
import os

from svg import *  # noqa: F401,F403
import fighter as fi
from ui import cog

W, H = 300, 340


def shoulders(s, top, bottom, collar=None):
    items = [path("M20 340 Q24 250 96 236 L204 236 Q276 250 280 340 Z", fill=s.lin([top, bottom]), sw=LW)]
    if collar:
        items.append(path("M112 236 Q150 280 188 236", fill=collar, sw=LW))
    return items


def face_head(s, cx, cy, skin, skin_d, k=1.0):
    """The fighter's front head scaled into the portrait, centred on (cx, cy)."""
    who = {"skin": skin, "skin_d": skin_d, "cheek": "#FF9C8A"}
    return [group(fi.head_body(s, "front", who, False), transform="translate(%s %s) scale(%s) translate(-105 -104)" % (f(cx), f(cy), f(k)))]


def pip(s):
    items = shoulders(s, CREAM, "#E6D2B0", collar=TEAL)
    items.append(path(rounded_poly(star_points(150, 300, 22, 10), 2), fill=ORANGE, sw=LW_SMALL))
    items += face_head(s, 150, 140, SKIN, SKIN_D, 1.25)
    items.append(group(fi.hero_hair(s, "front"), transform="translate(150 140) scale(1.25) translate(-105 -104)"))
    return items


def nana(s):
    items = shoulders(s, "#8C5E4A", "#5A3A2E")
    items.append(rect(96, 250, 108, 90, 14, fill=s.lin([BROWN, BROWN_D]), sw=LW))
    items.append(rect(124, 276, 52, 34, 8, fill=BROWN_D, sw=LW_SMALL))
    items.append(circle(150, 36, 34, fill=s.lin(["#F2F2F5", "#B8B8C8"]), sw=LW))
    items += face_head(s, 150, 142, SKIN, SKIN_D, 1.2)
    items.append(path("M50 130 C40 40 260 40 250 130 Q240 80 150 74 Q60 80 50 130 Z", fill=s.lin(["#FFFFFF", "#C4C4D4"]), sw=LW))
    for ex in (110, 190):
        items.append(circle(ex, 145, 26, fill=WHITE, stroke=INK, sw=LW, opacity=0.35))
        items.append(circle(ex, 145, 26, fill=None, stroke=SUN_D, sw=5))
    items.append(line(136, 145, 164, 145, stroke=SUN_D, sw=5))
    return items


def tink(s):
    items = []
    body = s.rad([(0, "#FFE9A0"), (0.5, "#E0A54A"), (1, "#A06A2A")], cx=0.35, cy=0.3)
    items.append(path("M60 250 Q20 200 70 160 Q60 220 110 240 Z", fill=s.lin(["#E0A54A", "#A06A2A"]), sw=LW))
    items.append(ellipse(150, 220, 110, 104, fill=body, sw=LW))
    items.append(path("M220 190 Q290 200 280 270 Q240 250 210 250 Z", fill=s.lin([STEEL, STEEL_D]), sw=LW))
    items.append(group(fi.pattern(s, "rivets", (120, 250, 200, 300), None, ("", BROWN_D, SUN, "")), opacity=1))
    items += cog(150, 282, 30, teeth=8, fill=s.lin([SUN, SUN_D]), sw=LW_SMALL)
    for ex in (112, 188):
        items.append(circle(ex, 190, 24, fill=WHITE, sw=LW))
        items.append(circle(ex + 4, 192, 12, fill=INK, stroke=None, sw=0))
        items.append(circle(ex, 186, 5, fill=WHITE, stroke=None, sw=0))
    items.append(path(rounded_poly([(132, 214), (168, 214), (150, 244)], 4), fill=ORANGE, sw=LW_SMALL))
    items.append(path("M150 118 L150 84", fill=None, sw=8))
    items.append(rect(128, 64, 44, 24, 10, fill=s.lin([SUN, SUN_D]), sw=LW_SMALL))
    return items


def goblin(s):
    items = shoulders(s, fi.MINT, fi.MINT_D)
    items.append(path("M60 240 L240 330", fill=None, stroke=INK, sw=16))
    items.append(path("M60 240 L240 330", fill=None, stroke=BROWN, sw=9))
    who = {"skin": MINT, "skin_d": MINT_D, "cheek": "#5BAF3C"}
    items.append(group(fi.head_body(s, "front", who, True), transform="translate(150 150) scale(1.15) translate(-105 -104)"))
    items.append(group(fi.head_gear(s, "front", "helm", "bucket"), transform="translate(150 150) scale(1.15) translate(-105 -104)"))
    return items


def shroom(s):
    items = shoulders(s, STEEL, STEEL_D, collar=CORAL)
    items += face_head(s, 150, 160, "#FFF1DC", "#E6CBA8", 1.05)
    items.append(group(fi.head_gear(s, "front", "cap", "mushroom"), transform="translate(150 150) scale(1.2) translate(-105 -104)"))
    items.append(path("M118 196 Q150 184 182 196 Q168 206 150 200 Q132 206 118 196 Z", fill="#8A5A44", sw=LW_SMALL))
    return items


def crab(s):
    items = []
    shell = s.rad([(0, "#FFB69A"), (0.5, "#FF6B4A"), (1, "#C23A2A")], cx=0.35, cy=0.3)
    for sx in (-1, 1):
        x = 150 + sx * 110
        items.append(path("M%s 330 Q%s 250 %s 200" % (f(150 + sx * 60), f(150 + sx * 100), f(x)), fill=None, stroke=INK, sw=26))
        items.append(path("M%s 330 Q%s 250 %s 200" % (f(150 + sx * 60), f(150 + sx * 100), f(x)), fill=None, stroke="#E8553F", sw=16))
        items.append(group(fi.forearm_gear(s, "front", "claw", "crab"), transform="translate(%s 150) scale(%s 1.1) translate(-38 -100)" % (f(x), f(-sx * 1.1))))
    items.append(ellipse(150, 270, 104, 80, fill=shell, sw=LW))
    for ex in (118, 182):
        items.append(line(ex, 206, ex - (150 - ex) * 0.2, 150, stroke=INK, sw=14))
        items.append(line(ex, 206, ex - (150 - ex) * 0.2, 150, stroke="#E8553F", sw=7))
        items.append(circle(ex - (150 - ex) * 0.2, 140, 22, fill=WHITE, sw=LW))
        items.append(circle(ex - (150 - ex) * 0.2 + 3, 142, 10, fill=INK, stroke=None, sw=0))
    items.append(path("M124 290 Q150 310 176 290", fill=None, sw=LW))
    # The captain's hat.
    items.append(path("M70 120 Q150 40 230 120 Q150 100 70 120 Z", fill=s.lin(["#4A3A5A", INK]), sw=LW))
    items.append(path("M130 84 L150 100 L170 84", fill=None, stroke=WHITE, sw=5))
    return items


def moth(s):
    items = []
    for sx in (-1, 1):
        items.append(path("M150 230 Q%s 120 %s 170 Q%s 260 150 260 Z" % (f(150 + sx * 170), f(150 + sx * 140), f(150 + sx * 130)),
                          fill=s.lin(["#E6DAFA", "#9C84CC"]), sw=LW))
        items.append(circle(150 + sx * 96, 196, 18, fill=SUN, sw=LW_SMALL))
    items += shoulders(s, "#B9A2E2", "#7C62B0")
    fuzzy = s.rad([(0, WHITE), (0.5, "#F2EAFF"), (1, "#C8B6EA")])
    items.append(ellipse(150, 150, 92, 88, fill=fuzzy, sw=LW))
    for sx in (-1, 1):
        items.append(path("M%s 76 Q%s 20 %s 10" % (f(150 + sx * 30), f(150 + sx * 50), f(150 + sx * 90)), fill=None, sw=6))
        items.append(ellipse(150 + sx * 92, 14, 20, 12, fill="#C8B6EA", sw=LW_SMALL))
        ex = 150 + sx * 36
        items.append(ellipse(ex, 150, 22, 26, fill=INK, stroke=None, sw=0))
        items.append(circle(ex - 6, 140, 7, fill=WHITE, stroke=None, sw=0))
    items.append(path("M134 192 Q150 204 166 192", fill=None, sw=LW_SMALL))
    items.append(group(fi.head_gear(s, "front", "crown", "moth"), transform="translate(150 110) scale(0.8) translate(-105 -104)"))
    return items


def golem(s):
    items = shoulders(s, "#ACA496", "#6E6659")
    stone = ("#ACA496", "#6E6659", "#D8D2C4", "cracks")
    items += fi.filled(s, rounded_poly([(56, 70), (244, 60), (256, 240), (44, 246)], 30), stone)
    items.append(path("M56 96 Q100 50 150 72 Q200 46 244 90 L244 70 Q150 30 56 70 Z", fill=s.lin(["#8CD86A", MINT_D]), sw=LW))
    for ex in (110, 190):
        items.append(path("M%s 150 Q%s 166 %s 150" % (f(ex - 24), f(ex), f(ex + 24)), fill=None, sw=LW + 1))
    items.append(rect(120, 196, 60, 14, 7, fill=INK, stroke=None, sw=0, opacity=0.7))
    items.append(text(236, 60, "z", 34, fill=WHITE, sw=6))
    items.append(text(262, 30, "z", 24, fill=WHITE, sw=5))
    return items


def rustking(s):
    items = shoulders(s, "#A04A3A", "#5A2430", collar=SUN)
    rust = ("#C8743E", "#7A3A1E", "#E8A060", "rivets")
    items += fi.filled(s, rounded_poly([(60, 60), (240, 60), (250, 230), (50, 230)], 36), rust)
    for (x, y, r) in ((90, 90, 12), (210, 200, 16), (200, 84, 9), (80, 200, 10)):
        items.append(circle(x, y, r, fill="#8A3E1E", stroke=None, sw=0, opacity=0.7))
    items.append(path(rounded_poly([(66, 70), (60, 0), (104, 36), (150, -6), (196, 36), (240, 0), (234, 70)], 6), fill=s.lin([SUN, "#B87A1E"]), sw=LW))
    for ex in (110, 190):
        items.append(path(rounded_poly([(ex - 26, 140), (ex + 26, 130 if ex < 150 else 150), (ex + 20, 160), (ex - 20, 160)], 6), fill=INK, sw=LW_SMALL))
        items.append(ellipse(ex, 150, 12, 7, fill="#FFE45C", stroke=None, sw=0))
    items.append(rect(104, 190, 92, 22, 6, fill=INK, sw=LW_SMALL))
    for x in (120, 140, 160, 180):
        items.append(line(x, 192, x, 210, stroke="#C8743E", sw=3))
    return items


PEOPLE = {"pip": pip, "nana": nana, "tink": tink, "goblin": goblin, "shroom": shroom, "crab": crab,
          "moth": moth, "golem": golem, "rustking": rustking}


def speakers(root):
    """Portrait names of every dialogue table, so that a new speaker without art is noticed."""
    data = os.path.join(root, "content", "resources", "Data")
    names = {}
    if not os.path.isdir(data):
        return names
    # English names first: they describe the portraits in the picture list.
    for fn in sorted(os.listdir(data), key=lambda n: (n != "contant_English.txt", n)):
        if not (fn.startswith("contant") and fn.endswith(".txt")):
            continue
        with open(os.path.join(data, fn), encoding="utf-8") as fh:
            lines = [ln for ln in fh.read().replace("\r", "\n").split("\n") if ln]
        for ln in lines[3:]:
            cells = ln.split(",")
            if len(cells) >= 4:
                names.setdefault(cells[2].strip(), cells[3].strip())
    return names


def build(root):
    out = {}
    named = speakers(root)
    for name, fn in PEOPLE.items():
        s = Svg(W, H)
        items = fn(s)
        if name == "rustking":
            items = [group(items, transform="translate(0 10)")]
        s.add(*items)
        who = named.get(name, name)
        out["resources/Res/" + name] = (s, "dialogue portrait of " + who)
    missing = sorted(set(named) - set(PEOPLE))
    if missing:
        raise SystemExit("speakers without a portrait drawing: " + ", ".join(missing))
    return out
