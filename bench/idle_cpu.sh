#!/usr/bin/env bash
# CPU time per frame of the game's idle window at 30 fps, against an empty SDL loop that only
# clears and presents at 30 fps, both measured in this one run on this machine.
#   bench/idle_cpu.sh [BUILD_DIR] [SECONDS]     (defaults: build, 10)
# BUILD_DIR must hold bin/gearduel and bin/gearduel-bench-emptyloop (configure with
# -DGD_BUILD_BENCH=ON; a Release build measures what players get). Without a display the two
# run on a private Xvfb server.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/xvfb.sh"
build=${1:-build}
seconds=${2:-10}
game="$build/bin/gearduel"
empty="$build/bin/gearduel-bench-emptyloop"
for p in "$game" "$empty"; do
    [ -x "$p" ] || { echo "idle_cpu: $p is missing (build with -DGD_BUILD_BENCH=ON)" >&2; exit 1; }
done

work=$(mktemp -d)
cleanup() {
    xvfb_stop
    rm -rf "$work"
}
trap cleanup EXIT
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
    xvfb_start idle_cpu "$work" || exit 1
    export DISPLAY=$xvfb_display
    echo "display: private Xvfb $DISPLAY"
else
    echo "display: ${DISPLAY:-$WAYLAND_DISPLAY}"
fi

# Runs a command; leaves its output in $work/out and its CPU seconds (user + system) in $cpu.
# A failing exit is reported but does not void the measurement of the frames that ran.
measure() {
    local TIMEFORMAT='%U %S' status=0
    { time "$@" >"$work/out" 2>&1 || status=$?; } 2>"$work/time"
    [ "$status" -eq 0 ] || echo "note: $(basename "$1") exited with status $status" >&2
    cpu=$(awk 'NF == 2 { printf "%.3f", $1 + $2 }' "$work/time")
}

measure "$game" --seconds "$seconds" --data-dir "$work/data"
game_cpu=$cpu
game_frames=$(sed -n 's/.*quit after \([0-9]*\) frames.*/\1/p' "$work/out" | tail -1)
[ -n "$game_frames" ] || { echo "idle_cpu: gearduel did not report its frames:" >&2; tail -20 "$work/out" >&2; exit 1; }

measure "$empty" "$seconds"
empty_cpu=$cpu
empty_frames=$(sed -n 's/^frames \([0-9]*\)$/\1/p' "$work/out")

awk -v gc="$game_cpu" -v gf="$game_frames" -v ec="$empty_cpu" -v ef="$empty_frames" -v s="$seconds" 'BEGIN {
    g = gc / gf * 1000; e = ec / ef * 1000
    printf "idle window, %s s at 30 fps\n", s
    printf "  gearduel     %6d frames  %7.3f s CPU  %7.3f ms CPU per frame\n", gf, gc, g
    printf "  empty loop   %6d frames  %7.3f s CPU  %7.3f ms CPU per frame\n", ef, ec, e
    printf "  ratio        %.2f\n", (e > 0 ? g / e : 0)
}'
