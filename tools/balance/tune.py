#!/usr/bin/env python3
"""Proposes the monsters' Hp, Atk and Dex of Data/monster.txt with gearduel-balance.

Each level's monster is set against the best free gear of that level (--no-advert-gear):
  - Hp so that the player needs `blows` blows, the last one through the duel (6 at level 1
    rising to 11 at level 40): this sets the battle's length;
  - Atk, for levels 1-5, so that the monster needs `ratio` times the player's blows (3 at
    level 1 to 2 at level 5); from level 6 on, the number of blows the monster needs whose win
    rate comes closest to `target` (97 % at level 6 falling to 70 % at level 26, then 62 % at
    level 27 falling to 52 % at level 40), found by bisection over simulated runs;
  - Dex (the monster's guard chance), nudged where the win rate is still more than 4 points off.
Def, pieces and rewards are kept. The result is written to OUT (default: monster.txt in the
working folder); copy it over content/resources/Data/monster.txt to adopt it, then check it with
gearduel-content and a run of gearduel-balance with another seed.

    tools/balance/tune.py --tool build-x/bin/gearduel-balance [--battles 200] [--seed 7] [--out FILE]
"""
import argparse
import csv
import math
import os
import shutil
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


def target_win_rate(level):
    if level <= 5:
        return None
    if level <= 26:
        return 0.97 + (0.70 - 0.97) * (level - 6) / 20
    return 0.62 + (0.52 - 0.62) * (level - 27) / 13


def blows(level, last):
    return round(6 + 5 * (level - 1) / (last - 1))


def ratio(level):
    return 3.0 - (level - 1) * 0.25


def read_table(path):
    with open(path, encoding="utf-8", newline="") as f:
        lines = f.read().split("\r\n")
    header, rows = lines[:3], [l.split(",") for l in lines[3:] if l]
    return header, rows


def write_table(path, header, rows):
    with open(path, "w", encoding="utf-8", newline="") as f:
        f.write("\r\n".join(header + [",".join(r) for r in rows]) + "\r\n")


def content_copy(workdir):
    """A content folder that links to this tree's, with its own Data/monster.txt."""
    src = os.path.join(ROOT, "content")
    dst = os.path.join(workdir, "content")
    os.makedirs(os.path.join(dst, "resources", "Data"))
    for name in os.listdir(src):
        if name != "resources":
            os.symlink(os.path.join(src, name), os.path.join(dst, name))
    for name in os.listdir(os.path.join(src, "resources")):
        if name != "Data":
            os.symlink(os.path.join(src, "resources", name), os.path.join(dst, "resources", name))
    for name in os.listdir(os.path.join(src, "resources", "Data")):
        if name != "monster.txt":
            os.symlink(os.path.join(src, "resources", "Data", name),
                       os.path.join(dst, "resources", "Data", name))
    return dst


def simulate(tool, content, out, battles, seed):
    subprocess.run([tool, "--content", content, "--out", out, "--battles", str(battles),
                    "--seed", str(seed), "--no-advert-gear"], check=True, stdout=subprocess.DEVNULL)
    with open(os.path.join(out, "balance.csv"), encoding="utf-8") as f:
        return {int(r["level"]): r for r in csv.DictReader(f)}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--tool", required=True)
    parser.add_argument("--battles", type=int, default=200)
    parser.add_argument("--seed", type=int, default=7)
    parser.add_argument("--out", default="monster.txt")
    args = parser.parse_args()

    workdir = tempfile.mkdtemp(prefix="gd-tune-")
    try:
        content = content_copy(workdir)
        table = os.path.join(content, "resources", "Data", "monster.txt")
        header, rows = read_table(os.path.join(ROOT, "content", "resources", "Data", "monster.txt"))
        write_table(table, header, rows)
        player = simulate(args.tool, content, workdir, 1, args.seed)
        last = len(rows)
        # Columns: 6 atk, 7 def, 8 dex, 9 hp.
        for i, row in enumerate(rows):
            level = i + 1
            p = player[level]
            p_atk, p_def, p_hp = float(p["player_atk"]), float(p["player_def"]), float(p["player_hp"])
            m_def = int(row[7])
            damage = max(p_atk - m_def, p_atk * 0.1)
            row[9] = str(max(1, int(damage * (blows(level, last) - 0.5))))
            if target_win_rate(level) is None:
                needed = ratio(level) * blows(level, last)
                # The Atk whose blows take the player's Hp in `needed` blows.
                row[6] = str(max(1, int(p_hp / needed + p_def)))
        # The win rate changes in steps, one per number of blows the monster needs to beat the
        # player: bisect over that number, then keep whichever of the two neighbours comes closer
        # to the target.
        # Within one number of blows, the middle Atk: a little more Hp or Def on the player (an
        # advert piece) then does not save a blow at once.
        def atk_for(level, k):
            p = player[level]
            per_blow = float(p["player_hp"]) / k
            if k > 1:
                per_blow = (per_blow + float(p["player_hp"]) / (k - 1)) / 2
            return max(1, round(float(p["player_def"]) + per_blow))

        def run():
            write_table(table, header, rows)
            return simulate(args.tool, content, workdir, args.battles, args.seed)

        lo = {l: 1 for l in range(1, last + 1) if target_win_rate(l) is not None}
        hi = {l: 8 * blows(l, last) for l in lo}
        while any(hi[l] - lo[l] > 1 for l in lo):
            mid = {l: (lo[l] + hi[l]) // 2 for l in lo if hi[l] - lo[l] > 1}
            for l, k in mid.items():
                rows[l - 1][6] = str(atk_for(l, k))
            result = run()
            for l, k in mid.items():
                if float(result[l]["win_rate"]) >= target_win_rate(l):
                    hi[l] = k
                else:
                    lo[l] = k
        rates = {}
        for k_of in (lo, hi):
            for l in lo:
                rows[l - 1][6] = str(atk_for(l, k_of[l]))
            result = run()
            for l in lo:
                rates.setdefault(l, []).append((abs(float(result[l]["win_rate"]) - target_win_rate(l)),
                                                k_of[l]))
        for l in lo:
            rows[l - 1][6] = str(atk_for(l, min(rates[l])[1]))
        # The monster's Dex (its guard chance) moves the win rate smoothly: nudge the levels that
        # are still off.
        base_dex = {l: int(rows[l - 1][8]) for l in lo}
        result = run()
        off = {l for l in lo if abs(float(result[l]["win_rate"]) - target_win_rate(l)) > 0.04}
        d_lo = {l: -30 for l in off}
        d_hi = {l: 60 for l in off}
        best = {l: (abs(float(result[l]["win_rate"]) - target_win_rate(l)), 0) for l in off}
        for _ in range(7):
            mid = {l: (d_lo[l] + d_hi[l]) // 2 for l in off}
            for l, d in mid.items():
                rows[l - 1][8] = str(max(1, base_dex[l] + d))
            result = run()
            for l, d in mid.items():
                w = float(result[l]["win_rate"])
                best[l] = min(best[l], (abs(w - target_win_rate(l)), d))
                if w >= target_win_rate(l):
                    d_lo[l] = d
                else:
                    d_hi[l] = d
        for l in off:
            rows[l - 1][8] = str(max(1, base_dex[l] + best[l][1]))
        write_table(args.out, header, rows)
        print("wrote", args.out)
    finally:
        shutil.rmtree(workdir)


if __name__ == "__main__":
    sys.exit(main())
