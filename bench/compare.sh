#!/usr/bin/env bash
# The game against a replay of its own frames, like for like, in a window under a private Xvfb
# at the window's size (540x960).
#
# The floor is gearduel-bench-replay (bench/Replay.cpp): the probe (bench/SdlProbe.cpp, preloaded)
# records one home screen frame and one battle frame of the game exactly as the game draws them
# at SDL's boundary (every call in order, with the textures' pixels and state), and the replay
# draws that frame with raw SDL calls and nothing else, at 30 fps. Both run under the probe, which
# prints what SDL was asked per frame (copies, turned copies, geometry calls, destination area)
# and the CPU spent inside SDL, so anyone can see the two issue the same calls; the CPU the game
# spends above the replay is its own code. Everything runs with the renderer the window picks
# by itself (SDL's software renderer when there is no GPU), then once more per driver named in
# GD_COMPARE_DRIVERS through SDL_RENDER_DRIVER (default "opengl"; empty for none). The runs of
# the game, the replay, a bare SDL program and (when installed) Godot take turns, RUNS times;
# medians are printed.
#   - first frame with content: wall ms from just before exec to the present of the game's first
#     frame (it presents nothing before its launch screen), against the bare SDL program's first
#     present (gearduel-bench-emptyloop) and Godot's own stamp of its first frame (bench/godot)
#   - CPU per frame at 30 fps: from /proc/PID/stat over WINDOW seconds once the home screen is
#     up (after GD_COMPARE_SETTLE s), and in battle from 2 s after each battle's screen comes up
#     to the final blow's duel (the exchange of blows, which the recorded frame is one of; the
#     whole battle to its result screen is quoted) (the bot plays GD_COMPARE_BATTLES battles
#     through the window)
#   - peak resident memory of the home run against the bare SDL program's
#   - binary, content, generated art and fonts, and headless autoplay speed
#   bench/compare.sh [BUILD_DIR] [RUNS] [WINDOW]     (defaults: build, 5, 20)
# GD_COMPARE_SAMPLES=FILE keeps every run's figures. BUILD_DIR: a Release build configured with
# -DGD_BUILD_BENCH=ON (bin/gearduel, bin/gearduel-bench-replay, bin/gearduel-bench-emptyloop,
# bin/libgearduel-sdlprobe.so).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
build=$(cd "${1:-build}" && pwd)
runs=${2:-5}
window=${3:-20}
settle=${GD_COMPARE_SETTLE:-8}
godot_cmd=${GD_COMPARE_GODOT:-godot3}
battles=${GD_COMPARE_BATTLES:-2}
drivers=${GD_COMPARE_DRIVERS-opengl}
unset SDL_RENDER_DRIVER
game="$build/bin/gearduel"
replay="$build/bin/gearduel-bench-replay"
empty="$build/bin/gearduel-bench-emptyloop"
probe="$build/bin/libgearduel-sdlprobe.so"
for p in "$game" "$replay" "$empty" "$probe" /usr/bin/time; do
    [ -e "$p" ] || { echo "compare: $p is missing (build with -DGD_BUILD_BENCH=ON)" >&2; exit 1; }
done
. "$here/xvfb.sh"

work=$(mktemp -d)
cleanup() {
    xvfb_stop
    rm -rf "$work"
}
trap cleanup EXIT
xvfb_start compare "$work" || exit 1
export DISPLAY=$xvfb_display
unset WAYLAND_DISPLAY
export SDL_AUDIODRIVER=dummy
tick=$(getconf CLK_TCK)

# Godot runs from a copy of its project with its user and cache folders here; one untimed run
# fills its shader cache first, as a player's machine keeps it.
engine=()
engine_note=
if godot=$(command -v "$godot_cmd"); then
    cp -r "$here/godot" "$work/godot"
    engine=(env XDG_DATA_HOME="$work/xdg/data" XDG_CONFIG_HOME="$work/xdg/config"
        XDG_CACHE_HOME="$work/xdg/cache" "$godot" --path "$work/godot"
        --pictures="$build/content/Bundle/UI/common")
    if ! "${engine[@]}" --frames=1 >"$work/out" 2>&1 || ! grep -q 'quit after 1 frames' "$work/out"; then
        engine_note="$godot_cmd failed to run bench/godot: $(grep -v '^ *At: ' "$work/out" | tail -1)"
        engine=()
    fi
