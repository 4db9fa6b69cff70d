"""Fighters: the body and dress pictures of the skeletons, and one icon per piece of gear.

Every skeleton view draws two layers per body part. The body layer (head, torso, upper_arm,
forearm, thigh, shin) is the wearer's own: the player's base skeletons and the monster's base
skeleton have one each. The dress layer (head_gear, torso_gear, upper_arm_gear, forearm_gear,
thigh_gear, shin_gear) is what a part skin puts on: the base skeletons carry the look with nothing
worn (hair, shirt, shorts...), every gear skeleton the piece. A dress picture has the same canvas
and joints as the body picture under it, so both sit on the same bone with the same placement.
"""
import json
import math
import os
import re

from svg import *  # noqa: F401,F403

# ------------------------------------------------------------------ the rig

# name: (width, height, joint, child joint) in picture pixels, y down. "joint" is where the
# picture hangs from its bone (neck for the head, hip centre for the torso, shoulder, elbow,
# hip, knee); "end" is where the next bone starts (or the fist centre, the sole).
RIG = {
    "front": {
        "head": (210, 200, (105, 188), (105, 100)),
        "torso": (170, 190, (85, 176), (85, 16)),
        "upper_arm": (64, 110, (32, 16), (32, 96)),
        "forearm": (76, 132, (38, 14), (38, 100)),
        "thigh": (72, 110, (36, 16), (36, 96)),
        "shin": (96, 124, (48, 14), (48, 116)),
    },
    "side": {
        "head": (210, 200, (96, 188), (100, 100)),
        "torso": (150, 190, (75, 176), (75, 16)),
        "upper_arm": (64, 110, (32, 16), (32, 96)),
        "forearm": (76, 132, (38, 14), (38, 100)),
        "thigh": (72, 110, (36, 16), (36, 96)),
        "shin": (124, 124, (44, 14), (44, 116)),
    },
}
# Torso anchors of the limbs (picture pixels of the torso): shoulders and hips.
TORSO_ANCHORS = {
    "front": {"shoulder_l": (24, 40), "shoulder_r": (146, 40), "hip_l": (56, 168), "hip_r": (114, 168)},
    "side": {"shoulder": (75, 46), "hip": (75, 166)},
}
PART_PICTURES = {"head": ["head"], "body": ["torso"], "arm": ["upper_arm", "forearm"], "leg": ["thigh", "shin"]}

HERO = {"skin": SKIN, "skin_d": SKIN_D, "cheek": "#FF9C8A"}
ENEMY = {"skin": MINT, "skin_d": MINT_D, "cheek": "#5BAF3C"}

HAIR = "#C4582A"
HAIR_D = "#8A3A1E"


# ------------------------------------------------------------------ body layer

def capsule(x, y1, y2, w, **kw):
    return rect(x - w / 2, y1 - w / 2, w, y2 - y1 + w, w / 2, **kw)


def torso_points(view, grow=0):
    g = grow
    if view == "front":
        return [(22 - g, 30 - g), (148 + g, 30 - g), (136 + g, 110), (128 + g, 182 + g), (42 - g, 182 + g), (34 - g, 110)]
    return [(36 - g, 30 - g), (112 + g, 30 - g), (122 + g, 100), (108 + g, 182 + g), (40 - g, 182 + g), (28 - g, 100)]


def head_body(s, view, who, enemy, mood="idle"):
    """The wearer's head; mood "hurt" and "win" are the faces the hit and victory animations swap in."""
    items = []
    sk, skd = who["skin"], who["skin_d"]
    face = s.rad([(0, WHITE if not enemy else "#C8F0A0"), (0.35, sk), (1, skd)], cx=0.38, cy=0.3, r=0.8)
    front = view == "front"
    if front:
        items.append(rect(90, 160, 30, 36, 10, fill=skd, sw=LW))
        if enemy:
            for sx in (-1, 1):
                items.append(path(rounded_poly([(105 + sx * 70, 96), (105 + sx * 104, 70), (105 + sx * 78, 130)], 6), fill=sk, sw=LW))
        else:
            items.append(circle(22, 110, 18, fill=sk, sw=LW))
            items.append(circle(188, 110, 18, fill=sk, sw=LW))
        items.append(ellipse(105, 104, 86, 82, fill=face, sw=LW))
        eyes, mouth_x, brow_pairs = (72, 138), 105, (((58, 78), (84, 74)), ((126, 74), (152, 78)))
        cheeks = (52, 158)
    else:
        items.append(rect(80, 160, 30, 36, 10, fill=skd, sw=LW))
        if enemy:
            items.append(path(rounded_poly([(70, 100), (12, 74), (60, 132)], 6), fill=sk, sw=LW))
        items.append(ellipse(100, 104, 86, 82, fill=face, sw=LW))
        items.append(path("M176 104 Q204 116 180 132", fill=sk, sw=LW))
        if not enemy:
            items.append(circle(74, 112, 18, fill=sk, sw=LW))
            items.append(path("M68 106 Q76 112 70 120", fill=None, stroke=skd, sw=3))
        eyes, mouth_x, brow_pairs = (146,), 160, (((130, 74), (160, 78)),)
        cheeks = (128,)
    ey = 104 if front else 100
    if mood == "hurt":
        # Squeezed eyes and an open, wobbly mouth.
        for ex in eyes:
            items.append(polyline([(ex - 14, ey - 10), (ex + 4, ey), (ex - 14, ey + 10)] if ex < (105 if front else 0) else
                                  [(ex + 14, ey - 10), (ex - 4, ey), (ex + 14, ey + 10)], sw=7))
        items.append(ellipse(mouth_x, 142, 16, 13, fill="#7A1E30", sw=LW_SMALL))
        items.append(ellipse(mouth_x, 148, 8, 4, fill=CORAL, stroke=None, sw=0))
        sweat_x = 40 if front else 60
        items.append(path("M%s 60 q-10 16 0 22 q10 -6 0 -22 z" % f(sweat_x), fill="#B8F4FF", sw=3))
    elif mood == "win":
        # Happy closed eyes and a big grin.
        for ex in eyes:
            items.append(path("M%s %s Q%s %s %s %s" % (f(ex - 15), f(ey + 4), f(ex), f(ey - 16), f(ex + 15), f(ey + 4)), fill=None, sw=7))
        w = 26 if front else 20
        items.append(path("M%s 132 Q%s 170 %s 132 Z" % (f(mouth_x - w), f(mouth_x), f(mouth_x + w)), fill="#7A1E30", sw=LW_SMALL))
        items.append(path("M%s 134 L%s 134 L%s 142 L%s 142 Z" % (f(mouth_x - w + 6), f(mouth_x + w - 6), f(mouth_x + w - 10), f(mouth_x - w + 10)), fill=WHITE, stroke=None, sw=0))
    elif enemy:
        for ex in eyes:
            items.append(ellipse(ex, ey, 16 if front else 14, 14 if front else 13, fill="#FFE45C", sw=LW_SMALL))
            items.append(ellipse(ex + (0 if front else 3), ey + 1, 5 if front else 4, 11 if front else 10, fill=INK, stroke=None, sw=0))
        if front:
            items.append(polyline([(52, 80), (86, 92)], sw=7))
            items.append(polyline([(158, 80), (124, 92)], sw=7))
            items.append(path("M76 140 Q105 158 134 140", fill=INK, sw=LW_SMALL))
            items.append(path(rounded_poly([(84, 142), (92, 126), (98, 145)], 2), fill=WHITE, sw=3))
            items.append(path(rounded_poly([(112, 145), (118, 126), (126, 142)], 2), fill=WHITE, sw=3))
        else:
            items.append(polyline([(124, 78), (164, 90)], sw=7))
            items.append(path("M134 140 Q158 152 178 138", fill=INK, sw=LW_SMALL))
            items.append(path(rounded_poly([(160, 146), (166, 128), (172, 142)], 2), fill=WHITE, sw=3))
    else:
        for ex in eyes:
            items.append(ellipse(ex, ey, 14 if front else 12, 18 if front else 17, fill=INK, stroke=None, sw=0))
            items.append(circle(ex - 4 if front else ex - 3, ey - 7, 5 if front else 4.5, fill=WHITE, stroke=None, sw=0))
        for b in brow_pairs:
            items.append(polyline(list(b), sw=6))
        if front:
            items.append(path("M84 136 Q105 156 126 136", fill="#C9354A", sw=LW_SMALL))
        else:
            items.append(path("M146 138 Q162 150 176 136", fill="#C9354A", sw=LW_SMALL))
    if enemy and mood != "idle":
        # The tusks stay whatever the face does.
        tx = (92, 118) if front else (166,)
        for x in tx:
            items.append(path(rounded_poly([(x - 6, 128), (x, 112), (x + 6, 128)], 2), fill=WHITE, sw=3))
    for cxk in cheeks:
        items.append(ellipse(cxk, 130 if front else 128, 14, 8, fill=who["cheek"], stroke=None, sw=0, opacity=0.6))
    return items


