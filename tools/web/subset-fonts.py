#!/usr/bin/python3
"""Cuts the game's fonts down to the characters its shipped content and code can show.

    tools/web/subset-fonts.py SOURCE_ROOT OUT_DIR

OUT_DIR is laid out like /usr/share/fonts, where the game looks for Debian's fonts, so that the
web build's content pack mounts it there. The characters are every one in the shipped tables,
layouts, scenes and settings (content/) and in the game's own strings (its .cpp and .h files),
plus printable ASCII and Latin-1. The Noto Sans CJK collections keep their first three faces
(Japanese, Korean, Simplified Chinese: the indexes the game opens) in a collection of their own.
Uses fontTools (Debian's fonttools, whose command line is pyftsubset).
"""
import os
import sys

from fontTools import subset
from fontTools.ttLib import TTFont
from fontTools.ttLib.ttCollection import TTCollection

FONTS = "/usr/share/fonts"
SINGLE = ["truetype/dejavu/DejaVuSans.ttf", "truetype/dejavu/DejaVuSans-Bold.ttf"]
COLLECTIONS = ["opentype/noto/NotoSansCJK-Regular.ttc", "opentype/noto/NotoSansCJK-Bold.ttc"]
CJK_FACES = 3
TEXT_SUFFIXES = (".txt", ".prefab", ".scene", ".json", ".asset", ".cpp", ".h", ".md")
CODE_FOLDERS = ["content", "framework", "data", "battle", "equipment", "screens", "services",
                "platform", "app"]


def characters(root):
    chars = set(chr(c) for c in range(0x20, 0x7F)) | set(chr(c) for c in range(0xA0, 0x100))
    chars |= set("…‘’“”–—•·")
    for folder in CODE_FOLDERS:
        for base, _, files in os.walk(os.path.join(root, folder)):
            if os.sep + "art" in base[len(root):]:
                continue  # vector sources, not text the game shows
            for name in files:
                if not name.endswith(TEXT_SUFFIXES):
                    continue
                with open(os.path.join(base, name), encoding="utf-8", errors="ignore") as f:
                    chars |= set(f.read())
    return {c for c in chars if c.isprintable() or c == "\u3000"}


def options():
    o = subset.Options()
    o.layout_features = ["*"]
    o.name_IDs = ["*"]
    o.name_languages = ["*"]
    o.notdef_outline = True
    o.glyph_names = False
    o.recalc_bounds = True
    return o


def cut(font, unicodes):
    s = subset.Subsetter(options())
    s.populate(unicodes=unicodes)
    s.subset(font)
    return font


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    root, out = sys.argv[1], sys.argv[2]
    unicodes = sorted(ord(c) for c in characters(root))
    for rel in SINGLE:
        dest = os.path.join(out, rel)
        os.makedirs(os.path.dirname(dest), exist_ok=True)
        cut(TTFont(os.path.join(FONTS, rel)), unicodes).save(dest)
    for rel in COLLECTIONS:
        dest = os.path.join(out, rel)
        os.makedirs(os.path.dirname(dest), exist_ok=True)
        collection = TTCollection()
        for index in range(CJK_FACES):
            collection.fonts.append(cut(TTFont(os.path.join(FONTS, rel), fontNumber=index),
                                        unicodes))
        collection.save(dest)
    sizes = []
    for base, _, files in os.walk(out):
        for name in files:
            sizes.append((name, os.path.getsize(os.path.join(base, name))))
    print("fonts cut to %d characters: %s" % (
        len(unicodes), ", ".join("%s %d kB" % (n, s // 1024) for n, s in sorted(sizes))))


if __name__ == "__main__":
    main()
