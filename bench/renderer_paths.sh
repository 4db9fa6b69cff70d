#!/usr/bin/env bash
# The two ways the window's renderer can go, measured alternately under a private Xvfb at
# 540x960: the renderer the game picks by itself (without a GPU: SDL's software renderer,
# chosen before any renderer is made) and OpenGL asked for by name (SDL_RENDER_DRIVER=opengl:
# llvmpipe without a GPU). For each: wall ms from exec to the first frame with content (the
# probe's stamp of the first present), the peak resident memory of that start (to frame 8), and
# of a 20 s home screen run.
#   bench/renderer_paths.sh [BUILD_DIR] [RUNS]     (defaults: build, 5)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/xvfb.sh"
build=$(cd "${1:-build}" && pwd)
runs=${2:-5}
game="$build/bin/gearduel"
probe="$build/bin/libgearduel-sdlprobe.so"
for p in "$game" "$probe" /usr/bin/time; do
    [ -e "$p" ] || { echo "renderer_paths: $p is missing (build with -DGD_BUILD_BENCH=ON)" >&2; exit 1; }
done
work=$(mktemp -d)
cleanup() {
    xvfb_stop
    rm -rf "$work"
}
trap cleanup EXIT
xvfb_start renderer_paths "$work" || exit 1
export DISPLAY=$xvfb_display SDL_AUDIODRIVER=dummy
unset WAYLAND_DISPLAY SDL_RENDER_DRIVER
"$game" --headless --autoplay 1 --seed 3 --data-dir "$work/seed" >/dev/null 2>&1
: >"$work/samples"
for i in $(seq "$runs"); do
    for path in own opengl; do
        rm -rf "$work/data" && cp -r "$work/seed" "$work/data"
        drv=()
        [ "$path" = opengl ] && drv=(SDL_RENDER_DRIVER=opengl)
        env "${drv[@]}" GD_PROBE_OUT="$work/probe" GD_PROBE_T0="$(date +%s%N)" LD_PRELOAD="$probe" \
            /usr/bin/time -f '%M' -o "$work/time" "$game" --frames 8 --data-dir "$work/data" >"$work/out" 2>&1 || true
        echo "$path first $(awk '$1 == "present" { print $3; exit }' "$work/probe")" >>"$work/samples"
        echo "$path startrss $(cat "$work/time")" >>"$work/samples"
        grep -o 'display: renderer .*' "$work/out" | head -1 >"$work/$path.renderer"
        rm -rf "$work/data" && cp -r "$work/seed" "$work/data"
        env "${drv[@]}" /usr/bin/time -f '%M' -o "$work/time" "$game" --seconds 20 --data-dir "$work/data" >/dev/null 2>&1 || true
        echo "$path homerss $(cat "$work/time")" >>"$work/samples"
    done
done
median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2) }'; }
m() { awk -v k="$1 $2" '$1 " " $2 == k { print $3 }' "$work/samples" | median; }
echo "renderer paths: $runs alternating runs each, medians; Xvfb $DISPLAY 540x960"
printf "%-10s %-62s %14s %16s %16s\n" path renderer "first content" "peak to frame 8" "peak, 20 s home"
for path in own opengl; do
    printf "%-10s %-62s %11.1f ms %13.1f MB %13.1f MB\n" "$path" "$(cut -c 19- "$work/$path.renderer")" \
        "$(m "$path" first)" "$(awk -v k="$(m "$path" startrss)" 'BEGIN { print k / 1024 }')" \
        "$(awk -v k="$(m "$path" homerss)" 'BEGIN { print k / 1024 }')"
done