def torso_body(s, view, who, enemy):
    g = s.lin([who["skin"], who["skin_d"]], x1=0, y1=0, x2=1, y2=1)
    items = [path(rounded_poly(torso_points(view), 26), fill=g, sw=LW)]
    if view == "front":
        items.append(path("M85 70 L85 120", fill=None, stroke=who["skin_d"], sw=4))
        items.append(path("M50 66 Q66 80 82 66 M88 66 Q104 80 120 66", fill=None, stroke=who["skin_d"], sw=4))
    else:
        items.append(path("M100 70 Q112 100 104 130", fill=None, stroke=who["skin_d"], sw=4))
    return items


def upper_arm_body(s, view, who, enemy):
    return [capsule(32, 20, 92, 44, fill=s.lin([who["skin"], who["skin_d"]], x2=1, y2=0), sw=LW)]


def forearm_body(s, view, who, enemy):
    g = s.lin([who["skin"], who["skin_d"]], x2=1, y2=0)
    return [capsule(38, 18, 78, 40, fill=g, sw=LW),
            circle(38, 100, 28, fill=s.rad([(0, WHITE), (0.3, who["skin"]), (1, who["skin_d"])], cx=0.35, cy=0.3), sw=LW),
            path("M22 96 Q38 90 54 96", fill=None, stroke=INK, sw=3, opacity=0.7)]


def thigh_body(s, view, who, enemy):
    return [capsule(36, 20, 92, 50, fill=s.lin([who["skin"], who["skin_d"]], x2=1, y2=0), sw=LW)]


def shin_body(s, view, who, enemy):
    g = s.lin([who["skin"], who["skin_d"]], x2=1, y2=0)
    if view == "front":
        items = [capsule(48, 18, 84, 42, fill=g, sw=LW), ellipse(48, 104, 32, 16, fill=who["skin"], sw=LW)]
    else:
        items = [capsule(44, 18, 84, 42, fill=g, sw=LW), path("M22 92 Q22 120 40 120 L104 120 Q118 120 112 106 Q100 94 64 92 Z", fill=who["skin"], sw=LW)]
    if enemy:
        xs = (30, 48, 66) if view == "front" else (84, 98, 110)
        for x in xs:
            items.append(path(rounded_poly([(x - 5, 116), (x, 124), (x + 5, 116)], 1), fill=WHITE, sw=3))
    return items


BODY = {"head": head_body, "torso": torso_body, "upper_arm": upper_arm_body, "forearm": forearm_body,
        "thigh": thigh_body, "shin": shin_body}


# ------------------------------------------------------------------ materials

MATERIALS = {
    # name: (main, dark, trim, pattern)
    "leather": ("#B87443", "#7A4423", "#E8B070", "stitch"),
    "smith": ("#8C5E4A", "#5A3A2E", STEEL, "rivets"),
    "wood": ("#D49A5E", "#94602F", "#F2C58E", "grain"),
    "pot": ("#7D8898", "#4E5868", "#C9D3DE", "none"),
    "oven": ("#F0643F", "#B23A26", CREAM, "quilt"),
    "rubber": ("#FFD23F", "#E09A12", "#FFF0A0", "none"),
    "quilt": ("#52B3A4", "#2E7C72", CREAM, "quilt"),
    "copper": ("#E58A48", "#A4502A", "#FFC48A", "rivets"),
    "bucket": ("#B3BECB", "#76859A", "#E6ECF2", "bands"),
    "anvil": ("#5E6878", "#363E4C", "#A6B0C0", "rivets"),
    "mushroom": ("#EC4B4B", "#A82E3A", WHITE, "dots"),
    "snail": ("#D9975A", "#9A5C2E", "#F6D3A0", "spiral"),
    "crab": ("#FF6B4A", "#C23A2A", "#FFC2A0", "spikes"),
    "frog": ("#72C64C", "#3E8A30", "#C8F09A", "dots"),
    "bee": ("#FFCB3D", "#D98E0A", INK, "stripes"),
    "wool": ("#F7EEDF", "#C9B8A0", WHITE, "curls"),
    "cactus": ("#5DAE4C", "#35782E", WHITE, "spikes"),
    "kelp": ("#3FA07C", "#226A50", "#9EE0B8", "waves"),
    "horn": ("#C9D3DE", "#7C8CA3", "#FFF4DA", "rivets"),
    "iron": ("#9CA8BA", "#5E6A80", "#DDE4EE", "rivets"),
    "turtle": ("#7DB84C", "#4A8234", "#C8E88A", "hex"),
    "moth": ("#B9A2E2", "#7C62B0", "#FFE6FA", "dots"),
    "bat": ("#5E4082", "#38244E", "#B59AD8", "none"),
    "golem": ("#ACA496", "#6E6659", "#D8D2C4", "cracks"),
    "wind": ("#9BE4EA", "#4AAAB8", WHITE, "swirl"),
    "owl": ("#B47C4C", "#74482A", "#F2D2A4", "feathers"),
    "comet": ("#3E4C92", "#242C5C", SUN, "stars"),
    "lava": ("#FF6E2E", "#8A2E1A", "#FFD25A", "cracks"),
    "cloud": ("#FFFFFF", "#B8D4EC", "#E4F2FF", "puffs"),
    "steel": ("#DCE3EC", "#8A9AB0", WHITE, "shine"),
    "star": ("#FFD23F", "#E08E12", "#FFF6C0", "stars"),
}


