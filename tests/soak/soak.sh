#!/usr/bin/env bash
# The soak: the autoplay bot plays many battles of the headless game under AddressSanitizer (leak
# detection on) while the advert simulator fails 30 % of its loads and 30 % of its shows
# (soak-settings.json beside this script), then the run is checked from its output and its save:
#   - gearduel exits 0 and no sanitizer (ASan, LSan, UBSan) report appears;
#   - every battle reaches the result screen: one bot line per battle, numbered 1..N, and one
#     "EndLevel" analytics event per battle, with as many wins as the bot counted;
#   - battle i is fought at level min(first + i - 1, last) and the saved level is
#     min(first + N, last): a loss advances the level as a win does, and the last level of the
#     monster table is kept once reached;
#   - advert failures happened and the game went on: loads and shows failed, every full-screen
#     show request got its answer (shown, or an error), and no run got stuck.
# It prints the figures: wall time, battles won and lost, adverts per format, peak memory.
#
#   tests/soak/soak.sh [--build-dir DIR | --bin DIR] [--battles N] [--seed S] [--miss P]
#                      [--work DIR] [--keep]
#   tests/soak/soak.sh --check-only DIR [--build-dir DIR | --bin DIR]
#                                       checks the folder of an earlier run (--work, --keep) again
#
# --build-dir names a build folder (its bin/ holds gearduel and gearduel-save; build-test unless
# told), --bin the folder of the programs themselves. --work is where the run's data folder and
# output go (a fresh temporary folder unless told; it must not exist yet or be empty); it is
# removed after a passing run unless --keep, and kept after a failing one.
# Exit status: 0 passed, 1 a check failed, 2 bad arguments or missing programs.
set -uo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/../.." && pwd)
build_dir="$root/build-test"
bin=""
battles=200
seed=1
miss=""
work=""
keep=0
check_only=""

usage() {
    sed -n '/^#   tests/,/^# Exit status/p' "$0" | sed 's/^# \{0,1\}//' >&2
    exit 2
}

while [[ $# -gt 0 ]]; do
    case "$1" in
    --build-dir) build_dir=${2:?--build-dir takes a folder}; shift 2 ;;
    --bin) bin=${2:?--bin takes a folder}; shift 2 ;;
    --battles) battles=${2:?--battles takes a number}; shift 2 ;;
    --seed) seed=${2:?--seed takes a number}; shift 2 ;;
    --miss) miss=${2:?--miss takes a rate}; shift 2 ;;
    --work) work=${2:?--work takes a folder}; shift 2 ;;
    --keep) keep=1; shift ;;
    --check-only) check_only=${2:?--check-only takes a folder}; shift 2 ;;
    -h | --help) usage ;;
    *) echo "soak: unknown argument '$1'" >&2; usage ;;
    esac
done
if ! [[ "$battles" =~ ^[1-9][0-9]*$ ]]; then
    echo "soak: --battles takes a whole number above 0, not '$battles'" >&2
    exit 2
fi
if ! [[ "$seed" =~ ^[0-9]+$ ]]; then
    echo "soak: --seed takes a whole number, not '$seed'" >&2
    exit 2
fi
[[ -n "$bin" ]] || bin="$build_dir/bin"
game="$bin/gearduel"
save_tool="$bin/gearduel-save"
settings="$here/soak-settings.json"
monsters="$root/content/resources/Data/monster.txt"

# The level numbers of the monster table: the first row's and the last row's (three header lines).
first_level=$(awk -F, 'NR == 4 { print $1 + 0; exit }' "$monsters")
last_level=$(awk -F, 'NR > 3 && $1 + 0 > m { m = $1 + 0 } END { print m + 0 }' "$monsters")
if [[ -z "$first_level" || "$last_level" -lt "$first_level" ]]; then
    echo "soak: cannot read the levels of $monsters" >&2
    exit 2
fi

for p in "$game" "$save_tool"; do
    if [[ ! -x "$p" ]]; then
        echo "soak: no $p (build the gearduel and gearduel-save targets)" >&2
        exit 2
    fi
done
if [[ -n "$check_only" ]]; then
    work=$check_only
    keep=1
    [[ -f "$work/battles" ]] && battles=$(<"$work/battles")