else
    engine_note="$godot_cmd is not on PATH (apt-get install godot3)"
fi

# A returning player's data folder (guide done): the home screen opens bare.
"$game" --headless --autoplay 1 --seed 3 --data-dir "$work/seed" >"$work/seed.log" 2>&1 ||
    { echo "compare: could not prepare a save:" >&2; tail -5 "$work/seed.log" >&2; exit 1; }
fresh() { rm -rf "$work/data"; cp -r "$work/seed" "$work/data"; }

# probed OUT CMD...: runs CMD with the probe writing to OUT, stamped from now. It execs, so that
# "probed ... &" leaves the program's own pid in $!; in the foreground it runs in ( ).
probed() {
    local out=$1
    shift
    exec env GD_PROBE_OUT="$out" GD_PROBE_T0="$(date +%s%N)" LD_PRELOAD="$probe" "$@"
}
now_ms() { date +%s%3N; }
# CPU seconds (user + system) a process has used so far.
cpu_of() { awk -v t="$tick" '{ sub(/.*\) /, ""); printf "%.3f", ($12 + $13) / t }' "/proc/$1/stat"; }
# The pid of the program /usr/bin/time started.
child_of() {
    local pid=
    for _ in $(seq 100); do pid=$(pgrep -P "$1" | head -1) && [ -n "$pid" ] && break; sleep 0.02; done
    echo "$pid"
}

# Records the home frame and a battle frame of the game with renderer $1 ("" the window's own)
# into $work/home$1.frame and $work/battle$1.frame.
record() {
    local d=$1 pid
    fresh
    (probed "$work/rec.probe" env ${d:+SDL_RENDER_DRIVER=$d} GD_PROBE_RECORD="$work/home$d.frame" \
        GD_PROBE_RECORD_AT=$((settle * 1000)) \
        "$game" --seconds $((settle + 2)) --data-dir "$work/data") >"$work/rec.log" 2>&1 || true
    [ -s "$work/home$d.frame" ] || { echo "compare: no home frame recorded ${d:+with $d}" >&2; exit 1; }
    fresh
    rm -f "$work/trigger"
    probed "$work/rec.probe" env ${d:+SDL_RENDER_DRIVER=$d} GD_PROBE_RECORD="$work/battle$d.frame" \
        GD_PROBE_RECORD_WHEN="$work/trigger" \
        "$game" --autoplay 1 --seed 3 --data-dir "$work/data" >"$work/rec.log" 2>&1 &
    pid=$!
    for _ in $(seq 600); do grep -q 'battle 1 begins,' "$work/rec.log" && break; sleep 0.1; done
    sleep 5  # the exchange of blows, past the entrance
    touch "$work/trigger"
    for _ in $(seq 100); do [ -s "$work/battle$d.frame" ] && break; sleep 0.1; done
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    [ -s "$work/battle$d.frame" ] || { echo "compare: no battle frame recorded ${d:+with $d}" >&2; exit 1; }
}

# calls PROBE FROM_MS TO_MS: medians per present in the window of what SDL was asked.
calls() {
    [ -f "$1" ] || { echo "(no SDL calls seen)"; return; }
    awk -v a="$2" -v b="$3" '$1 == "present" && $3 >= a && $3 <= b {
            n++; c[n] = $5; t[n] = $7; g[n] = $9; px[n] = $13; u[n] = $15 }
        function med(v,   i, j, x, k) {
            for (i = 1; i <= n; i++) w[i] = v[i]
            for (i = 2; i <= n; i++) { x = w[i]; for (j = i - 1; j >= 1 && w[j] > x; j--) w[j + 1] = w[j]; w[j + 1] = x }
            return n % 2 ? w[(n + 1) / 2] : (w[n / 2] + w[n / 2 + 1]) / 2
        }
        END { if (n) printf "%d copies, %d turned, %d geometry over %.2f screens, %.2f ms in SDL; %d presents\n",
                  med(c), med(t), med(g), med(px) / (540 * 960), med(u) / 1000, n
              else print "no presents" }' "$1"
}