def material(name):
    return MATERIALS.get(name, ("#C9A27A", "#8A6A4A", CREAM, "none"))


def pattern(s, kind, box, clip, mat):
    main, dark, trim, _ = mat
    x0, y0, x1, y1 = box
    w, h = x1 - x0, y1 - y0
    items = []
    if kind == "dots":
        for i, (fx, fy, r) in enumerate(((0.25, 0.3, 0.11), (0.65, 0.22, 0.08), (0.78, 0.6, 0.12), (0.35, 0.68, 0.09), (0.5, 0.45, 0.06))):
            items.append(circle(x0 + w * fx, y0 + h * fy, min(w, h) * r, fill=trim, stroke=None, sw=0, opacity=0.95))
    elif kind == "stripes":
        for i in range(1, 6, 2):
            items.append(rect(x0 - 10, y0 + h * i / 6, w + 20, h / 6, 0, fill=trim, stroke=None, sw=0))
    elif kind == "rivets":
        for fx in (0.2, 0.5, 0.8):
            items.append(circle(x0 + w * fx, y0 + h * 0.8, min(w, h) * 0.05 + 1.5, fill=trim, stroke=dark, sw=2))
    elif kind == "quilt":
        step = max(12, min(w, h) / 4)
        k = -h
        while k < w + h:
            items.append(line(x0 + k, y0, x0 + k + h, y1, stroke=dark, sw=2.5, opacity=0.5))
            items.append(line(x0 + k + h, y0, x0 + k, y1, stroke=dark, sw=2.5, opacity=0.5))
            k += step
    elif kind == "grain":
        for fy in (0.3, 0.55, 0.8):
            items.append(path("M%s %s Q%s %s %s %s" % (f(x0), f(y0 + h * fy), f(x0 + w / 2), f(y0 + h * fy - 6), f(x1), f(y0 + h * fy + 2)), fill=None, stroke=dark, sw=2.5, opacity=0.6))
    elif kind == "bands":
        for fy in (0.3, 0.7):
            items.append(rect(x0 - 4, y0 + h * fy - 4, w + 8, 8, 0, fill=dark, stroke=None, sw=0, opacity=0.6))
    elif kind == "spiral":
        cx, cy, r = x0 + w / 2, y0 + h / 2, min(w, h) * 0.38
        items.append(path("M%s %s A%s %s 0 1 1 %s %s A%s %s 0 1 1 %s %s A%s %s 0 1 1 %s %s" % (
            f(cx), f(cy), f(r * 0.3), f(r * 0.3), f(cx + r * 0.3), f(cy + 0.01), f(r * 0.6), f(r * 0.6), f(cx - r * 0.6), f(cy),
            f(r), f(r), f(cx + r), f(cy)), fill=None, stroke=dark, sw=4, opacity=0.7))
    elif kind == "spikes":
        n = max(3, int(w / 18))
        for i in range(n):
            x = x0 + w * (i + 0.5) / n
            y = y0 + h * (0.3 if i % 2 else 0.6)
            items.append(path(rounded_poly([(x - 4, y + 3), (x, y - 7), (x + 4, y + 3)], 1), fill=trim, stroke=dark, sw=1.5))
    elif kind == "waves":
        for fy in (0.25, 0.55, 0.85):
            d = "M%s %s" % (f(x0), f(y0 + h * fy))
            for i in range(6):
                d += " q%s %s %s 0" % (f(w / 12), f(-6 if i % 2 == 0 else 6), f(w / 6))
            items.append(path(d, fill=None, stroke=trim, sw=3, opacity=0.8))
    elif kind == "curls":
        for fx, fy in ((0.25, 0.3), (0.6, 0.25), (0.4, 0.62), (0.78, 0.6)):
            items.append(circle(x0 + w * fx, y0 + h * fy, min(w, h) * 0.12, fill=None, stroke=dark, sw=2.5, opacity=0.6))
    elif kind == "hex":
        r = max(9, min(w, h) / 5)
        row = 0
        y = y0
        while y < y1 + r:
            x = x0 + (r * 0.9 if row % 2 else 0)
            while x < x1 + r:
                p = [(x + r * 0.85 * math.cos(math.radians(a)), y + r * 0.85 * math.sin(math.radians(a))) for a in range(30, 390, 60)]
                items.append(poly(p, fill=trim, stroke=dark, sw=2.5, opacity=0.55))
                x += r * 1.8
            y += r * 1.55
            row += 1
    elif kind == "cracks":
        items.append(polyline([(x0 + w * 0.2, y0 + h * 0.15), (x0 + w * 0.35, y0 + h * 0.4), (x0 + w * 0.3, y0 + h * 0.6), (x0 + w * 0.45, y0 + h * 0.85)], stroke=trim, sw=3))
        items.append(polyline([(x0 + w * 0.75, y0 + h * 0.2), (x0 + w * 0.62, y0 + h * 0.45), (x0 + w * 0.72, y0 + h * 0.7)], stroke=trim, sw=3))
    elif kind == "swirl":
        items.append(path("M%s %s q%s %s %s 0 t%s 0" % (f(x0 + w * 0.15), f(y0 + h * 0.5), f(w * 0.18), f(-h * 0.3), f(w * 0.36), f(w * 0.36)), fill=None, stroke=trim, sw=4))
        items.append(path("M%s %s q%s %s %s 0" % (f(x0 + w * 0.3), f(y0 + h * 0.78), f(w * 0.15), f(-h * 0.2), f(w * 0.3)), fill=None, stroke=trim, sw=3, opacity=0.8))
    elif kind == "feathers":
        for fy in (0.3, 0.55, 0.8):
            for i in range(4):
                x = x0 + w * (i + 0.5) / 4
                items.append(path("M%s %s q%s %s %s 0" % (f(x - w / 10), f(y0 + h * fy), f(w / 10), f(h * 0.14), f(w / 5)), fill=None, stroke=dark, sw=2.5, opacity=0.7))
    elif kind == "stars":
        for fx, fy, r in ((0.3, 0.3, 0.11), (0.7, 0.45, 0.09), (0.45, 0.75, 0.08)):
            items.append(path(rounded_poly(star_points(x0 + w * fx, y0 + h * fy, min(w, h) * r + 3, (min(w, h) * r + 3) * 0.45), 1), fill=trim, stroke=None, sw=0))
    elif kind == "puffs":
        for fx, fy, r in ((0.25, 0.35, 0.18), (0.6, 0.3, 0.2), (0.45, 0.7, 0.16), (0.8, 0.65, 0.15)):
            items.append(circle(x0 + w * fx, y0 + h * fy, min(w, h) * r, fill=None, stroke=dark, sw=2.5, opacity=0.6))
    elif kind == "shine":
        items.append(path("M%s %s L%s %s L%s %s L%s %s Z" % (f(x0 + w * 0.2), f(y0), f(x0 + w * 0.34), f(y0), f(x0 + w * 0.14), f(y1), f(x0), f(y1)), fill=WHITE, stroke=None, sw=0, opacity=0.55))
    elif kind == "stitch":
        items.append(rect(x0 + 6, y0 + 6, w - 12, h - 12, 8, fill=None, stroke=trim, sw=2.5, extra='stroke-dasharray="6 5"'))
    if not items:
        return []
    return [group(items, clip=clip)]


