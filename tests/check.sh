#!/usr/bin/env bash
# The fast inner loop (make check): builds and runs the tests of a few test folders in a plain
# build folder (no sanitizers, no benchmarks, no fuzz smoke), so that a change is checked in
# seconds. make test stays the full check.
#
#   tests/check.sh screens ui      the folders named (tests/screens -> tests_screens, ...)
#   tests/check.sh                 the folders the uncommitted change touches: a test folder's
#                                  own files, the source folder it mirrors (screens/,
#                                  platform/ui/, ...), and what its tests.cmake or its sources
#                                  name (app/Autoplay.cpp, tools/balance/, gearduel-save, ...)
#
# CHECK_BUILD_DIR (default build-check) and JOBS (default: every core) can be set.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${CHECK_BUILD_DIR:-build-check}
jobs=${JOBS:-$(nproc)}

all_folders() {
    for d in tests/*/; do
        d=${d%/}
        name=${d#tests/}
        if [ "$name" = support ] || [ "$name" = fuzz ]; then continue; fi
        if [ -n "$(find "$d" -name '*.cpp' -print -quit)" ]; then echo "$name"; fi
    done
}

# The test folders that a changed path reaches.
folders_of() {
    local path=$1 top rest name
    top=${path%%/*}
    rest=${path#*/}
    case "$path" in
        tests/support/* | tests/CMakeLists.txt) all_folders; return ;;
        tests/fuzz/* | tests/soak/*) ;;
        tests/* | platform/*) name=${rest%%/*}; [ ! -d "tests/$name" ] || echo "$name" ;;
        framework/* | data/* | battle/* | equipment/* | screens/* | services/*)
            [ ! -d "tests/$top" ] || echo "$top" ;;
    esac
    # Folders whose tests.cmake names the path's folder or file (a peer library, a tool's sources).
    local dir=${path%/*}
    for f in tests/*/tests.cmake; do
        [ -e "$f" ] || continue
        if grep -qF -e "/$path" -e "/$dir/" "$f"; then
            name=${f#tests/}
            echo "${name%%/*}"
        fi
    done
    # The bot's library, and the programs the tests run (gearduel for app/, gearduel-<tool>).
    case "$path" in
        app/Autoplay.*) grep -l gd_autoplay tests/*/tests.cmake | cut -d/ -f2 || true ;;
    esac
    # (the game as "gearduel" in a source or as a target in tests.cmake, a tool by its name)
    local pattern=""
    case "$path" in
        app/*) pattern='"gearduel"|[ (]gearduel\)' ;;
        tools/*/*) pattern="gearduel-${rest%%/*}(?![-\w])" ;;
    esac
    if [ -n "$pattern" ]; then
        grep -rlP --include='*.cpp' --include='*.h' --include='*.cmake' "$pattern" tests |
            grep -v '^tests/\(support\|fuzz\)/' | cut -d/ -f2 || true
    fi
    return 0
}

if [ $# -gt 0 ]; then
    folders=$(printf '%s\n' "$@" | tr ', ' '\n\n' | sed '/^$/d' | sort -u)
else
    changed=$( (git diff --name-only HEAD; git ls-files --others --exclude-standard) | sort -u)
    folders=$(for p in $changed; do folders_of "$p"; done | sort -u)
    if [ -z "$folders" ]; then
        echo "check: the uncommitted change reaches no test folder (T=<folder> names one)"
        exit 0
    fi
fi
known=" $(all_folders | tr '\n' ' ') "
for f in $folders; do
    if [[ "$known" != *" $f "* ]]; then
        echo "check: no test folder tests/$f (there are:$known)" >&2
        exit 2
    fi
done
echo "check: $(echo $folders)"

if [ ! -f "$build/build.ninja" ]; then
    launcher=()
    command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
    cmake -S . -B "$build" -G Ninja "${launcher[@]}" -DCMAKE_BUILD_TYPE=Debug \
        -DCMAKE_CXX_FLAGS_DEBUG=-g1 -DGD_SANITIZE=OFF -DGD_BUILD_TESTS=ON -DGD_BUILD_BENCH=OFF
fi
# Each folder's test program, the rasterised art, and the programs its tests run.
targets=(art)
for f in $folders; do
    targets+=("tests_$f")
    for p in $(grep -rhoP --include='*.cpp' --include='*.h' --include='*.cmake' \
        'gearduel(-[a-z]+)*(?![-\w])' "tests/$f" | sort -u || true); do
        if [ "$p" = gearduel ] || [ -f "tools/${p#gearduel-}/main.cpp" ]; then targets+=("$p"); fi
    done
done
cmake --build "$build" -j "$jobs" --target "${targets[@]}"
labels=$(echo $folders | tr ' ' '|')
cd "$build"
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ctest -L "^($labels)\$" -j "$jobs" \
    --output-on-failure --timeout 300