# idle TAG CMD...: runs CMD under the probe for settle + window + 1 s; CPU ms per frame over the
# window -> "$TAG cpu", peak RSS -> "$TAG rss", SDL's calls -> $work/TAG.calls.
idle() {
    local tag=$1 timer pid a b
    shift
    probed "$work/$tag.probe" /usr/bin/time -f '%e %M' -o "$work/time" "$@" >"$work/out" 2>&1 &
    timer=$!
    pid=$(child_of "$timer")
    sleep "$settle"; a=$(cpu_of "$pid")
    sleep "$window"; b=$(cpu_of "$pid")
    wait "$timer" || true
    echo "$tag cpu $(awk -v a="$a" -v b="$b" -v w="$window" 'BEGIN { printf "%.3f", (b - a) / (w * 30) * 1000 }')" >>"$work/samples"
    echo "$tag rss $(awk '{ print $2 }' "$work/time")" >>"$work/samples"
    calls "$work/$tag.probe" $((settle * 1000)) $(((settle + window) * 1000)) >"$work/$tag.calls"
}

# Stamps each line read with the wall clock in ms.
stamp() { while IFS= read -r l; do printf '%s %s\n' "$(now_ms)" "$l"; done; }
# battle TAG [ENV...]: the bot plays $battles battles through the window; CPU ms per frame in
# battle -> "$TAG cpu", seconds counted -> "$TAG secs", SDL's calls in them -> $work/TAG.calls.
battle() {
    local tag=$1 pid st t0
    shift
    fresh
    t0=$(now_ms)
    probed "$work/$tag.probe" env "$@" "$game" --autoplay "$battles" --seed 3 \
        --data-dir "$work/data" > >(stamp >"$work/battle.log") 2>&1 &
    pid=$!
    : >"$work/cpu"
    while st=$(awk '{ sub(/.*\) /, ""); print $1, $12 + $13 }' "/proc/$pid/stat" 2>/dev/null) &&
        [ "${st%% *}" != Z ]; do
        echo "$(now_ms) ${st#* }" >>"$work/cpu"
        sleep 0.1
    done
    wait "$pid" || echo "note: the battle run exited non-zero" >&2
    sleep 0.2
    # "begins, G s after its start" comes when the battle's screen is up; the battle's own line,
    # when the result screen is left, gives D s from its start to the result screen. The recorded
    # frame is one of the exchange of blows, so the goal's figure counts those only: from 2 s
    # after the screen comes up to the final blow's duel or a death, whichever comes first
    # ("cpu", "secs"). The whole battle to its result screen (the duel, the death, the result
    # screen's opening, which the replay does not draw) is quoted beside it ("cpuall", "secsall").
    awk -v t="$tick" -v t0="$t0" -v tag="$tag" -v spans="$work/$tag.spans" '
        FNR == NR { ts[NR] = $1; c[NR] = $2; n = NR; next }
        $3 == "autoplay:" && $4 == "battle" && $6 == "begins," { k = $5; b[k] = $1; g[k] = $7; cur = k }
        ($3 == "切换到最终一击状态" || $3 == "某一方死亡，游戏结束!") && cur != "" && !(cur in e) { e[cur] = $1 }
        $2 == "autoplay:" && $3 == "battle" && $NF == "s" { k = $4; sub(/:/, "", k); d[k] = $(NF - 1) }
        function at(x,   i) {
            for (i = 2; i <= n && ts[i] < x; ++i) {}
            if (i > n) return -1
            return c[i - 1] + (c[i] - c[i - 1]) * (x - ts[i - 1]) / (ts[i] - ts[i - 1])
        }
        END {
            for (k in b) {
                if (!(k in d)) continue
                from = b[k] + 2000; to = b[k] + (d[k] - g[k]) * 1000
                if (to <= from || (x = at(from)) < 0 || (y = at(to)) < 0) continue
                cpuall += (y - x) / t; secsall += (to - from) / 1000
                if (!(k in e) || e[k] <= from || (z = at(e[k])) < 0) continue
                cpu += (z - x) / t; secs += (e[k] - from) / 1000
                print from - t0, e[k] - t0 >>spans
            }
            if (secs > 0) printf "%s cpu %.3f\n%s secs %.1f\n", tag, cpu / (secs * 30) * 1000, tag, secs
            if (secsall > 0) printf "%s cpuall %.3f\n%s secsall %.1f\n", tag, cpuall / (secsall * 30) * 1000, tag, secsall
        }' "$work/cpu" "$work/battle.log" >>"$work/samples"
    grep -q "^$tag secs" "$work/samples" ||
        { echo "compare: the battle run had no battle in it:" >&2; tail -5 "$work/battle.log" >&2; exit 1; }
    # SDL's calls over the counted spans (the blows).
    : >"$work/$tag.inspan"
    while read -r from to; do
        awk -v a="$from" -v b="$to" '$1 == "present" && $3 >= a && $3 <= b' "$work/$tag.probe" >>"$work/$tag.inspan"
    done <"$work/$tag.spans"
    rm -f "$work/$tag.spans"
    calls "$work/$tag.inspan" 0 1e12 >"$work/$tag.calls"
}