def filled(s, d, mat, sw=LW, light=True):
    """A dress shape: main colour with a top-left light, its pattern clipped inside, ink outline."""
    main, dark, trim, pat = mat
    g = s.lin([(0, lighten(main)), (0.45, main), (1, dark)], x1=0.2, y1=0, x2=0.8, y2=1)
    clip = s.clip('<path d="%s"/>' % d)
    box = path_box(d)
    items = [path(d, fill=g, stroke=None, sw=0)]
    items.extend(pattern(s, pat, box, clip, mat))
    items.append(path(d, fill=None, sw=sw))
    return items


def lighten(hexcol, t=0.45):
    r, g, b = int(hexcol[1:3], 16), int(hexcol[3:5], 16), int(hexcol[5:7], 16)
    r, g, b = (int(c + (255 - c) * t) for c in (r, g, b))
    return "#%02X%02X%02X" % (r, g, b)


def path_box(d):
    nums = [float(x) for x in re.findall(r"-?\d+(?:\.\d+)?", d)]
    xs, ys = nums[0::2], nums[1::2]
    return (min(xs), min(ys), max(xs), max(ys))


def rrect_d(x, y, w, h, r):
    return rounded_poly([(x, y), (x + w, y), (x + w, y + h), (x, y + h)], r)


def ellipse_d(cx, cy, rx, ry):
    return "M%s %s A%s %s 0 1 0 %s %s A%s %s 0 1 0 %s %s Z" % (f(cx - rx), f(cy), f(rx), f(ry), f(cx + rx), f(cy), f(rx), f(ry), f(cx - rx), f(cy))


# ------------------------------------------------------------------ dress: head

def head_gear(s, view, kind, mat_name):
    mat = material(mat_name)
    main, dark, trim, _ = mat
    cx = 105 if view == "front" else 100
    side = view == "side"
    items = []
    if kind in ("helm",):
        # The rim rises over the brows on the face side so that the eyes stay free.
        if side:
            dome = "M%s 124 C%s 0 %s -6 %s 80 Q%s 58 %s 124 Z" % (f(cx - 96), f(cx - 96), f(cx + 96), f(cx + 92), f(cx - 10), f(cx - 96))
            rim = "M%s 122 Q%s 56 %s 80" % (f(cx - 92), f(cx - 10), f(cx + 90))
        else:
            dome = "M%s 118 C%s 2 %s 2 %s 118 Q%s 34 %s 118 Z" % (f(cx - 96), f(cx - 96), f(cx + 96), f(cx + 96), f(cx), f(cx - 96))
            rim = "M%s 114 Q%s 36 %s 114" % (f(cx - 92), f(cx), f(cx + 92))
        items += filled(s, dome, mat)
        items.append(path(rim, fill=None, stroke=INK, sw=26))
        items.append(path(rim, fill=None, stroke=trim, sw=14))
        items.append(path(rim, fill=None, stroke=WHITE, sw=4, opacity=0.5))
        if mat_name in ("iron", "steel", "copper", "star"):
            if not side:
                items.append(rect(cx - 9, 68, 18, 58, 8, fill=s.lin([trim, main]), sw=LW_SMALL))
            for fx in ((-78, -44, 44, 78) if not side else (-80, -50, -20)):
                fy = 104 - (1 - (fx / 92) ** 2) * 38 if not side else 112 - (fx + 92) * 0.25
                items.append(circle(cx + fx, fy, 4, fill=WHITE, stroke=dark, sw=2))
        if mat_name == "pot":
            hx = cx + 90 if not side else cx - 90
            d = 1 if not side else -1
            items.append(rect(min(hx, hx + d * 70), 92, 70, 18, 9, fill=s.lin([BROWN, BROWN_D]), sw=LW))
        if mat_name == "bucket":
            items.append(path("M%s 104 Q%s -40 %s 104" % (f(cx - 84), f(cx), f(cx + 84)), fill=None, stroke=INK, sw=9))
            items.append(path("M%s 104 Q%s -40 %s 104" % (f(cx - 84), f(cx), f(cx + 84)), fill=None, stroke=STEEL, sw=4))
        if mat_name == "horn":
            for sx in ((-1, 1) if not side else (-1,)):
                bx = cx + sx * 78
                items.append(path("M%s 70 Q%s 40 %s 4 Q%s 50 %s 92 Z" % (f(bx), f(bx + sx * 40), f(bx + sx * 30), f(bx + sx * 6), f(bx + sx * 10)), fill=s.lin([CREAM, "#D9C2A0"]), sw=LW))
        if mat_name == "star":
            items.append(path(rounded_poly(star_points(cx + (20 if side else 0), 40, 24, 11), 3), fill=s.lin([WHITE, SUN]), sw=LW_SMALL))
            items.append(path("M%s 12 Q%s -10 %s 8 Q%s 20 %s 26 Z" % (f(cx - 10), f(cx - 60), f(cx - 84), f(cx - 50), f(cx - 10)), fill=CORAL, sw=LW_SMALL))
    elif kind == "cap":
        if mat_name == "mushroom":
            d = "M%s 84 C%s -24 %s -24 %s 84 Q%s 64 %s 84 Z" % (f(cx - 118), f(cx - 100), f(cx + 100), f(cx + 118), f(cx), f(cx - 118))
            items += filled(s, d, mat)
        else:
            d = "M%s 80 C%s 0 %s 0 %s 80 Z" % (f(cx - 88), f(cx - 88), f(cx + 88), f(cx + 88))
            items += filled(s, d, mat)
            if side:
                items.append(path("M%s 72 Q%s 70 %s 88 Q%s 90 %s 84 Z" % (f(cx + 30), f(cx + 124), f(cx + 114), f(cx + 60), f(cx + 20)), fill=s.lin([trim, dark]), sw=LW))
            else:
                items.append(ellipse(cx, 78, 98, 14, fill=s.lin([trim, dark]), sw=LW))
            items.append(circle(cx, 10, 9, fill=trim, sw=LW_SMALL))
    elif kind == "hood":
        outer = ellipse_d(cx, 100, 100, 96)
        hole_cx = cx + (22 if side else 0)
        hole = ellipse_d(hole_cx, 122, 64 if not side else 56, 54)
        d = outer + " " + hole
        g = s.lin([(0, lighten(main)), (0.45, main), (1, dark)])
        clip = s.clip('<path d="%s" clip-rule="evenodd"/>' % d)
        items.append(path(d, fill=g, stroke=None, sw=0, extra='fill-rule="evenodd"'))
        items.extend(pattern(s, mat[3], (cx - 100, 4, cx + 100, 196), clip, mat))
        items.append(path(d, fill=None, sw=LW, extra='fill-rule="evenodd"'))
        if mat_name == "bee":
            for sx in ((-1, 1) if not side else (1,)):
                ax = cx + sx * 30
                items.append(path("M%s 12 Q%s -10 %s -6" % (f(ax), f(ax + sx * 14), f(ax + sx * 30)), fill=None, sw=5))
                items.append(circle(ax + sx * 32, 2, 8, fill=INK, stroke=None, sw=0))
    elif kind == "crown":
        items += filled(s, rounded_poly([(cx - 78, 64), (cx - 82, 8), (cx - 44, 38), (cx, -4), (cx + 44, 38), (cx + 82, 8), (cx + 78, 64)], 6), mat)
        items.append(rect(cx - 82, 48, 164, 20, 10, fill=s.lin([trim, main]), sw=LW_SMALL))
        items.append(circle(cx, 58, 8, fill=TEAL, sw=3))
        for sx in (-1, 1):
            ax = cx + sx * 36
            items.append(path("M%s 40 Q%s 0 %s -4" % (f(ax), f(ax + sx * 20), f(ax + sx * 44)), fill=None, sw=5))
            items.append(ellipse(ax + sx * 46, 6, 12, 8, fill=trim, sw=3))
    elif kind == "mask":
        items += filled(s, "M%s 96 C%s 2 %s 2 %s 96 Q%s 80 %s 96 Z" % (f(cx - 92), f(cx - 92), f(cx + 92), f(cx + 92), f(cx), f(cx - 92)), mat)
        for sx in (-1, 1):
            items.append(path(rounded_poly([(cx + sx * 60, 40), (cx + sx * 96, -2), (cx + sx * 90, 56)], 5), fill=s.lin([main, dark]), sw=LW))
        eyes = (72, 138) if not side else (146,)
        for ex in eyes:
            ring = ellipse_d(ex, 104, 32, 30) + " " + ellipse_d(ex, 104, 18, 20)
            items.append(path(ring, fill=s.lin([trim, main]), sw=LW_SMALL, extra='fill-rule="evenodd"'))
        bx = cx if not side else 182
        items.append(path(rounded_poly([(bx - 12, 118), (bx + 12, 118), (bx + (0 if not side else 10), 142)], 3), fill=SUN, sw=LW_SMALL))
    return items


