#!/usr/bin/env python3
"""Review sheets of the art: every picture together, and fighters put together from their part
pictures on the rig of rig.json (a check that the joints line up; the game's skeletons do the same
with bones).

    tools/art/preview.py PNG_ROOT OUT_DIR

PNG_ROOT is a folder of rasterised pictures laid out by address (a build's content/ folder).
Writes OUT_DIR/contact_sheet.png and OUT_DIR/fighters.png; needs ImageMagick's montage.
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


def fighter(png_root, view, base, dress):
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
    return '<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d">%s</svg>' % (W, H, "".join(out))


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
