#!/usr/bin/env bash
# Resident memory of a long autoplay run: `gearduel --autoplay` plays for MINUTES minutes of wall
# time (default 10) in a window under a private Xvfb (SDL's software renderer, as bench/compare.sh
# runs it) and headless (frames not drawn, virtual clock: many more battles), both at once, each
# from a fresh data folder. Resident memory (VmRSS from /proc) is sampled every EVERY seconds;
# printed per run: the resident memory at minute 2 and at the last minute, their difference, the
# maximum sampled and the peak the kernel recorded (VmHWM), and how many battles were played;
# then the largest sample and the median of each minute, and the change of the medians from the
# minute after 2:00 to the last minute.
#   bench/memory-soak.sh [BUILD_DIR] [MINUTES] [EVERY]      (defaults: build, 10, 5)
#   GD_SOAK_MODES="window headless" (default) picks the runs; GD_SOAK_KEEP=DIR keeps the samples
#   (DIR/window.rss, DIR/headless.rss: "seconds kB" per line) and the game's logs there.
# The program is stopped with SIGTERM at the end (it quits cleanly on it), so the last minute is
# measured on a process still playing. It plays from a copy of content/ taken at the start, so
# that content being edited in the tree meanwhile cannot break a run (the pictures the build
# rasterised come from BUILD_DIR as usual).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/xvfb.sh"
build=${1:-build}
minutes=${2:-10}
every=${3:-5}
modes=${GD_SOAK_MODES:-window headless}
game="$build/bin/gearduel"
[ -x "$game" ] || { echo "memory-soak: $game is missing" >&2; exit 1; }
[ "$minutes" -ge 3 ] || { echo "memory-soak: MINUTES must be at least 3 (minute 2 is the baseline)" >&2; exit 1; }