def hero_hair(s, view):
    cx = 105 if view == "front" else 100
    pts_ = [(cx - 86, 96), (cx - 92, 50), (cx - 60, 60), (cx - 58, 16), (cx - 24, 40), (cx, 0), (cx + 26, 38), (cx + 60, 12),
            (cx + 64, 56), (cx + 94, 46), (cx + 86, 96), (cx + 40, 70), (cx, 80), (cx - 40, 70)]
    if view == "side":
        pts_ = [(cx - 88, 118), (cx - 100, 70), (cx - 70, 66), (cx - 70, 24), (cx - 30, 40), (cx - 6, 2), (cx + 26, 34),
                (cx + 62, 20), (cx + 64, 58), (cx + 90, 60), (cx + 74, 80), (cx + 30, 66), (cx - 20, 76), (cx - 50, 84), (cx - 60, 120)]
    items = [path(rounded_poly(pts_, 8), fill=s.lin([(0, "#E8844A"), (0.5, HAIR), (1, HAIR_D)]), sw=LW)]
    items.append(path("M%s 40 Q%s 30 %s 46" % (f(cx - 36), f(cx - 10), f(cx + 4)), fill=None, stroke=WHITE, sw=5, opacity=0.5))
    # The smith's goggles pushed up on the forehead.
    gy = 78 if view == "front" else 80
    items.append(rect(cx - 86, gy - 6, 172, 12, 6, fill=BROWN_D, sw=3))
    for gx in ((cx - 34, cx + 34) if view == "front" else (cx + 40,)):
        items.append(circle(gx, gy, 17, fill=s.lin([STEEL, STEEL_D]), sw=LW_SMALL))
        items.append(circle(gx, gy, 10, fill=s.lin(["#B8F4FF", TEAL]), stroke=None, sw=0))
    return items


def enemy_hair(s, view):
    cx = 105 if view == "front" else 100
    items = []
    for sx in ((-1, 1) if view == "front" else (-1, 1)):
        hx = cx + sx * 44
        items.append(path(rounded_poly([(hx - 16, 44), (hx + sx * 16, -2), (hx + 16, 40)], 4), fill=s.lin(["#B59AD8", PLUM]), sw=LW))
    items.append(path(rounded_poly([(cx - 30, 30), (cx - 12, 2), (cx, 26), (cx + 14, 0), (cx + 30, 30)], 4), fill=PLUM, sw=LW_SMALL))
    return items


# ------------------------------------------------------------------ dress: body

