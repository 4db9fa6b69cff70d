#!/bin/sh
# A new player's first run in a real window: the game starts on a fresh data folder in a 540x960
# window on a virtual X display, and the pointer plays it as a player would (taps through the
# stories, drags the first piece onto Pip, presses FIGHT, taps the duel when its bar shows, goes
# home) through level 3. A screenshot of the whole display is taken at every step.
#     tools/screens/firstrun.sh [BUILD] [OUT] [DISPLAY_NUMBER]
# BUILD defaults to build-shots (its bin/gearduel is run), OUT to docs/screens/firstrun, the
# display to 57. Needs Xvfb, xdotool and ImageMagick's import.
set -eu
here=$(cd "$(dirname "$0")/../.." && pwd)
game=${1:-$here/build-shots}/bin/gearduel
out=${2:-$here/docs/screens/firstrun}
number=${3:-57}
work=$(mktemp -d)
xvfb_pid=
game_pid=
finish() {
    [ -z "$game_pid" ] || kill "$game_pid" 2>/dev/null || true
    [ -z "$xvfb_pid" ] || kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap finish EXIT
trap "exit 1" INT TERM

Xvfb ":$number" -screen 0 540x960x24 -nolisten tcp > "$work/xvfb.log" 2>&1 &
xvfb_pid=$!
export DISPLAY=":$number"
sleep 1
mkdir -p "$out" "$work/data"
rm -f "$out"/*.png
SDL_AUDIODRIVER=dummy "$game" --data-dir "$work/data" --size 540x960 --seed 7 \
    --log "$work/game.log" > "$work/game.out" 2>&1 &
game_pid=$!

step=0
shot() {  # name
    step=$((step + 1))
    import -window root "$out/$(printf '%02d' "$step")_$1.png"
}
tap() {  # x y (window pixels)
    xdotool mousemove "$1" "$2" sleep 0.05 mousedown 1 sleep 0.08 mouseup 1
}
drag() {  # x1 y1 x2 y2: press, move there in steps, release
    xdotool mousemove "$1" "$2" sleep 0.05 mousedown 1
    i=1
    while [ $i -le 10 ]; do
        xdotool mousemove $(($1 + ($3 - $1) * i / 10)) $(($2 + ($4 - $2) * i / 10)) sleep 0.05
        i=$((i + 1))
    done
    xdotool sleep 0.2 mouseup 1
}
count() {  # text: how many lines of the game's log hold it
    n=$(grep -c "$1" "$work/game.log" 2>/dev/null || true)
    echo "${n:-0}"
}
# Waits (at most `seconds`) until the log holds `text` more than `seen` times. The game is
# followed by what it logs, not by the clock: on a busy machine its frames come slower.
until_logged() {  # text seen seconds
    waited=0
    while [ "$(count "$1")" -le "$2" ]; do
        if [ $waited -ge $(($3 * 5)) ]; then
            echo "firstrun: no \"$1\" within $3 s" >&2
            return 1
        fi
        sleep 0.2
        waited=$((waited + 1))
    done
}
# A story of `lines` lines: each tap completes the line typed so far or brings the next.
story() {  # name lines
    sleep 3
    shot "$1"
    n=0
    while [ $n -lt $(($2 * 2 + 1)) ]; do
        tap 270 300
        sleep 1.5
        n=$((n + 1))
    done
}
# The board's cells on the first page (window pixels at 540x960): row 1 at y 475, columns 70,
# 170, 270, 370, 470; the model stands at (150, 250). A piece worn is reported as "Equip".
wear() {  # x y
    worn=$(count "Analytics->Equip")
    drag "$1" "$2" 150 250
    until_logged "Analytics->Equip" "$worn" 10 || true
    sleep 1
}
battle() {  # level story_lines
    started=$(count "Analytics->StartLevel")
    tap 270 815  # FIGHT
    until_logged "Analytics->StartLevel" "$started" 20
    if [ "$2" -gt 0 ]; then story "level$1_battle_story" "$2"; else sleep 3; fi
    shot "level$1_fight"
    # The duel bar (at y 806) asks for one tap; the player taps it until the fight is over.
    ended=$(count "Analytics->EndLevel")
    taps=0
    while [ "$(count "Analytics->EndLevel")" -le "$ended" ] && [ $taps -lt 240 ]; do
        tap 270 806
        sleep 1
        taps=$((taps + 1))
        [ $taps -ne 5 ] || shot "level$1_exchange"
    done
    sleep 4  # the result's banner and its home button come in
    shot "level$1_result"
    tap 270 812  # Home
    sleep 2
}

until_logged "开始新手引导" 0 60
shot "launch"
story "launch_story" 4
sleep 3
shot "guide_drag"
wear 70 475
shot "guide_fight"
battle 1 3
story "level2_home_story" 3
shot "level2_home"
wear 70 475
wear 170 475
shot "level2_two_pieces"
battle 2 0
sleep 3
shot "level3_home"
wear 70 475
wear 170 475
wear 270 475
shot "level3_three_pieces"
battle 3 0
sleep 3
shot "level4_home"
grep -o "Analytics->[A-Za-z]*Level\|某一方死亡.*" "$work/game.log" || true
ls "$out"