work=$(mktemp -d)
pids=()
cleanup() {
    for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
    xvfb_stop
    if [ -n "${GD_SOAK_KEEP:-}" ]; then mkdir -p "$GD_SOAK_KEEP" && cp "$work"/*.rss "$work"/*.log "$GD_SOAK_KEEP"/ 2>/dev/null || true; fi
    rm -rf "$work"
}
trap cleanup EXIT
cp -r "$(dirname "$here")/content" "$work/content"

if [[ " $modes " == *" window "* ]]; then
    xvfb_start memory-soak "$work" || exit 1
    display=$xvfb_display
fi

# Samples one process's resident memory until it is gone or the time is up, then stops it.
# Writes "seconds kB" lines to $work/$mode.rss and the process's VmHWM to $work/$mode.hwm.
sample() {
    local mode=$1 pid=$2 start=$3 now t rss hwm=0
    local end
    end=$(awk -v s="$start" -v m="$minutes" 'BEGIN { printf "%.3f", s + m * 60 }')
    while kill -0 "$pid" 2>/dev/null; do
        now=$(date +%s.%N)
        t=$(awk -v a="$now" -v b="$start" 'BEGIN { printf "%.1f", a - b }')
        rss=$(awk '/^VmRSS:/ { print $2 }' "/proc/$pid/status" 2>/dev/null || true)
        hwm=$(awk '/^VmHWM:/ { print $2 }' "/proc/$pid/status" 2>/dev/null || echo "$hwm")
        [ -n "$rss" ] && echo "$t $rss" >>"$work/$mode.rss"
        echo "$hwm" >"$work/$mode.hwm"
        if awk -v a="$now" -v e="$end" 'BEGIN { exit !(a >= e) }'; then
            kill -TERM "$pid" 2>/dev/null || true
            break
        fi
        sleep "$every"
    done
    wait "$pid" 2>/dev/null || true
}

run() {
    local mode=$1 args=()
    [ "$mode" = headless ] && args=(--headless)
    : >"$work/$mode.rss"
    (
        if [ "$mode" = window ]; then export DISPLAY=$display; unset WAYLAND_DISPLAY; fi
        export SDL_AUDIODRIVER=dummy
        exec "$game" "${args[@]}" --autoplay 1000000 --seed 11 --content "$work/content" --data-dir "$work/data-$mode"
    ) >"$work/$mode.log" 2>&1 &
    local pid=$!
    pids+=("$pid")
    sample "$mode" "$pid" "$(date +%s.%N)" &
    pids+=($!)
}

for mode in $modes; do run "$mode"; done
echo "memory-soak: $modes for $minutes min each (sampled every $every s) ..." >&2
for p in "${pids[@]}"; do wait "$p" 2>/dev/null || true; done
pids=()

# The sample nearest to a time (seconds).
at() { awk -v t="$2" 'BEGIN { best = -1 } { d = ($1 > t ? $1 - t : t - $1); if (best < 0 || d < best) { best = d; v = $2 } } END { print v + 0 }' "$1"; }
printf '%-9s %10s %10s %10s %10s %10s %8s %s\n' run "min 2" "min $minutes" change max "peak" battles "samples"
for mode in $modes; do
    f="$work/$mode.rss"
    n=$(wc -l <"$f")
    last=$(tail -1 "$f" | cut -d' ' -f1)
    a=$(at "$f" 120); b=$(at "$f" $((minutes * 60)))
    max=$(awk 'BEGIN { m = 0 } $2 > m { m = $2 } END { print m }' "$f")
    # VmHWM is updated lazily by the kernel and may trail the largest sample.
    hwm=$(cat "$work/$mode.hwm" 2>/dev/null || echo 0)
    hwm=$(awk -v h="$hwm" -v m="$max" 'BEGIN { print (h > m ? h : m) }')
    battles=$(grep -c '^autoplay: battle ' "$work/$mode.log" || true)
    awk -v m="$mode" -v a="$a" -v b="$b" -v x="$max" -v h="$hwm" -v n="$n" -v k="$battles" -v l="$last" 'BEGIN {
        printf "%-9s %7.1f MB %7.1f MB %+7.1f MB %7.1f MB %7.1f MB %8d %d over %.0f s\n", m, a / 1024, b / 1024, (b - a) / 1024, x / 1024, h / 1024, k, n, l
    }'
    awk -v m="$mode" '{ k = int($1 / 60) + 1; if ($2 > x[k]) x[k] = $2; if (k > n) n = k }
        END { s = ""; for (i = 1; i <= n; i++) s = s sprintf(" %.1f", x[i] / 1024); printf "  %s, largest sample of each minute (MB):%s\n", m, s }' "$f"
    # What is resident moves with the screen shown (a screen's pictures come and go), so single
    # samples differ by a few MB without any growth: the medians of whole minutes show a trend.
    sort -n -k1 "$f" | awk -v m="$mode" -v last="$minutes" '
        { k = int($1 / 60) + 1; if (k > last) k = last; v[k, ++c[k]] = $2; if (k > n) n = k }
        function median(k,   i, j, t, a) {
            for (i = 1; i <= c[k]; i++) a[i] = v[k, i]
            for (i = 2; i <= c[k]; i++) for (j = i; j > 1 && a[j - 1] > a[j]; j--) { t = a[j]; a[j] = a[j - 1]; a[j - 1] = t }
            return c[k] % 2 ? a[(c[k] + 1) / 2] : (a[c[k] / 2] + a[c[k] / 2 + 1]) / 2
        }
        END {
            s = ""; for (i = 1; i <= n; i++) s = s sprintf(" %.1f", median(i) / 1024)
            printf "  %s, median of each minute (MB):%s\n", m, s
            if (n >= 3) printf "  %s, minute 3 (2:00-3:00) to minute %d by medians: %.1f -> %.1f MB, %+.1f MB\n", m, n, median(3) / 1024, median(n) / 1024, (median(n) - median(3)) / 1024
        }'

    if awk -v l="$last" -v e=$((minutes * 60 - every - 2)) 'BEGIN { exit !(l < e) }'; then
        echo "  note: $mode ended before the time was up; the last lines of its log:" >&2
        tail -5 "$work/$mode.log" >&2
    fi
done