def torso_gear(s, view, kind, mat_name):
    mat = material(mat_name)
    main, dark, trim, _ = mat
    front = view == "front"
    cx = 85 if front else 75
    items = []
    full = rounded_poly(torso_points(view, 4), 26)
    if kind == "apron":
        if front:
            items.append(path("M50 36 L40 90 M120 36 L130 90", fill=None, stroke=INK, sw=11))
            items.append(path("M50 36 L40 90 M120 36 L130 90", fill=None, stroke=dark, sw=6))
            items += filled(s, rrect_d(46, 64, 78, 124, 14), mat)
            items.append(rect(60, 120, 50, 34, 8, fill=s.lin([dark, main]), sw=LW_SMALL))
        else:
            items += filled(s, rrect_d(84, 60, 44, 128, 14), mat)
            items.append(path("M90 60 L60 34", fill=None, sw=8))
    elif kind == "vest":
        if front:
            # The back of the vest shows as a yoke behind the neck, joining the two fronts.
            items += filled(s, rrect_d(40, 22, 90, 22, 10), (mat[1], mat[1], mat[2], "none"))
            items += filled(s, rounded_poly([(20, 28), (70, 28), (74, 186), (40, 186), (32, 110)], 18), mat)
            items += filled(s, rounded_poly([(100, 28), (150, 28), (138, 110), (130, 186), (96, 186)], 18), mat)
        else:
            items += filled(s, rounded_poly([(32, 28), (110, 28), (116, 100), (104, 186), (44, 186), (26, 100)], 22), mat)
            items.append(path("M112 40 L104 186", fill=None, stroke=dark, sw=4))
    elif kind == "cloak":
        items += filled(s, full, mat)
        if front:
            items.append(path(rounded_poly([(60, 28), (110, 28), (104, 186), (66, 186)], 12), fill=s.lin([PLUM, "#4A2A58"]), sw=LW_SMALL))
            items.append(path(rounded_poly([(14, 50), (14, 6), (60, 30)], 5), fill=main, sw=LW))
            items.append(path(rounded_poly([(156, 50), (156, 6), (110, 30)], 5), fill=main, sw=LW))
        else:
            items.append(path("M30 40 Q0 120 24 188 Q40 170 50 188 Q60 170 74 188 L74 40 Z", fill=s.lin([main, dark]), sw=LW))
            items.append(path(rounded_poly([(60, 50), (44, 2), (100, 30)], 5), fill=main, sw=LW))
    else:
        items += filled(s, full, mat)
        if kind == "mail":
            items.append(rect(cx - 64, 150, 128, 20, 8, fill=s.lin([BROWN, BROWN_D]), sw=LW_SMALL))
            items.append(rect(cx - 12, 148, 24, 24, 5, fill=SUN, sw=3))
            scales = []
            for row in range(4):
                y = 50 + row * 24
                for i in range(6):
                    x = cx - 60 + i * 24 + (12 if row % 2 else 0)
                    scales.append(path("M%s %s q12 14 24 0" % (f(x - 12), f(y)), fill=None, stroke=dark, sw=2.5, opacity=0.7))
            items.append(group(scales, clip=s.clip('<path d="%s"/>' % full)))
        elif kind == "coat":
            if front:
                items.append(path(rounded_poly([(cx - 36, 24), (cx, 70), (cx + 36, 24)], 6), fill=s.lin([trim, main]), sw=LW_SMALL))
                for y in (90, 118, 146):
                    items.append(circle(cx, y, 6, fill=BROWN, sw=3))
            else:
                items.append(path(rounded_poly([(60, 24), (112, 24), (100, 64)], 6), fill=trim, sw=LW_SMALL))
            items.append(rect(cx - 64, 150, 128, 16, 8, fill=BROWN_D, sw=LW_SMALL))
        elif kind in ("plate", "armor"):
            items.append(path("M%s 44 L%s 150" % (f(cx if front else cx + 26), f(cx if front else cx + 30)), fill=None, stroke=WHITE, sw=5, opacity=0.6))
            items.append(rect(cx - 66, 152, 132, 18, 9, fill=s.lin([trim, dark]), sw=LW_SMALL))
            pads = ((24, 36), (146, 36)) if front else ((70, 40),)
            for px, py in pads:
                items.append(ellipse(px, py, 34, 26, fill=s.lin([lighten(main), main, dark]), sw=LW))
                items.append(ellipse(px - 8, py - 10, 14, 6, fill=WHITE, stroke=None, sw=0, opacity=0.55))
            if kind == "armor":
                items.append(path(rounded_poly(star_points(cx if front else cx + 20, 96, 30, 14), 3), fill=s.lin([WHITE, CORAL]), sw=LW_SMALL))
        elif kind == "robe":
            if front:
                items.append(path("M%s 28 L%s 86 L%s 28" % (f(cx - 30), f(cx), f(cx + 30)), fill=CREAM, sw=LW_SMALL))
                items.append(path("M30 120 L140 160 L140 176 L30 136 Z", fill=SUN, sw=LW_SMALL))
            else:
                items.append(path("M30 120 L120 150 L118 166 L28 136 Z", fill=SUN, sw=LW_SMALL))
        elif kind == "shell":
            if front:
                items.append(rect(cx - 64, 152, 128, 16, 8, fill=s.lin([trim, dark]), sw=LW_SMALL))
            else:
                # The shell is worn on the back: a dome bulging out behind.
                items += filled(s, "M40 34 Q-30 100 40 178 Q60 100 40 34 Z", mat)
    return items


def hero_shirt(s, view):
    front = view == "front"
    mat = (CREAM, "#E6D2B0", TEAL, "none")
    items = filled(s, rounded_poly(torso_points(view, 3), 26), mat)
    if front:
        items.append(path("M60 28 Q85 54 110 28", fill=TEAL, sw=LW_SMALL))
        items.append(path(rounded_poly(star_points(85, 100, 22, 10), 2), fill=ORANGE, sw=LW_SMALL))
    else:
        items.append(path("M70 28 Q96 48 112 28", fill=TEAL, sw=LW_SMALL))
    items.append(rect(20 if front else 26, 150, 130 if front else 100, 18, 8, fill=s.lin([BROWN, BROWN_D]), sw=LW_SMALL))
    items.append(rect((85 if front else 75) - 12, 147, 24, 24, 5, fill=SUN, sw=3))
    return items


def enemy_rags(s, view):
    front = view == "front"
    items = []
    if front:
        items.append(path("M30 36 L140 150", fill=None, stroke=INK, sw=16))
        items.append(path("M30 36 L140 150", fill=None, stroke=BROWN, sw=9))
    else:
        items.append(path("M44 36 L110 150", fill=None, stroke=INK, sw=16))
        items.append(path("M44 36 L110 150", fill=None, stroke=BROWN, sw=9))
    x0, x1 = (30, 140) if front else (34, 116)
    items.append(path("M%s 150 L%s 150 L%s 188 L%s 176 L%s 188 L%s 176 L%s 188 Z" % (f(x0), f(x1), f(x1 - 6), f((x0 + x1) * 0.6), f((x0 + x1) / 2), f((x0 + x1) * 0.4), f(x0 + 6)),
                      fill=s.lin([BROWN, BROWN_D]), sw=LW))
    return items


# ------------------------------------------------------------------ dress: arms

def upper_arm_gear(s, view, kind, mat_name):
    mat = material(mat_name)
    main, dark, trim, _ = mat
    if kind == "gauntlet":
        items = filled(s, "M4 44 C4 -8 60 -8 60 44 Q32 34 4 44 Z", mat)
        items.append(ellipse(22, 18, 10, 5, fill=WHITE, stroke=None, sw=0, opacity=0.5))
        return items
    if kind in ("fist", "claw"):
        return filled(s, rrect_d(6, 52, 52, 30, 12), mat) + [line(10, 66, 54, 66, stroke=dark, sw=3, opacity=0.6)]
    if kind == "glove" and mat_name in ("oven", "lava"):
        return filled(s, rrect_d(6, 60, 52, 40, 14), mat)
    return filled(s, rrect_d(7, 58, 50, 20, 9), mat)


def forearm_gear(s, view, kind, mat_name):
    mat = material(mat_name)
    main, dark, trim, _ = mat
    items = []
    if kind in ("mitt", "glove"):
        items += filled(s, rrect_d(10, 46, 56, 34, 12), (trim, dark, trim, "none"))
        items += filled(s, "M6 100 C6 58 70 58 70 100 C70 136 6 136 6 100 Z", mat)
        items += filled(s, ellipse_d(10, 92, 12, 16), mat, sw=LW_SMALL)
    elif kind == "bracer":
        items += filled(s, rrect_d(10, 28, 56, 50, 14), mat)
        items.append(line(12, 44, 64, 44, stroke=dark, sw=3, opacity=0.6))
        items.append(line(12, 62, 64, 62, stroke=dark, sw=3, opacity=0.6))
    elif kind == "fist":
        items += filled(s, rrect_d(10, 40, 56, 36, 12), mat)
        items += filled(s, rrect_d(0, 64, 76, 66, 18), mat)
        for x in (19, 38, 57):
            items.append(line(x, 70, x, 88, stroke=dark, sw=3, opacity=0.7))
    elif kind == "claw":
        items += filled(s, rrect_d(10, 40, 56, 36, 12), mat)
        items += filled(s, "M6 96 C0 60 44 56 52 84 L30 96 L56 104 C50 134 10 134 6 96 Z", mat)
        items.append(path("M62 74 C80 84 80 114 60 122 L48 106 Z", fill=s.lin([lighten(main), dark]), sw=LW))
    elif kind == "gauntlet":
        items += filled(s, rounded_poly([(8, 26), (68, 26), (64, 80), (12, 80)], 10), mat)
        items += filled(s, "M6 100 C6 64 70 64 70 100 C70 132 6 132 6 100 Z", mat)
        for x in (22, 38, 54):
            items.append(line(x, 78, x, 96, stroke=dark, sw=3, opacity=0.7))
        items.append(circle(38, 50, 7, fill=trim, sw=3))
    return items


