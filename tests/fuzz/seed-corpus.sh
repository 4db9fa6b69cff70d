#!/usr/bin/env bash
# Builds the seed corpora of the harnesses from the shipped content and the tests' fixtures.
# Usage: seed-corpus.sh REPO_ROOT OUT_DIR [GENERATED_CONTENT_DIR]
set -euo pipefail
root=$1 out=$2 generated=${3:-}
mkdir -p "$out"/{fuzz_table,fuzz_save,fuzz_config,fuzz_prefab,fuzz_picture,fuzz_skeleton,fuzz_settings}
# A harness that reads several formats takes the format from the first byte.
seed() { # OUT_FILE SELECTOR_BYTE SOURCE
    { printf "\\x$(printf %02x "$2")"; cat "$3"; } > "$1"
}
n=0
for f in "$root"/content/resources/Data/*.txt "$root"/tests/data/fixtures/*.txt; do
    [ -f "$f" ] || continue
    case $(basename "$f") in
        monster*) sel=0 ;; res*) sel=1 ;; *) sel=2 ;;
    esac
    seed "$out/fuzz_table/$n" $sel "$f"; n=$((n + 1))
done
cp "$root"/tests/fuzz/seeds/save/* "$out/fuzz_save/" 2>/dev/null || true
for f in "$root"/tests/serial/fixtures/*; do [ -f "$f" ] && cp "$f" "$out/fuzz_save/"; done
seed "$out/fuzz_config/config" 0 "$root/content/packaged/config.json"
n=0
for f in "$root"/tests/fuzz/seeds/config/*; do
    [ -f "$f" ] || continue
    case $(basename "$f") in
        promotion*) sel=1 ;; recommend*) sel=2 ;; *) sel=0 ;;
    esac
    seed "$out/fuzz_config/seed$n" $sel "$f"; n=$((n + 1))
done
n=0
while IFS= read -r -d '' f; do
    case $f in *.scene) sel=1 ;; *) sel=0 ;; esac
    seed "$out/fuzz_prefab/$n" $sel "$f"; n=$((n + 1))
done < <(find "$root/content" "$root/tests" -name '*.prefab' -print0 -o -name '*.scene' -print0)
n=0
while IFS= read -r -d '' f; do
    cp "$f" "$out/fuzz_skeleton/$n"; n=$((n + 1))
done < <(find "$root/content" "$root/tests" -name '*_SkeletonData.asset' -print0)
cp "$root/content/settings.json" "$out/fuzz_settings/settings.json"
cp "$root"/tests/fuzz/seeds/settings/* "$out/fuzz_settings/" 2>/dev/null || true
if [ -n "$generated" ] && [ -d "$generated" ]; then
    { find "$generated" -name '*.png' -size -16k || true; } | head -n 40 | while read -r f; do
        cp "$f" "$out/fuzz_picture/$(echo "$f" | md5sum | cut -c1-12).png"
    done || true
fi
{ find "$root/tests" -name '*.png' -size -16k || true; } | head -n 20 | while read -r f; do
    cp "$f" "$out/fuzz_picture/$(echo "$f" | md5sum | cut -c1-12).png"
done || true