# The first present's ms under the probe -> "TAG first".
first_present() {
    local tag=$1
    shift
    (probed "$work/first.probe" "$@") >"$work/out" 2>&1 || true
    echo "$tag first $(awk '$1 == "present" { print $3; exit }' "$work/first.probe")" >>"$work/samples"
}

: >"$work/samples"
record ""
own_renderer=$(sed -n 's/.*display: renderer \(.*\)/\1/p' "$work/rec.log" | head -1)
for d in $drivers; do record "$d"; done
for i in $(seq "$runs"); do
    fresh; first_present game "$game" --frames 8 --data-dir "$work/data"
    first_present bare "$empty" 0.05
    if [ ${#engine[@]} -gt 0 ]; then
        t0=$(now_ms)
        "${engine[@]}" --frames=1 >"$work/out" 2>&1 || true
        t1=$(sed -n 's/.*first frame presented at \([0-9]*\) ms.*/\1/p' "$work/out")
        [ -n "$t1" ] && echo "godot first $((t1 - t0))" >>"$work/samples"
    fi
    fresh; idle game-home "$game" --seconds $((settle + window + 1)) --data-dir "$work/data"
    idle replay-home "$replay" "$work/home.frame" $((settle + window + 1))
    idle bare "$empty" $((settle + window + 1))
    if [ ${#engine[@]} -gt 0 ]; then idle godot "${engine[@]}" --seconds=$((settle + window + 1)); fi
    battle game-battle
    idle replay-battle "$replay" "$work/battle.frame" $((settle + window + 1))
    for d in $drivers; do
        fresh; idle "game-home-$d" env SDL_RENDER_DRIVER="$d" "$game" --seconds $((settle + window + 1)) --data-dir "$work/data"
        idle "replay-home-$d" env SDL_RENDER_DRIVER="$d" "$replay" "$work/home$d.frame" $((settle + window + 1))
        battle "game-battle-$d" SDL_RENDER_DRIVER="$d"
        idle "replay-battle-$d" env SDL_RENDER_DRIVER="$d" "$replay" "$work/battle$d.frame" $((settle + window + 1))
    done
done
[ -z "${GD_COMPARE_SAMPLES:-}" ] || cp "$work/samples" "$GD_COMPARE_SAMPLES"

# Headless: the bot's battles, game seconds against wall seconds.
fresh
/usr/bin/time -f '%e %U %S' -o "$work/time" "$game" --headless --autoplay 20 --seed 5 \
    --data-dir "$work/data" >"$work/auto.log" 2>&1 || echo "note: the autoplay run exited non-zero" >&2
read -r auto_wall auto_user auto_sys < <(tail -1 "$work/time")
auto_game=$(sed -n 's/^autoplay: battle .*, \([0-9.]*\) s$/\1/p' "$work/auto.log" | awk '{ s += $1 } END { print s + 0 }')
auto_battles=$(grep -c '^autoplay: battle ' "$work/auto.log" || true)

median() { sort -n | awk '{ v[NR] = $1 } END { if (NR) print (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2); else print 0 }'; }
m() { awk -v k="$1 $2" '$1 " " $2 == k { print $3 }' "$work/samples" | median; }

echo "gearduel against the replay of its own frames: $runs alternating runs, medians; Xvfb $DISPLAY 540x960"
echo "the window's own renderer: $own_renderer"
row() {  # LABEL GAME FLOOR UNIT GOAL
    awk -v l="$1" -v g="$2" -v f="$3" -v u="$4" -v goal="$5" 'BEGIN {
        printf "%-38s %9.3f %-2s %9.3f %-2s %7.2fx  %s\n", l, g, u, f, u, (f > 0 ? g / f : 0), goal }'
}
printf "%-38s %12s %12s %8s  %s\n" "" gearduel floor ratio goal
row "first frame with content (bare SDL)" "$(m game first)" "$(m bare first)" ms "<= 2x"
if [ ${#engine[@]} -gt 0 ]; then
    row "first frame with content (Godot)" "$(m game first)" "$(m godot first)" ms "< 0.2x"
fi
row "CPU per frame, home (replay)" "$(m game-home cpu)" "$(m replay-home cpu)" ms "<= 1.10x"
row "CPU per frame, blows $(m game-battle secs) s (replay)" "$(m game-battle cpu)" "$(m replay-battle cpu)" ms "<= 1.10x"
row "  ... whole battle $(m game-battle secsall) s (replay)" "$(m game-battle cpuall)" "$(m replay-battle cpu)" ms "(quoted)"
for d in $drivers; do
    row "  ... home, SDL_RENDER_DRIVER=$d" "$(m "game-home-$d" cpu)" "$(m "replay-home-$d" cpu)" ms "(quoted)"
    row "  ... blows, SDL_RENDER_DRIVER=$d" "$(m "game-battle-$d" cpu)" "$(m "replay-battle-$d" cpu)" ms "(quoted)"
done
if [ ${#engine[@]} -gt 0 ]; then
    row "CPU per frame, home (Godot)" "$(m game-home cpu)" "$(m godot cpu)" ms "< 0.5x"
fi
awk -v g="$(m game-home rss)" -v f="$(m bare rss)" 'BEGIN {
    printf "%-38s %9.1f MB %9.1f MB %+7.1f MB  %s\n", "peak resident memory, home (bare SDL)", g / 1024, f / 1024, (g - f) / 1024, "<= +40 MB" }'
[ ${#engine[@]} -gt 0 ] || echo "Godot skipped: $engine_note"
echo "what SDL was asked per frame (medians over the counted frames):"
for t in game-home replay-home game-battle replay-battle; do printf "  %-22s %s\n" "$t" "$(cat "$work/$t.calls")"; done
for d in $drivers; do
    for t in game-home replay-home game-battle replay-battle; do printf "  %-22s %s\n" "$t-$d" "$(cat "$work/$t-$d.calls")"; done
done
# What a shipped game carries: the binary, the content it reads (the SVG sources of the art are
# not read: the build rasterises them), the generated art, the fonts (in content/fonts).
bin=$(du -sb "$game" | cut -f1)
content=$(( $(du -sb "$root/content" | cut -f1) - $(du -sb "$root/content/art" | cut -f1) - $(du -sb "$root/content/fonts" | cut -f1) ))
art=$(du -sb "$build/content" | cut -f1)
fonts=$(du -sb "$root/content/fonts" | cut -f1)
awk -v b="$bin" -v c="$content" -v a="$art" -v f="$fonts" 'BEGIN {
    printf "%-38s %9.1f MB (binary %.1f, content %.1f, generated art %.1f, fonts %.1f)  goal < 20 MB\n",
        "shipped size", (b + c + a + f) / 1048576, b / 1048576, c / 1048576, a / 1048576, f / 1048576 }'
awk -v g="$auto_game" -v w="$auto_wall" -v c="$(awk -v u="$auto_user" -v s="$auto_sys" 'BEGIN { print u + s }')" -v n="$auto_battles" 'BEGIN {
    printf "%-38s %d battles, %.1f game s in %.2f wall s (%.2f CPU s): %.0fx real time (%.0fx a CPU second)  goal >= 200x\n",
        "headless --autoplay 20 --seed 5", n, g, w, c, (w > 0 ? g / w : 0), (c > 0 ? g / c : 0) }'