def hero_sleeves(s, view):
    return filled(s, "M6 46 C6 -4 58 -4 58 46 Z", (CREAM, "#E6D2B0", TEAL, "none"))


def hero_wraps(s, view):
    items = [rect(14, 58, 48, 22, 8, fill=s.lin([WHITE, "#E8DCCB"]), sw=LW_SMALL)]
    items.append(line(16, 69, 60, 65, stroke=INK, sw=2, opacity=0.35))
    return items


def enemy_band(s, view):
    items = [rect(7, 8, 50, 22, 9, fill=s.lin([BROWN, BROWN_D]), sw=LW_SMALL)]
    for x in (18, 32, 46):
        items.append(path(rounded_poly([(x - 5, 10), (x, -2), (x + 5, 10)], 1), fill=STEEL, sw=2.5))
    return items


def enemy_wrist(s, view):
    return [rect(12, 56, 52, 22, 8, fill=s.lin([BROWN, BROWN_D]), sw=LW_SMALL), circle(38, 67, 5, fill=SUN, sw=2)]


# ------------------------------------------------------------------ dress: legs

def thigh_gear(s, view, kind, mat_name):
    mat = material(mat_name)
    main, dark, trim, _ = mat
    if kind == "greave":
        items = filled(s, rrect_d(4, 0, 64, 72, 20), (dark, "#2E3450", trim, "none"))
        items += filled(s, rrect_d(10, 26, 52, 56, 16), mat)
        items.append(circle(36, 92, 18, fill=s.lin([lighten(main), main, dark]), sw=LW))
        return items
    trousers = {"clog": ("#6D8A3E", "#445A26", CREAM, "none"), "boot": ("#3C4A7A", "#242C50", CREAM, "none")}[kind]
    if mat_name in ("frog", "kelp"):
        trousers = (main, dark, trim, "none")
    elif mat_name == "cloud":
        trousers = ("#8EC8F0", "#4E8ABE", WHITE, "none")
    elif mat_name == "wind":
        trousers = ("#4AAAB8", "#2A6E7A", WHITE, "none")
    return filled(s, "M4 4 L68 4 L66 78 L40 70 L36 82 L6 78 Z", trousers)


def shin_gear(s, view, kind, mat_name):
    mat = material(mat_name)
    main, dark, trim, _ = mat
    front = view == "front"
    items = []
    if kind == "clog":
        if front:
            items += filled(s, rrect_d(12, 86, 72, 36, 14), mat)
        else:
            items += filled(s, "M16 92 L84 88 Q122 92 118 112 L116 122 L18 122 Z", mat)
    elif kind == "boot":
        if front:
            d = "M22 40 L74 40 L76 92 Q90 100 88 112 Q86 122 48 122 Q10 122 8 112 Q6 100 20 92 Z"
        else:
            d = "M20 40 L68 40 L70 86 Q114 90 120 108 Q122 122 100 122 L20 122 Z"
        items += filled(s, d, mat)
        items.append(rect(16 if front else 14, 34, 64 if front else 60, 18, 8, fill=s.lin([trim, dark]), sw=LW_SMALL))
        if mat_name == "wind":
            # A little wing on the heel side of the boot.
            wx = 74 if front else 24
            sx = 1 if front else -1
            items.append(path("M%s 80 q%s -36 %s -46 q%s 10 %s 16 q%s 0 %s 12 q%s 4 %s 18 Z" % (
                f(wx), f(sx * 6), f(sx * 40), f(-sx * 2), f(-sx * 10), f(sx * 4), f(-sx * 8), f(sx * 2), f(-sx * 22)),
                fill=s.lin([WHITE, "#CFEFF5"]), sw=LW_SMALL))
            items.append(path("M%s 62 l%s -10 M%s 72 l%s -6" % (f(wx + sx * 6), f(sx * 16), f(wx + sx * 6), f(sx * 12)), fill=None, stroke=INK, sw=2.5, opacity=0.5))
        if mat_name == "frog" and not front:
            items.append(path("M96 122 L104 112 L110 122 L116 112 L120 122", fill=None, stroke=dark, sw=3))
    elif kind == "greave":
        items += filled(s, rrect_d(18, 16, 60 if front else 52, 70, 16), mat)
        items.append(line(48 if front else 44, 24, 48 if front else 44, 80, stroke=WHITE, sw=4, opacity=0.6))
        if front:
            items += filled(s, rrect_d(12, 88, 72, 34, 14), (dark, "#2E3450", trim, "none"))
        else:
            items += filled(s, "M16 90 L80 88 Q118 92 118 112 L116 122 L18 122 Z", (dark, "#2E3450", trim, "none"))
    return items


def hero_shorts(s, view):
    return filled(s, "M4 4 L68 4 L66 62 L38 56 L6 62 Z", ("#3C4A7A", "#242C50", CREAM, "none")) + [
        line(36, 8, 36, 40, stroke=WHITE, sw=3, opacity=0.3)]


def hero_shoes(s, view):
    if view == "front":
        return filled(s, rrect_d(14, 92, 68, 30, 13), (CORAL, CORAL_D, WHITE, "none")) + [rect(20, 112, 56, 8, 4, fill=WHITE, sw=2)]
    return filled(s, "M18 94 L76 90 Q116 94 116 112 L114 122 L18 122 Z", (CORAL, CORAL_D, WHITE, "none")) + [rect(20, 112, 94, 8, 4, fill=WHITE, sw=2)]


def enemy_shorts(s, view):
    return filled(s, "M4 4 L68 4 L64 58 L52 50 L44 62 L32 50 L22 62 L8 52 Z", ("#8A6A4A", "#5A4030", CREAM, "stitch"))


# ------------------------------------------------------------------ pictures

def kind_and_material(icon):
    kind, _, mat = icon.partition("_")
    aliases = {"helm": "helm", "cap": "cap", "hood": "hood", "crown": "crown", "mask": "mask",
               "apron": "apron", "vest": "vest", "mail": "mail", "shell": "shell", "coat": "coat", "plate": "plate",
               "cloak": "cloak", "robe": "robe", "armor": "armor",
               "mitt": "mitt", "glove": "glove", "bracer": "bracer", "fist": "fist", "claw": "claw", "gauntlet": "gauntlet",
               "clog": "clog", "boot": "boot", "greave": "greave"}
    return aliases.get(kind), mat


