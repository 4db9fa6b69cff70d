#!/usr/bin/env python3
"""Review sheets of the art: every picture together, and fighters put together from their part
pictures on the rig of rig.json (a check that the joints line up; the game's skeletons do the same
with bones).

    tools/art/preview.py PNG_ROOT OUT_DIR

PNG_ROOT is a folder of rasterised pictures laid out by address (a build's content/ folder).
Writes OUT_DIR/contact_sheet.png, OUT_DIR/fighters.png and OUT_DIR/screens.png (mock home and
battle screens); needs ImageMagick's montage.
"""
import json
import math
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.dont_write_bytecode = True  # keep the source tree free of caches
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))


def rig():
    with open(os.path.join(ROOT, "content", "art", "rig.json"), encoding="utf-8") as fh:
        return json.load(fh)


def place(href, size, joint, at, angle=0, mirror=False):
    w, h = size
    t = "translate(%g %g) rotate(%g)" % (at[0], at[1], angle)
    if mirror:
        t += " scale(-1 1)"
    t += " translate(%g %g)" % (-joint[0], -joint[1])
    img = '<image href="%s" width="%d" height="%d"/>' % (href, w, h)
    return '<g transform="%s">%s</g>' % (t, img)


def rot(v, deg):
    a = math.radians(deg)
    return (v[0] * math.cos(a) - v[1] * math.sin(a), v[0] * math.sin(a) + v[1] * math.cos(a))


def add(a, b):
    return (a[0] + b[0], a[1] + b[1])


def fighter(png_root, view, base, dress, inner=False):
    """dress: part -> skeleton whose dress pictures to use (the base skeleton when nothing is worn)."""
    r = rig()["views"][view]
    parts_of = {"head": ["head"], "body": ["torso"], "arm": ["upper_arm", "forearm"], "leg": ["thigh", "shin"]}
    owner = {}
    for part, pics in parts_of.items():
        for p in pics:
            owner[p] = dress.get(part, base)

    # Relative references: rsvg-convert only reads pictures below the SVG's own folder.
    def body(p):
        return "Bundle/Spine/%s/images/%s.png" % (base, p)

    def gear(p):
        return "Bundle/Spine/%s/images/%s_gear.png" % (owner[p], p)

    def both(p, at, angle=0, mirror=False):
        size, joint = r[p]["size"], r[p]["joint"]
        return [place(body(p), size, joint, at, angle, mirror), place(gear(p), size, joint, at, angle, mirror)]

    def vec(p):
        j, e = r[p]["joint"], r[p]["end"]
        return (e[0] - j[0], e[1] - j[1])

    W, H = 440, 600
    hip = (W / 2, 360)
    t = r["torso"]
    toff = (hip[0] - t["joint"][0], hip[1] - t["joint"][1])
    neck = add(toff, t["end"])
    out = []
    if view == "front":
        a = t["anchors"]
        for hp, mirror in ((a["hip_l"], False), (a["hip_r"], True)):
            at = add(toff, hp)
            out += both("thigh", at, 0, mirror)
            out += both("shin", add(at, vec("thigh")), 0, mirror)
        out += both("torso", hip)
        for sp, ang, mirror in ((a["shoulder_l"], 14, False), (a["shoulder_r"], -14, True)):
            at = add(toff, sp)
            out += both("upper_arm", at, ang, mirror)
            el = add(at, rot(vec("upper_arm"), ang))
            out += both("forearm", el, ang * 0.6, mirror)
        out += both("head", neck)
    else:
        sh = add(toff, t["anchors"]["shoulder"])
        hp = add(toff, t["anchors"]["hip"])
        for dx, ang in ((-14, 16), (12, -22)):
            at = add(hp, (dx, 0))
            out += both("thigh", at, ang)
            out += both("shin", add(at, rot(vec("thigh"), ang)), 0)
            if dx < 0:
                # The far arm, behind the torso.
                out += both("upper_arm", add(sh, (-10, 0)), -20)
                el = add(add(sh, (-10, 0)), rot(vec("upper_arm"), -20))
                out += both("forearm", el, -130)
                out += both("torso", hip)
        out += both("upper_arm", sh, -35)
        el = add(sh, rot(vec("upper_arm"), -35))
        out += both("forearm", el, -115)
        out += both("head", neck)
    if inner:
        return "".join(out)
    return '<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d">%s</svg>' % (W, H, "".join(out))


def img(addr, x, y, w=None, h=None, extra=""):
    size = ""
    if w is not None:
        size = ' width="%g" height="%g" preserveAspectRatio="none"' % (w, h)
    return '<image href="%s.png" x="%g" y="%g"%s %s/>' % (addr, x, y, size, extra)


def label(x, y, s, size=26, anchor="start"):
    return ('<text x="%g" y="%g" font-family="DejaVu Sans" font-weight="bold" font-size="%g" fill="#fff" stroke="#3B2438" '
            'stroke-width="5" paint-order="stroke" text-anchor="%s">%s</text>' % (x, y, size, anchor, s))