else
    if [[ -f "$bin/../CMakeCache.txt" ]] && ! grep -q '^GD_SANITIZE:BOOL=ON' "$bin/../CMakeCache.txt"; then
        echo "soak: $bin is not a sanitizer build (configure it with -DGD_SANITIZE=ON)" >&2
        exit 2
    fi
    if [[ -z "$work" ]]; then
        work=$(mktemp -d "${TMPDIR:-/tmp}/gearduel-soak.XXXXXX")
    elif [[ -e "$work" && -n "$(ls -A "$work" 2>/dev/null)" ]]; then
        echo "soak: $work is not empty; the run needs a fresh folder" >&2
        exit 2
    fi
    mkdir -p "$work/data"
    # Online, since offline the advertising SDK loads nothing; the settings give the
    # recommendation service an address that is no web address, so the request fails at once
    # and asks nothing of whatever listens on this machine.
    args=(--headless --autoplay "$battles" --seed "$seed" --settings "$settings"
          --data-dir "$work/data")
    [[ -n "$miss" ]] && args+=(--autoplay-miss "$miss")
    echo "soak: $game ${args[*]}"
    echo "$battles" >"$work/battles"
    # halt_on_error: the first report ends the run, so that it cannot hide among later lines.
    # GNU time gives the peak memory; without it only the wall time is measured.
    timer=()
    [[ -x /usr/bin/time ]] && timer=(/usr/bin/time -f '%M %e' -o "$work/time")
    started=$(date +%s.%N)
    ASAN_OPTIONS="detect_leaks=1:halt_on_error=1${ASAN_OPTIONS:+:$ASAN_OPTIONS}" \
        UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}" \
        SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
        "${timer[@]}" "$game" "${args[@]}" >"$work/out" 2>"$work/err" &
    runner=$!
    # The resident memory every few seconds, against the battles played: memory that stays
    # reachable (and so escapes the leak check at exit) shows as growth. Each line:
    # "<battles played> <resident KiB>".
    : >"$work/rss"
    while kill -0 "$runner" 2>/dev/null; do
        pid=$(pgrep -P "$runner" -x gearduel 2>/dev/null | head -n 1)
        [[ -n "$pid" ]] || pid=$runner
        kib=$(awk '/^VmRSS:/ { print $2 }' "/proc/$pid/status" 2>/dev/null)
        [[ -n "$kib" ]] && echo "$(grep -c '^autoplay: battle ' "$work/out") $kib" >>"$work/rss"
        sleep 3
    done
    wait "$runner"
    echo $? >"$work/rc"
    if [[ ! -s "$work/time" ]]; then
        awk -v a="$started" -v b="$(date +%s.%N)" 'BEGIN { printf "? %.2f\n", b - a }' >"$work/time"
    fi
fi

failures=()
fail() { failures+=("$1"); }

# The exit status and the sanitizers.
rc=$(cat "$work/rc" 2>/dev/null || echo "?")
[[ "$rc" == 0 ]] || fail "gearduel exited with status $rc (see $work/err)"
if grep -E -n 'ERROR: (AddressSanitizer|LeakSanitizer)|runtime error:|SUMMARY: (AddressSanitizer|UndefinedBehaviorSanitizer|LeakSanitizer)' \
    "$work/err" "$work/out" >"$work/sanitizer" 2>/dev/null; then
    fail "sanitizer report: $(head -1 "$work/sanitizer")"
fi
# Settings the simulator refused would leave it at its shipped rates.
if grep -q 'settings.json: ads_simulator' "$work/err" 2>/dev/null; then
    fail "the advert settings were refused: $(grep -m1 'settings.json: ads_simulator' "$work/err")"
fi
if grep -n 'autoplay: stuck on' "$work/err" >/dev/null 2>&1; then
    fail "the bot got stuck: $(grep -m1 'autoplay: stuck on' "$work/err")"
fi

# One line per battle, in order, each at its level.
won=0 lost=0 n=0
expect_level=$first_level
while IFS= read -r line; do
    if [[ "$line" =~ ^autoplay:\ battle\ ([0-9]+):\ level\ ([0-9]+),\ (won|lost), ]]; then
        n=$((n + 1))
        i=${BASH_REMATCH[1]} level=${BASH_REMATCH[2]} outcome=${BASH_REMATCH[3]}
        [[ "$i" == "$n" ]] || fail "battle line $n is numbered $i: $line"
        [[ "$level" == "$expect_level" ]] || fail "battle $i was fought at level $level, not $expect_level"
        [[ "$outcome" == won ]] && won=$((won + 1)) || lost=$((lost + 1))
        ((expect_level < last_level)) && expect_level=$((expect_level + 1))
    fi
done < <(grep '^autoplay: battle ' "$work/out" 2>/dev/null)
[[ "$n" == "$battles" ]] || fail "$n of $battles battles reached the result screen"
summary="autoplay: $battles battles, $won won, $lost lost"
last_line=$(tail -n 1 "$work/out" 2>/dev/null)
[[ "$last_line" == "$summary" ]] || fail "the last line is '$last_line', not '$summary'"

# The result screen's own report of every battle.
analytics="$work/data/analytics.jsonl"
end_levels=$(grep -c '"name": *"EndLevel"' "$analytics" 2>/dev/null)
end_wins=$(grep '"name": *"EndLevel"' "$analytics" 2>/dev/null | grep -c '\["gameover", *"win"\]')
[[ "$end_levels" == "$battles" ]] || fail "$analytics has ${end_levels:-no} \"EndLevel\" events, not $battles"
[[ "$end_wins" == "$won" ]] || fail "\"EndLevel\" reports ${end_wins:-no} wins, the bot counted $won"