DEFAULT_KIND = {"head": "helm", "body": "plate", "arm": "glove", "leg": "boot"}
GEAR_DRAW = {"head": head_gear, "torso": torso_gear, "upper_arm": upper_arm_gear, "forearm": forearm_gear,
             "thigh": thigh_gear, "shin": shin_gear}


def part_picture(view, picture, items_fn):
    w, h, _, _ = RIG[view][picture]
    s = Svg(w, h)
    s.add(*items_fn(s))
    return s


def gear_pictures(view, part, icon):
    kind, mat = kind_and_material(icon)
    if kind is None:
        kind = DEFAULT_KIND[part]
    out = {}
    for picture in PART_PICTURES[part]:
        fn = GEAR_DRAW[picture]
        out[picture + "_gear"] = part_picture(view, picture, lambda s, fn=fn: fn(s, view, kind, mat))
    return out


def icon_picture(part, icon):
    """The piece alone, on a pale dummy of the body part it dresses so that the part reads at once."""
    kind, mat = kind_and_material(icon)
    if kind is None:
        kind = DEFAULT_KIND[part]
    d = 104
    s = Svg(d, d)
    ring = {"head": SUN, "body": CORAL, "arm": TEAL, "leg": MINT}[part]
    s.add(circle(d / 2, d / 2, d / 2 - 3, fill=s.rad([(0, WHITE, 0.9), (0.7, ring, 0.35), (1, ring, 0)]), stroke=None, sw=0))
    dummy = {"skin": "#FFF6EA", "skin_d": "#EADBC8", "cheek": "#FFF6EA"}
    if part == "head":
        view, picture, box = "front", "head", (-8, -24, 218, 202)
        body = [ellipse(105, 104, 86, 82, fill=dummy["skin"], stroke=INK, sw=LW, opacity=0.6)]
    elif part == "body":
        view, picture, box = "front", "torso", (-6, -8, 176, 196)
        body = [path(rounded_poly(torso_points("front"), 26), fill=dummy["skin"], stroke=INK, sw=LW, opacity=0.6)]
    elif part == "arm":
        view, picture, box = "front", "forearm", (-30, 8, 106, 140)
        body = [group(forearm_body(s, "front", dummy, False), opacity=0.6)]
    else:
        view, picture, box = "side", "shin", (-24, 0, 130, 128)
        body = [group(shin_body(s, "side", dummy, False), opacity=0.6)]
    gear = GEAR_DRAW[picture](s, view, kind, mat)
    bw, bh = box[2] - box[0], box[3] - box[1]
    k = (d - 10) / max(bw, bh)
    tx = (d - bw * k) / 2 - box[0] * k
    ty = (d - bh * k) / 2 - box[1] * k
    s.add(group(body + gear, transform="translate(%s %s) scale(%s)" % (f(tx), f(ty), f(k))))
    return s


def base_pictures(view, enemy):
    who = ENEMY if enemy else HERO
    out = {}
    for picture, fn in BODY.items():
        out[picture] = part_picture(view, picture, lambda s, fn=fn: fn(s, view, who, enemy))
    for mood in ("hurt", "win"):
        out["head_" + mood] = part_picture(view, "head", lambda s, mood=mood: head_body(s, view, who, enemy, mood))
    dress = {
        "head_gear": enemy_hair if enemy else hero_hair,
        "torso_gear": enemy_rags if enemy else hero_shirt,
        "upper_arm_gear": enemy_band if enemy else hero_sleeves,
        "forearm_gear": enemy_wrist if enemy else hero_wraps,
        "thigh_gear": enemy_shorts if enemy else hero_shorts,
        "shin_gear": enemy_shins if enemy else hero_shoes,
    }
    for name, fn in dress.items():
        out[name] = part_picture(view, name[:-5], lambda s, fn=fn: fn(s, view))
    return out


def enemy_shins(s, view):
    # Bare clawed feet: the dress of a bare leg is only a strap of cloth under the knee.
    return [rect(26 if view == "front" else 22, 26, 44, 14, 6, fill=s.lin([BROWN, BROWN_D]), sw=LW_SMALL)]


def read_gear(root):
    path_ = os.path.join(root, "content", "resources", "Data", "res.txt")
    rows = []
    if not os.path.exists(path_):
        return rows
    with open(path_, encoding="utf-8") as fh:
        lines = [ln for ln in fh.read().replace("\r", "\n").split("\n") if ln]
    for ln in lines[3:]:
        cells = [c.strip() for c in ln.split(",")]
        if len(cells) >= 5:
            rows.append({"id": cells[0], "front": cells[1], "side": cells[2], "part": cells[3], "icon": cells[4]})
    return rows


BASES = {
    "front_spine_moster_1": ("front", False, "the fighter, front view (home model)"),
    "side_spine_moster_1": ("side", False, "the fighter, side view (battle)"),
    "side_spine_monster_1": ("side", True, "the monster, side view (battle)"),
}


def rig_document():
    doc = {"comment": "Pictures of the fighter skeletons: size, joint (where the picture hangs from its bone) and end "
                      "(where the next bone starts), in picture pixels with y down. Dress pictures (<name>_gear) share "
                      "the canvas and joints of the body picture <name>.",
           "views": {}}
    for view, parts in RIG.items():
        doc["views"][view] = {name: {"size": [w, h], "joint": list(j), "end": list(e)} for name, (w, h, j, e) in parts.items()}
        doc["views"][view]["torso"]["anchors"] = {k: list(v) for k, v in TORSO_ANCHORS[view].items()}
    doc["part_pictures"] = {part: [p + "_gear" for p in pics] for part, pics in PART_PICTURES.items()}
    doc["base_skeletons"] = {name: {"view": v, "wearer": "monster" if e else "fighter"} for name, (v, e, _) in BASES.items()}
    return json.dumps(doc, indent=2, sort_keys=True) + "\n"


def build(root):
    out = {}
    for name, (view, enemy, who) in BASES.items():
        for pic, svg in base_pictures(view, enemy).items():
            layer = "dress with nothing worn" if pic.endswith("_gear") else "body"
            if pic in ("head_hurt", "head_win"):
                layer = "face swapped in by the %s animations:" % ("hit" if pic == "head_hurt" else "win")
            out["Bundle/Spine/%s/images/%s" % (name, pic)] = (svg, "%s: %s %s" % (who, layer, pic))
    seen = set()
    for row in read_gear(root):
        part, icon = row["part"], row["icon"]
        if part not in PART_PICTURES:
            raise SystemExit("gear %s: unknown part %r" % (row["id"], part))
        if icon not in seen:
            out["Bundle/Equip/" + icon] = (icon_picture(part, icon), "icon of gear %s (%s)" % (row["id"], part))
            seen.add(icon)
        for view, skeleton in (("front", row["front"]), ("side", row["side"])):
            for pic, svg in gear_pictures(view, part, icon).items():
                addr = "Bundle/Spine/%s/images/%s" % (skeleton, pic)
                if addr not in out:
                    out[addr] = (svg, "gear %s, %s view: %s" % (row["id"], view, pic))
    return out
