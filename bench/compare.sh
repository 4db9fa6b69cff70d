#!/usr/bin/env bash
# The game against its floor (bench/Floor.cpp: the same quads, as many of them tinted and
# turned, and text lines as the game's home screen frame, or its battle frame, drawn by the same
# renderer with nothing else around them),
# run alternately, in a window under a private Xvfb. Everything runs with the renderer the
# window picks by itself (SDL's software renderer, when OpenGL would be a software rasteriser),
# and the CPU figures once more with SDL_RENDER_DRIVER=opengl (GD_COMPARE_DRIVERS). Prints
# medians and ratios of:
#   - start-up: wall time from exec to the first presented frame (the program quits after it),
#     and for the game also to its first frame that draws something
#   - CPU per frame on the home screen at 30 fps, over a window of WINDOW seconds that starts
#     once the home screen is up (read from /proc/PID/stat at both ends)
#   - CPU per frame in battle at 30 fps: the bot plays GD_COMPARE_BATTLES battles through the
#     window's pointer at real time, and the game's CPU (sampled every 0.1 s) is counted from 2 s
#     after each battle's screen comes up (its entrance) to its result screen, summed over the
#     battles and divided by 30 frames a second of them; the floor draws the battle frame's
#     counts for WINDOW seconds
#   - peak resident memory (/usr/bin/time)
# and, headless: binary plus content size, and how much faster than real time the autoplay bot
# plays (game seconds it reports against wall time).
# When godot3 (Debian's Godot 3) is on PATH, an off-the-shelf engine running bench/godot (30
# sprites and a few labels at 30 fps, OpenGL ES 2) takes turns with the two under the same Xvfb,
# measured the same way; its start-up is also timed from exec to its own stamp of its first
# presented frame, which leaves out its shutdown.
#   bench/compare.sh [BUILD_DIR] [RUNS] [WINDOW]     (defaults: build, 3, 20)
# Settings: GD_COMPARE_SETTLE (seconds before the CPU window, 8), GD_COMPARE_GODOT (the engine's
# program, godot3), GD_COMPARE_SAMPLES (a file to keep every run's figures in),
# GD_COMPARE_BATTLES (battles per battle run, 2: one is about 19 s in battle, short of WINDOW),
# GD_COMPARE_DRIVERS (SDL_RENDER_DRIVER values for the second set of CPU rows, "opengl"; empty
# for none). SDL_RENDER_DRIVER itself is cleared for the first set.
# BUILD_DIR must hold bin/gearduel, bin/gearduel-bench-floor and bin/gearduel-bench-game
# (a Release build configured with -DGD_BUILD_BENCH=ON).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
build=${1:-build}
runs=${2:-3}
window=${3:-20}
settle=${GD_COMPARE_SETTLE:-8}  # seconds from exec until the home screen idles (launch scene, loading, entrance)
godot_cmd=${GD_COMPARE_GODOT:-godot3}  # the engine reference's program
battles=${GD_COMPARE_BATTLES:-2}
drivers=${GD_COMPARE_DRIVERS-opengl}
unset SDL_RENDER_DRIVER
game="$build/bin/gearduel"
floor="$build/bin/gearduel-bench-floor"
gbench="$build/bin/gearduel-bench-game"
for p in "$game" "$floor" "$gbench" /usr/bin/time; do
    [ -x "$p" ] || { echo "compare: $p is missing (build with -DGD_BUILD_BENCH=ON)" >&2; exit 1; }
done
command -v Xvfb >/dev/null || { echo "compare: Xvfb is missing (apt-get install xvfb)" >&2; exit 1; }