# The save: the level after N battles, read by the save tool.
saves=("$work/data"/*.txt)
if [[ ${#saves[@]} == 1 && -f "${saves[0]}" ]]; then
    "$save_tool" show "${saves[0]}" >"$work/save.json" 2>"$work/save.err"
else
    echo "expected one save file in $work/data, found: ${saves[*]}" >"$work/save.err"
    : >"$work/save.json"
fi
expect_saved=$((first_level + battles))
((expect_saved > last_level)) && expect_saved=$last_level
saved=$(grep -o '"Level": *-\{0,1\}[0-9]*' "$work/save.json" 2>/dev/null | grep -o -- '-\{0,1\}[0-9]*$')
if [[ -z "$saved" ]]; then
    fail "no saved level: $(cat "$work/save.err" 2>/dev/null)"
elif [[ "$saved" != "$expect_saved" ]]; then
    fail "the saved level is $saved, not min($first_level + $battles, $last_level) = $expect_saved"
fi

# Adverts: what loaded, failed, showed, failed to show, per format.
count() { grep -c "^\[info\] $1-> slotId:$2 " "$work/out" 2>/dev/null; }
declare -A figure
for slot in Banner AutoBanner Interaction Reward; do
    for ev in BPlaceReq BPlaceLoad BPlaceError BAdReq BAdImp BAdError; do
        figure[$slot.$ev]=$(count "$ev" "$slot")
    done
    # Errors other than "nothing to show" ("e0") are the SDK's display failures.
    figure[$slot.empty]=$(grep -c "^\[info\] BAdError-> slotId:$slot .*errorCode:e0 " "$work/out" 2>/dev/null)
done
load_failures=0 show_failures=0
for slot in Banner AutoBanner Interaction Reward; do
    load_failures=$((load_failures + figure[$slot.BPlaceError]))
done
for slot in Interaction Reward; do
    show_failures=$((show_failures + figure[$slot.BAdError] - figure[$slot.empty]))
    # Every show request was answered: the advert came up or an error was reported.
    asked=${figure[$slot.BAdReq]} answered=$((figure[$slot.BAdImp] + figure[$slot.BAdError]))
    [[ "$asked" == "$answered" ]] ||
        fail "$slot: $asked show requests, $answered answered (${figure[$slot.BAdImp]} shown, ${figure[$slot.BAdError]} errors)"
done
((load_failures > 0)) || fail "no advert load failed: the failing simulator settings did not take"
if ((battles >= 10)); then
    ((show_failures > 0)) || fail "no advert failed to show: the failing simulator settings did not take"
fi

# GNU time puts "Command exited with non-zero status N" above its figures.
read -r peak_kb wall_seconds < <(tail -n 1 "$work/time" 2>/dev/null) || true
peak="unknown (no /usr/bin/time)"
[[ "${peak_kb:-?}" =~ ^[0-9]+$ ]] && peak="$((peak_kb / 1024)) MiB"
echo "soak: $battles battles ($won won, $lost lost), wall ${wall_seconds:-?} s, peak memory $peak"
printf 'soak: %-12s %9s %7s %7s %11s %7s %14s %15s\n' advert requested loaded failed "asked shown" shown "failed to show" "nothing to show"
for slot in Banner AutoBanner Interaction Reward; do
    printf 'soak: %-12s %9d %7d %7d %11d %7d %14d %15d\n' "$slot" "${figure[$slot.BPlaceReq]}" \
        "${figure[$slot.BPlaceLoad]}" "${figure[$slot.BPlaceError]}" "${figure[$slot.BAdReq]}" \
        "${figure[$slot.BAdImp]}" "$((figure[$slot.BAdError] - figure[$slot.empty]))" "${figure[$slot.empty]}"
done
# Resident memory early in the run (once a tenth of the battles were played) and at its end.
if [[ -s "$work/rss" ]]; then
    awk -v tenth=$(((battles + 9) / 10)) '
        $1 >= tenth && !early { early = $2; at = $1 }
        { last = $2; n = $1 }
        END { if (early) printf "soak: resident memory %d MiB after %d battles, %d MiB after %d\n",
                  early / 1024, at, last / 1024, n }' "$work/rss"
fi
echo "soak: saved level ${saved:-none} (expected $expect_saved), sanitizer reports $(wc -l <"$work/sanitizer" 2>/dev/null || echo 0)"

if ((${#failures[@]})); then
    for f in "${failures[@]}"; do echo "soak: FAILED: $f" >&2; done
    echo "soak: the run's output and data are kept in $work" >&2
    exit 1
fi
echo "soak: passed"
((keep)) || rm -rf "$work"
exit 0
