#!/usr/bin/python3
"""Cuts the game's fonts down to the characters its shipped text uses, into content/fonts/.

    tools/fonts/subset.py [--content DIR] [--out DIR] [--check]

The text is every character of the tables, prefabs, scenes and packaged files under the content
folder (the SVG art is left out: it is drawn into pictures, not set in type), plus printable ASCII
and Latin-1 (numbers, names and text typed at run time in Western scripts). The faces are those
platform/render/Fonts.cpp lays text with: DejaVu Sans for everything but CJK, and Noto Sans CJK
in its Japanese, Korean and Simplified Chinese faces, each regular and bold. Each line of text
takes its CJK face from its script (kana: Japanese, hangul: Korean, otherwise Chinese), and a
line of a Japanese text may hold no kana once wrapped, so:
  - the Chinese face gets every CJK character that is not kana or hangul, from every file;
  - the Japanese face every CJK character of the files that hold kana;
  - the Korean face every CJK character of the files that hold hangul.
A character missing from these falls back to the system's full fonts at run time.

--check leaves the fonts alone and fails (naming the characters) when a font misses one it
should have, so a table edited without a new subset is caught. Needs fontTools (Debian's
fonttools package).
"""
import argparse
import pathlib
import sys

from fontTools import subset
from fontTools.ttLib import TTFont

HERE = pathlib.Path(__file__).resolve().parent
ROOT = HERE.parent.parent

DEJAVU = "/usr/share/fonts/truetype/dejavu/"
NOTO = "/usr/share/fonts/opentype/noto/"
# Faces inside the Noto Sans CJK collections.
CJK_INDEX = {"JP": 0, "KR": 1, "SC": 2}
TEXT_SUFFIXES = {".txt", ".prefab", ".scene", ".json", ".asset"}


def is_kana(c):
    o = ord(c)
    return 0x3040 <= o <= 0x30FF or 0x31F0 <= o <= 0x31FF or 0xFF66 <= o <= 0xFF9F


def is_hangul(c):
    o = ord(c)
    return (0x1100 <= o <= 0x11FF or 0x3130 <= o <= 0x318F or 0xA960 <= o <= 0xA97F
            or 0xAC00 <= o <= 0xD7FF)


# The same ranges as Fonts.cpp's IsCjk: characters the CJK face draws first.
def is_cjk(c):
    o = ord(c)
    return (is_kana(c) or is_hangul(c) or 0x2E80 <= o <= 0x2FDF or 0x3000 <= o <= 0x303F
            or 0x3100 <= o <= 0x312F or 0x3190 <= o <= 0x31EF or 0x3200 <= o <= 0x4DBF
            or 0x4E00 <= o <= 0x9FFF or 0xF900 <= o <= 0xFAFF or 0xFE30 <= o <= 0xFE4F
            or 0xFF00 <= o <= 0xFFEF or 0x20000 <= o <= 0x3FFFF)


def text_files(content):
    for p in sorted(content.rglob("*")):
        rel = p.relative_to(content)
        if p.is_file() and p.suffix in TEXT_SUFFIXES and rel.parts[0] not in ("art", "fonts"):
            yield p


def character_sets(content):
    latin = {chr(c) for c in range(0x20, 0x7F)} | {chr(c) for c in range(0xA0, 0x100)}
    latin.add("\uFFFD")  # what malformed UTF-8 becomes
    cjk = {"JP": set(), "KR": set(), "SC": set()}
    for p in text_files(content):
        try:
            chars = set(p.read_text("utf-8"))
        except UnicodeDecodeError as e:
            sys.exit(f"subset: {p} is not UTF-8: {e}")
        chars = {c for c in chars if c.isprintable() and c != "\t"}
        latin |= {c for c in chars if not is_cjk(c)}
        wide = {c for c in chars if is_cjk(c)}
        cjk["SC"] |= {c for c in wide if not is_kana(c) and not is_hangul(c)}
        if any(is_kana(c) for c in wide):
            cjk["JP"] |= wide
        if any(is_hangul(c) for c in wide):
            cjk["KR"] |= wide
    return latin, cjk


def faces(content):
    """(output name, source file, face index, characters) of every font the game ships."""
    latin, cjk = character_sets(content)
    out = []
    for weight, dejavu in (("Regular", "DejaVuSans.ttf"), ("Bold", "DejaVuSans-Bold.ttf")):
        out.append((dejavu, DEJAVU + dejavu, 0, latin))
        for variant, index in CJK_INDEX.items():
            out.append((f"NotoSansCJK-{weight}-{variant}.otf", f"{NOTO}NotoSansCJK-{weight}.ttc",
                        index, cjk[variant]))
    return out


def cut(source, index, chars, target):
    options = subset.Options()
    options.font_number = index
    options.layout_features = ["*"]  # kerning and the CJK forms, as the full face has them
    options.legacy_kern = True  # FreeType (SDL_ttf) kerns from the old 'kern' table
    options.notdef_outline = True  # the missing-glyph box stays drawable
    options.name_IDs = ["*"]
    options.name_languages = ["*"]
    options.drop_tables += ["DSIG"]
    font = subset.load_font(source, options)
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=sorted(ord(c) for c in chars))
    subsetter.subset(font)
    subset.save_font(font, str(target), options)


def missing(target, chars):
    try:
        cmap = TTFont(str(target)).getBestCmap()
    except Exception as e:  # a missing or broken file: every character is missing
        return sorted(chars), str(e)
    source_has = None
    return sorted(c for c in chars if ord(c) not in cmap), source_has


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawTextHelpFormatter)
    ap.add_argument("--content", default=str(ROOT / "content"))
    ap.add_argument("--out", default=None, help="default: CONTENT/fonts")
    ap.add_argument("--check", action="store_true")
    args = ap.parse_args()
    content = pathlib.Path(args.content)
    out = pathlib.Path(args.out) if args.out else content / "fonts"
    out.mkdir(parents=True, exist_ok=True)
    failed = False
    for name, source, index, chars in faces(content):
        target = out / name
        # Only what the source face has can be asked of the subset.
        have = TTFont(source, fontNumber=index).getBestCmap()
        chars = {c for c in chars if ord(c) in have}
        if args.check:
            miss, err = missing(target, chars)
            if miss:
                failed = True
                shown = "".join(miss[:40]) + ("..." if len(miss) > 40 else "")
                print(f"subset: {target} lacks {len(miss)} characters the content uses: {shown}"
                      + (f" ({err})" if err else ""), file=sys.stderr)
            continue
        cut(source, index, chars, target)
        print(f"{target}: {len(chars)} characters, {target.stat().st_size} bytes")
    if failed:
        sys.exit("subset: run tools/fonts/subset.py to cut the fonts again")


if __name__ == "__main__":
    main()