def home_screen(png_root, rows):
    """A mock of the home screen, to judge the pictures together at their real sizes."""
    ui = "Bundle/UI/"
    by_part = {}
    for row in rows:
        by_part.setdefault(row["part"], []).append(row)
    worn = {part: lst[2]["front"] for part, lst in by_part.items() if len(lst) > 2}
    out = [img(ui + "bg/bg_home", 0, 0)]
    out.append(img(ui + "home/level_plate", 16, 20))
    out.append(label(150, 70, "LV. 005", 30, "middle"))
    out.append(img(ui + "common/button_settings", 604, 14))
    out.append(img(ui + "common/dropdown", 592, 116))
    out.append(img(ui + "common/toggle_audio", 610, 150))
    out.append(img(ui + "common/toggle_vibration", 610, 266))
    out.append(img(ui + "common/toggle_off", 610, 266))
    out.append(img(ui + "common/button_privacy", 610, 382))
    out.append(img(ui + "home/pedestal", 30, 640))
    out.append('<g transform="translate(0 150)">%s</g>' % fighter(png_root, "front", "front_spine_moster_1", worn, inner=True))
    out.append(img(ui + "home/attr_panel", 376, 150))
    for i, (k, v, gain) in enumerate((("hp", 0.45, 0.6), ("dex", 0.3, 0.3), ("atk", 0.62, 0.8), ("def", 0.2, 0.2))):
        y = 176 + i * 52
        out.append(img(ui + "home/attr_icon_" + k, 392, y - 4))
        out.append(img(ui + "home/attr_track", 446, y + 4))
        out.append('<svg x="450" y="%g" width="%g" height="26" viewBox="0 0 %g 26" preserveAspectRatio="xMinYMin slice">%s</svg>'
                   % (y + 8, 292 * gain * 0.82, 292 * gain, img(ui + "home/attr_fill_yellow", 0, 0)))
        out.append('<svg x="450" y="%g" width="%g" height="26" viewBox="0 0 %g 26" preserveAspectRatio="xMinYMin slice">%s</svg>'
                   % (y + 8, 292 * v * 0.82, 292 * v, img(ui + "home/attr_fill_blue", 0, 0)))
    out.append(img(ui + "home/start_glow", 360, 460))
    out.append(img(ui + "common/button_start", 400, 494))
    # Words on buttons and badges are the layout's live labels; the mock-up writes them in English.
    out.append(label(560, 566, "FIGHT", 42, "middle"))
    out.append(img(ui + "home/board_panel", 8, 780))
    cells = [r["icon"] for r in rows][:14]
    for i, icon in enumerate(cells):
        if i < 10:
            x, y = 30 + (i % 5) * 132, 806 + (i // 5) * 140
        else:
            x, y = 96 + (i - 10) * 132, 1086
        out.append(img(ui + ("home/cell_special" if i >= 10 else "home/cell_plain"), x, y))
        out.append(img("Bundle/Equip/" + icon, x + 12, y + 12))
        if i in (7, 8, 9, 13):
            out.append('<rect x="%g" y="%g" width="124" height="124" rx="18" fill="#000" opacity="0.45"/>' % (x + 2, y + 2))
            out.append(img(ui + "home/lock", x + 35, y + 28))
        if i == 4:
            out.append(img(ui + "home/badge_new", x + 36, y - 14))
            out.append(label(x + 86, y + 12, "NEW", 18, "middle"))
        if i == 10:
            out.append(img(ui + "home/ad_box", x + 6, y + 86))
            out.append(label(x + 40, y + 116, "0/2", 22, "middle"))
        if i == 2:
            out.append(img(ui + "home/cell_select", x - 10, y - 10))
    out.append(img(ui + "common/button_prev", 0, 1180))
    out.append(img(ui + "common/button_next", 628, 1180))
    out.append(img(ui + "guide/hand", 130, 860))
    return '<svg xmlns="http://www.w3.org/2000/svg" width="720" height="1280">%s</svg>' % "".join(out)


def battle_screen(png_root, rows):
    ui = "Bundle/UI/"
    by_part = {}
    for row in rows:
        by_part.setdefault(row["part"], []).append(row)
    worn = {part: lst[4]["side"] for part, lst in by_part.items() if len(lst) > 4}
    foe = {part: lst[1]["side"] for part, lst in by_part.items() if part in ("head", "arm") and len(lst) > 1}
    out = [img(ui + "bg/bg_battle", 0, 0)]
    out.append(img(ui + "home/level_plate", 246, 150))
    out.append(label(380, 200, "LV. 005", 30, "middle"))
    for x, fill, amount in ((10, "hp_fill_blue", 0.7), (390, "hp_fill_red", 0.35)):
        out.append(img(ui + "battle/hp_track", x, 70))
        out.append('<svg x="%g" y="77" width="%g" height="34" viewBox="0 0 %g 34" preserveAspectRatio="xMinYMin slice">%s</svg>'
                   % (x + 6, 308 * (amount + 0.1), 308 * (amount + 0.1), img(ui + "battle/hp_fill_white", 0, 0)))
        out.append('<svg x="%g" y="77" width="%g" height="34" viewBox="0 0 %g 34" preserveAspectRatio="xMinYMin slice">%s</svg>'
                   % (x + 6, 308 * amount, 308 * amount, img(ui + "battle/hp_fill_" + fill[8:], 0, 0)))
    out.append(img(ui + "battle/vs_badge", 285, 30))
    out.append('<g transform="translate(20 420)">%s</g>' % fighter(png_root, "side", "side_spine_moster_1", worn, inner=True))
    out.append('<g transform="translate(700 420) scale(-1 1)">%s</g>' % fighter(png_root, "side", "side_spine_monster_1", foe, inner=True))
    out.append(img(ui + "battle/fx_hit", 420, 520))
    out.append(img(ui + "battle/duel_track", 60, 1090))
    out.append(img(ui + "battle/duel_window", 300, 1090, 150, 68))
    out.append(img(ui + "battle/duel_handle", 380, 1072))
    return '<svg xmlns="http://www.w3.org/2000/svg" width="720" height="1280">%s</svg>' % "".join(out)


def render_in(png_root, svg, out_png):
    p = os.path.join(png_root, ".preview-screen.svg")
    with open(p, "w") as fh:
        fh.write(svg)
    try:
        subprocess.run(["rsvg-convert", "-o", out_png, p], check=True)
    finally:
        os.remove(p)


def gear_rows():
    sys.path.insert(0, HERE)
    import fighter as fmod
    return fmod.read_gear(ROOT)


def main(argv):
    if len(argv) != 2:
        print(__doc__)
        return 2
    png_root, out_dir = argv
    os.makedirs(out_dir, exist_ok=True)
    with tempfile.TemporaryDirectory() as tmp:
        # Fighters: bare, and a few sets of worn gear chosen along the board.
        rows = gear_rows()
        by_part = {}
        for row in rows:
            by_part.setdefault(row["part"], []).append(row)
        outfits = [{}]
        for k in (0, 3, 6, 9):
            outfit = {}
            for part, lst in by_part.items():
                if lst:
                    outfit[part] = lst[min(k, len(lst) - 1)]
            outfits.append(outfit)
        pngs = []
        n = 0
        for view, base in (("front", "front_spine_moster_1"), ("side", "side_spine_moster_1"), ("side", "side_spine_monster_1")):
            for outfit in outfits:
                dress = {part: row[view] for part, row in outfit.items()}
                svg = fighter(os.path.abspath(png_root), view, base, dress)
                p = os.path.join(png_root, ".preview-%02d.svg" % n)
                with open(p, "w") as fh:
                    fh.write(svg)
                png = os.path.join(tmp, "f%02d.png" % n)
                try:
                    subprocess.run(["rsvg-convert", "-o", png, p], check=True)
                finally:
                    os.remove(p)
                pngs.append(png)
                n += 1
        subprocess.run(["montage"] + pngs + ["-background", "#9fb4c8", "-geometry", "220x300+6+6", "-tile", "5x", "-depth", "8",
                                             os.path.join(out_dir, "fighters.png")], check=True)
        home = os.path.join(tmp, "home.png")
        battle = os.path.join(tmp, "battle.png")
        render_in(png_root, home_screen(os.path.abspath(png_root), rows), home)
        render_in(png_root, battle_screen(os.path.abspath(png_root), rows), battle)
        subprocess.run(["montage", home, battle, "-background", "#9fb4c8", "-geometry", "720x1280+8+8", "-tile", "2x",
                        "-depth", "8", os.path.join(out_dir, "screens.png")], check=True)
    # Everything else, grouped by folder.
    pics = []
    for d, _, names in os.walk(png_root):
        for name in names:
            if name.endswith(".png"):
                pics.append(os.path.join(d, name))
    pics.sort(key=lambda p: os.path.relpath(p, png_root))
    ui = [p for p in pics if "/Spine/" not in p or "start_countdown" in p]
    spine_bases = [p for p in pics if any(b in p for b in ("/front_spine_moster_1/", "/side_spine_moster_1/", "/side_spine_monster_1/"))]
    subprocess.run(["montage", "-label", "%t"] + ui + spine_bases +
                   ["-background", "#9fb4c8", "-geometry", "150x150+5+5", "-pointsize", "11", "-tile", "12x", "-depth", "8",
                    os.path.join(out_dir, "contact_sheet.png")], check=True)
    print("wrote", os.path.join(out_dir, "contact_sheet.png"), "and fighters.png")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