work=$(mktemp -d)
xvfb_pid=
cleanup() {
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
for n in $(seq 90 130); do [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] || break; done
Xvfb ":$n" -screen 0 1280x1024x24 >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
export DISPLAY=":$n"
unset WAYLAND_DISPLAY
for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$n" ] && break; sleep 0.1; done
export SDL_AUDIODRIVER=dummy
tick=$(getconf CLK_TCK)

# The engine reference runs from a copy of its project (the engine writes beside it) with its
# user and cache folders here, so nothing lands in the tree or the home folder. The cache folder
# is kept across runs, as a player's machine keeps its shader cache.
engine=()
engine_note=
if godot=$(command -v "$godot_cmd"); then
    # Absolute: the engine runs in its project's folder.
    pictures=$(cd "$build/content/Bundle/UI/common" 2>/dev/null && pwd) ||
        { echo "compare: $build/content/Bundle/UI/common is missing (the art build makes it)" >&2; exit 1; }
    cp -r "$here/godot" "$work/godot"
    engine=(env XDG_DATA_HOME="$work/xdg/data" XDG_CONFIG_HOME="$work/xdg/config"
        XDG_CACHE_HOME="$work/xdg/cache" "$godot" --path "$work/godot" --pictures="$pictures")
    # Once untimed: a first start compiles the shaders into the cache, which a player pays once.
    if ! "${engine[@]}" --frames=1 >"$work/out" 2>&1 || ! grep -q 'quit after 1 frames' "$work/out"; then
        engine_note="$godot_cmd failed to run bench/godot: $(grep -v '^ *At: ' "$work/out" | tail -1)"
        engine=()
    fi
else
    engine_note="$godot_cmd is not on PATH (apt-get install godot3)"
fi

# A returning player's data folder (guide done), so that the home screen opens bare; each run
# gets a fresh copy of it.
"$game" --headless --autoplay 1 --seed 3 --data-dir "$work/seed" >"$work/seed.log" 2>&1 ||
    { echo "compare: could not prepare a save:" >&2; tail -5 "$work/seed.log" >&2; exit 1; }
fresh() { rm -rf "$work/data"; cp -r "$work/seed" "$work/data"; }

# What the home screen and battle frames hold, from the game's draw list (headless, same
# content; the battle is entered from the home screen, so both run in one go).
"$gbench" --benchmark_filter='BM_Collect/(home|battle)' --benchmark_min_time=0.05 \
    --benchmark_format=json >"$work/counts.json" 2>/dev/null || true
# counter SCREEN NAME: one counter of BM_Collect/SCREEN.
counter() {
    awk -v b="BM_Collect/$1" -v k="\"$2\":" '
        $1 == "\"name\":" { name = $2; gsub(/[",]/, "", name) }
        name == b && $1 == k { v = $2; sub(/,$/, "", v); printf "%.6g", v; exit }' "$work/counts.json"
}
quads=$(counter home quads); tinted=$(counter home tinted); texts=$(counter home texts); coverage=$(counter home coverage)
turned=$(counter home turned); tcoverage=$(counter home turned_coverage)
bquads=$(counter battle quads); btinted=$(counter battle tinted); btexts=$(counter battle texts); bcoverage=$(counter battle coverage)
bturned=$(counter battle turned); btcoverage=$(counter battle turned_coverage)
[ -n "$quads" ] && [ -n "$bquads" ] ||
    { echo "compare: no home and battle draw list counts from $gbench" >&2; exit 1; }

# Wall seconds until a program that quits after its first presented frame is gone, and its
# peak resident memory in kB ($wall, $rss).
timed() {
    /usr/bin/time -f '%e %M' -o "$work/time" "$@" >"$work/out" 2>&1 || true
    read -r wall rss <"$work/time"
}
# CPU seconds (user + system) a process has used so far.
cpu_of() { awk -v t="$tick" '{ sub(/.*\) /, ""); printf "%.3f", ($12 + $13) / t }' "/proc/$1/stat"; }
# Runs a program for settle + window + 1 s, samples its CPU at settle and at settle + window;
# leaves CPU ms per frame in $per_frame and peak RSS in $rss.
idle() {
    /usr/bin/time -f '%e %M' -o "$work/time" "$@" >"$work/out" 2>&1 &
    local timer=$! pid= a b
    for _ in $(seq 50); do pid=$(pgrep -P "$timer" | head -1) && [ -n "$pid" ] && break; sleep 0.02; done
    sleep "$settle"; a=$(cpu_of "$pid")
    sleep "$window"; b=$(cpu_of "$pid")
    wait "$timer" || true
    read -r _ rss <"$work/time"
    per_frame=$(awk -v a="$a" -v b="$b" -v w="$window" 'BEGIN { printf "%.3f", (b - a) / (w * 30) * 1000 }')
}

# Stamps each line read with the wall clock in ms.
stamp() { while IFS= read -r l; do printf '%s %s\n' "$(date +%s%3N)" "$l"; done; }
# The game plays $battles battles through its window (the bot, at real time); leaves CPU ms per
# frame in battle in $per_frame and the seconds counted in $in_battle. "$@" goes before the
# game's program (an env prefix). Every line it prints is stamped, its CPU sampled every 0.1 s;
# the windows are worked out afterwards, as a battle's length is printed only at its end.
battle() {
    fresh
    "$@" "$game" --autoplay "$battles" --seed 3 --data-dir "$work/data" > >(stamp >"$work/battle.log") 2>&1 &
    local pid=$! st
    : >"$work/cpu"
    while st=$(awk '{ sub(/.*\) /, ""); print $1, $12 + $13 }' "/proc/$pid/stat" 2>/dev/null) &&
        [ "${st%% *}" != Z ]; do
        echo "$(date +%s%3N) ${st#* }" >>"$work/cpu"
        sleep 0.1
    done
    wait "$pid" || echo "note: the battle run exited non-zero" >&2
    sleep 0.2  # the stamper's last lines
    # "begins, G s after its start" comes when the battle's screen is up; the battle's own line,
    # when the result screen is left, gives D s from its start to the result screen.
    read -r per_frame in_battle < <(awk -v t="$tick" '
        FNR == NR { ts[NR] = $1; c[NR] = $2; n = NR; next }
        $3 == "autoplay:" && $4 == "battle" && $6 == "begins," { k = $5; b[k] = $1; g[k] = $7 }
        $2 == "autoplay:" && $3 == "battle" && $NF == "s" { k = $4; sub(/:/, "", k); d[k] = $(NF - 1) }
        function at(x,   i) {  # CPU ticks at wall ms x, between the samples either side
            for (i = 2; i <= n && ts[i] < x; ++i) {}
            if (i > n) return -1
            return c[i - 1] + (c[i] - c[i - 1]) * (x - ts[i - 1]) / (ts[i] - ts[i - 1])
        }
        END {
            for (k in b) {
                if (!(k in d)) continue
                from = b[k] + 2000; to = b[k] + (d[k] - g[k]) * 1000
                if (to <= from || (x = at(from)) < 0 || (y = at(to)) < 0) continue
                cpu += (y - x) / t; secs += (to - from) / 1000
            }
            if (secs > 0) printf "%.3f %.1f\n", cpu / (secs * 30) * 1000, secs
            else print "nan 0"
        }' "$work/cpu" "$work/battle.log")
    [ "$in_battle" != 0 ] || { echo "compare: the battle run had no battle in it:" >&2; tail -5 "$work/battle.log" >&2; exit 1; }
}

# The game's first frames are blank (the launch scene is still loading); the first one that
# draws something is found once, by quitting after 1, 2, ... frames.
content_frame=
for k in $(seq 1 60); do
    fresh; "$game" --frames "$k" --data-dir "$work/data" >"$work/out" 2>&1 || true
    if grep -q 'last drawn had [1-9][0-9]* commands' "$work/out"; then content_frame=$k; break; fi
done
[ -n "$content_frame" ] || { echo "compare: gearduel drew nothing in its first 60 frames" >&2; exit 1; }

total=$((settle + window + 1))
: >"$work/samples"
for i in $(seq "$runs"); do
    fresh; timed "$game" --frames 1 --data-dir "$work/data"; echo "game start $wall" >>"$work/samples"
    grep -q 'quit after' "$work/out" || { echo "compare: gearduel did not start:" >&2; tail -5 "$work/out" >&2; exit 1; }
    fresh; timed "$game" --frames "$content_frame" --data-dir "$work/data"; echo "game content $wall" >>"$work/samples"
    timed "$floor" "$quads" "$tinted" "$texts" "$coverage" 0 "$turned" "$tcoverage"; echo "floor start $wall" >>"$work/samples"
    if [ ${#engine[@]} -gt 0 ]; then
        t0=$(date +%s%3N)
        timed "${engine[@]}" --frames=1; echo "engine start $wall" >>"$work/samples"
        t1=$(sed -n 's/.*first frame presented at \([0-9]*\) ms.*/\1/p' "$work/out")
        [ -n "$t1" ] || { echo "compare: godot3 did not present a frame:" >&2; tail -5 "$work/out" >&2; exit 1; }
        echo "engine first $(awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.3f", (b - a) / 1000 }')" >>"$work/samples"
    fi
    fresh; idle "$game" --seconds "$total" --data-dir "$work/data"
    echo "game cpu $per_frame" >>"$work/samples"; echo "game rss $rss" >>"$work/samples"
    cp "$work/out" "$work/game_idle.log"
    idle "$floor" "$quads" "$tinted" "$texts" "$coverage" "$total" "$turned" "$tcoverage"
    echo "floor cpu $per_frame" >>"$work/samples"; echo "floor rss $rss" >>"$work/samples"
    if [ ${#engine[@]} -gt 0 ]; then
        idle "${engine[@]}" --seconds="$total"
        echo "engine cpu $per_frame" >>"$work/samples"; echo "engine rss $rss" >>"$work/samples"
        # Whether it held 30 fps: the rate it reports from its first frame to its last.
        sed -n 's/.*quit after .* \([0-9.]*\) fps after the first.*/\1/p' "$work/out" >>"$work/engine_fps"
    fi
    battle; echo "game bcpu $per_frame" >>"$work/samples"; echo "game bsecs $in_battle" >>"$work/samples"
    idle "$floor" "$bquads" "$btinted" "$btexts" "$bcoverage" "$total" "$bturned" "$btcoverage"
    echo "floor bcpu $per_frame" >>"$work/samples"
    # The same CPU figures with each renderer asked for by name.
    for d in $drivers; do
        fresh; idle env SDL_RENDER_DRIVER="$d" "$game" --seconds "$total" --data-dir "$work/data"
        echo "game cpu-$d $per_frame" >>"$work/samples"
        grep -q "SDL_RENDER_DRIVER=$d, renderer $d" "$work/out" ||
            { echo "compare: gearduel did not draw with $d:" >&2; grep 'display:' "$work/out" | head -3 >&2; exit 1; }
        idle env SDL_RENDER_DRIVER="$d" "$floor" "$quads" "$tinted" "$texts" "$coverage" "$total" "$turned" "$tcoverage"
        echo "floor cpu-$d $per_frame" >>"$work/samples"
        grep -q "renderer $d\$" "$work/out" || { echo "compare: the floor did not draw with $d" >&2; exit 1; }
        battle env SDL_RENDER_DRIVER="$d"
        echo "game bcpu-$d $per_frame" >>"$work/samples"; echo "game bsecs-$d $in_battle" >>"$work/samples"
        idle env SDL_RENDER_DRIVER="$d" "$floor" "$bquads" "$btinted" "$btexts" "$bcoverage" "$total" "$bturned" "$btcoverage"
        echo "floor bcpu-$d $per_frame" >>"$work/samples"
    done
done
drawn=$(sed -n 's/.*display: \(.*\)/\1/p' "$work/game_idle.log" | tail -1)
# Each run's figures, for a closer look at the spread (GD_COMPARE_SAMPLES=FILE).
[ -z "${GD_COMPARE_SAMPLES:-}" ] || cp "$work/samples" "$GD_COMPARE_SAMPLES"

# Headless: the bot's battles, game seconds against wall seconds.
fresh
/usr/bin/time -f '%e' -o "$work/time" "$game" --headless --autoplay 20 --seed 5 \
    --data-dir "$work/data" >"$work/auto.log" 2>&1 || echo "note: the autoplay run exited non-zero" >&2
auto_wall=$(cat "$work/time" | tail -1)
auto_game=$(sed -n 's/^autoplay: battle .*, \([0-9.]*\) s$/\1/p' "$work/auto.log" | awk '{ s += $1 } END { print s + 0 }')
auto_battles=$(grep -c '^autoplay: battle ' "$work/auto.log" || true)
# The whole run's game time: the virtual clock paces frames at 30 fps.
auto_frames=$(sed -n 's/.*quit after \([0-9]*\) frames.*/\1/p' "$work/auto.log" | tail -1)

size_bin=$(du -sb "$game" | cut -f1)
size_content=$(du -sb "$root/content" | cut -f1)

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2) }'; }
m() { awk -v k="$1 $2" '$1 " " $2 == k { print $3 }' "$work/samples" | median; }
gs=$(m game start); gf=$(m game content); fs=$(m floor start); gc=$(m game cpu); fc=$(m floor cpu)
gr=$(m game rss); fr=$(m floor rss)

echo "gearduel against its floor: $runs alternating runs each, medians; Xvfb $DISPLAY; the window's own renderer, then SDL_RENDER_DRIVER=${drivers:-(none)}"
echo "floor frame: $quads quads ($tinted tinted, $turned turned) over $(printf '%.2f' "$coverage") + $(printf '%.2f' "$tcoverage") (turned) screenfuls, $texts text lines (the game's home screen draw list)"
echo "floor battle frame: $bquads quads ($btinted tinted, $bturned turned) over $(printf '%.2f' "$bcoverage") + $(printf '%.2f' "$btcoverage") (turned) screenfuls, $btexts text lines (the game's battle draw list)"
echo "game's home screen run: display: $drawn"
# cpu_row LABEL SUFFIX: a CPU row from the samples "game SUFFIX" and "floor SUFFIX".
cpu_row() {
    awk -v l="$1" -v g="$(m game "$2")" -v f="$(m floor "$2")" 'BEGIN {
        printf "%-34s %9.3f ms %9.3f ms %10.2f %s\n", l, g, f, (f > 0 ? g / f : 0), "<= 1.25x" }'
}
awk -v gs="$gs" -v gf="$gf" -v k="$content_frame" -v fs="$fs" 'BEGIN {
    printf "%-34s %12s %12s %10s %s\n", "", "gearduel", "floor", "ratio", "goal"
    printf "%-34s %10.3f s %10.3f s %10.2f %s\n", "start-up to first frame", gs, fs, gs / fs, "<= 1.5x"
    printf "%-34s %10.3f s %10.3f s %10.2f %s\n", "  ... to first with content (" k ")", gf, fs, gf / fs, "(the game paces its frames)"
}'
cpu_row "CPU per frame, home, $window s @30fps" cpu
cpu_row "  ... battle, $(m game bsecs) s @30fps" bcpu
for d in $drivers; do
    cpu_row "  ... home, SDL_RENDER_DRIVER=$d" "cpu-$d"
    cpu_row "  ... battle ($(m game "bsecs-$d") s), $d" "bcpu-$d"
done
awk -v gr="$gr" -v fr="$fr" 'BEGIN {
    printf "%-34s %9.1f MB %9.1f MB %+9.1f MB %s\n", "peak resident memory", gr / 1024, fr / 1024, (gr - fr) / 1024, "<= floor + 40 MB"
}'
if [ ${#engine[@]} -gt 0 ]; then
    es=$(m engine start); ef=$(m engine first); ec=$(m engine cpu); er=$(m engine rss)
    fps=$(median <"$work/engine_fps")
    echo "off-the-shelf engine: $("$godot" --version 2>/dev/null | head -1) running bench/godot (30 sprites, 4 labels, OpenGL ES 2), same Xvfb"
    awk -v gs="$gs" -v gf="$gf" -v k="$content_frame" -v es="$es" -v ef="$ef" -v gc="$gc" -v ec="$ec" -v gr="$gr" -v er="$er" -v fps="$fps" -v w="$window" 'BEGIN {
        printf "%-34s %12s %12s %10s %s\n", "", "gearduel", "godot3", "ratio", "goal"
        printf "%-34s %10.3f s %10.3f s %10.2f %s\n", "start-up to first frame", gs, es, gs / es, "< 0.25"
        printf "%-34s %10.3f s %10.3f s %10.2f %s\n", "  ... engine, exec to frame stamp", gs, ef, gs / ef, "(leaves out the engine shutdown)"
        printf "%-34s %10.3f s %10.3f s %10.2f %s\n", "  ... game, first content (" k ")", gf, ef, gf / ef, "(the engine draws its scene in its first)"
        printf "%-34s %9.3f ms %9.3f ms %10.2f %s\n", "CPU per frame, " w " s @30fps", gc, ec, (ec > 0 ? gc / ec : 0), sprintf("(engine ran at %.1f fps)", fps)
        printf "%-34s %9.1f MB %9.1f MB %10.2f %s\n", "peak resident memory", gr / 1024, er / 1024, gr / er, "< 0.5"
    }'
else
    echo "off-the-shelf engine reference skipped: $engine_note"
fi
awk -v b="$size_bin" -v c="$size_content" 'BEGIN {
    printf "%-34s %9.1f MB (binary %.1f MB + content %.1f MB)  goal < 40 MB\n", "binary plus content", (b + c) / 1048576, b / 1048576, c / 1048576
}'
awk -v g="$auto_game" -v w="$auto_wall" -v n="$auto_battles" -v f="${auto_frames:-0}" 'BEGIN {
    printf "%-34s %d battles, %.1f game s of battle in %.2f wall s: %.0fx real time  goal >= 200x\n", "headless --autoplay 20", n, g, w, (w > 0 ? g / w : 0)
    printf "%-34s the whole run (home, stories, results too): %d frames, %.1f game s: %.0fx\n", "", f, f / 30, (w > 0 ? f / 30 / w : 0)
}'
