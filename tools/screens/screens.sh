#!/bin/sh
# Makes the screenshots under docs/screens with gearduel-screens (a scripted first run through
# every screen): the whole set at the reference 720x1280 and at 540x960, the introduction story
# in the languages with the longest lines and in the CJK ones, and the screens with labels in
# Japanese and Indonesian (the longest labels), and in Spanish (whose level label, NVL., is the
# longest).
#     tools/screens/screens.sh [BUILD] [OUT]
# BUILD defaults to build-shots (its bin/gearduel-screens is used), OUT to docs/screens.
set -eu
here=$(cd "$(dirname "$0")/../.." && pwd)
tool=${1:-$here/build-shots}/bin/gearduel-screens
out=${2:-$here/docs/screens}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

label_langs="Japanese Indonesian Spanish"
# Of those runs: the screens that carry labels (title, start, badges, duel hint, results, prompt).
label_shots="loading guide_start home_level2 duel_bar result_win lose_result_loss prompt"

# One job per set, all at once; each writes into its own folder, then is copied out by name.
run() {  # name args...
    name=$1; shift
    "$tool" "$work/$name" "$@" > "$work/$name.log" 2>&1 || { echo "$name failed:"; cat "$work/$name.log"; touch "$work/failed"; }
}
run 720x1280 --size 720x1280 &
run 540x960 --size 540x960 &
for lang in Spanish Indonesian Portuguese Japanese Korean ChineseSimplified; do
    run "lang_$lang" --size 720x1280 --language "$lang" --dialogue-only &
done
# The labelled screens in a CJK language and in the Latin one with the longest labels.
for lang in $label_langs; do
    run "labels_$lang" --size 720x1280 --language "$lang" &
done
wait
[ ! -e "$work/failed" ] || exit 1

mkdir -p "$out"
for size in 720x1280 540x960; do
    # Left out to keep the folder small: the lost battle's countdown, fight and exchange look
    # like the won one's, page 1 again looks like the guide's start.
    rm -f "$work/$size"/lose_countdown.png "$work/$size"/lose_fight.png "$work/$size"/lose_exchange.png \
        "$work/$size"/home_page1.png
    # Of the loss at a level with an award only its result is kept.
    for f in "$work/$size"/award_*.png; do
        [ "$(basename "$f")" = award_result_loss.png ] || rm -f "$f"
    done
    for f in "$work/$size"/*.png; do cp "$f" "$out/${size}_$(basename "$f")"; done
done
for lang in Spanish Indonesian Portuguese Japanese Korean ChineseSimplified; do
    # Only the lower part, where the story's box and speakers are (keeps the folder small).
    convert "$work/lang_$lang/intro_dialogue.png" -gravity south -crop 720x600+0+0 +repage -strip \
        "$out/lang_${lang}_intro_dialogue.png"
done
for lang in $label_langs; do
    for shot in $label_shots; do
        convert "$work/labels_$lang/$shot.png" -strip "$out/lang_${lang}_$shot.png"
    done
done
ls -l "$out"
