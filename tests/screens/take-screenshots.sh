#!/bin/bash
# Takes every screen's picture at each size into OUT (build/screenshots), each under its own
# virtual X server of that size, and fails when a screen's layout check fails (the scenario's
# check_screen) or a picture comes out blank.
#   take-screenshots.sh GAME TOOL SCRIPTS_DIR OUT LIBRARY_DIR
# LIBRARY_DIR holds the helpers the scripts require(); they run from OUT, next to a copy of it.
set -u
game=$1 tool=$2 scripts=$3 out=$4 library=$5
sizes=${SCREENSHOT_SIZES:-"1920x1080 2400x1080"}
mkdir -p "$out"
rm -f "$out"/*.png
work=$(mktemp -d)
rm -rf "$out/lib"
cp -r "$library" "$out/lib"
trap 'rm -rf "$work" "$out/lib"' EXIT
failed=0
for size in $sizes; do
    for script in "$scripts"/*.lua; do
        name=$(basename "$script" .lua)
        data="$work/$name-$size"
        mkdir -p "$data"
        # A script that starts with "-- save: unlocked" plays a player well into the game.
        if head -n 3 "$script" | grep -q -- '-- save: unlocked'; then
            "$tool" unlocked-save "$data" || failed=1
        fi
        cp "$script" "$out/$name.lua"
        echo "== $name at $size"
        if ! xvfb-run -a -s "-screen 0 ${size}x24" "$game" --data-dir "$data" --window "$size" \
            --consent accept --seed 7 --script "$out/$name.lua" >"$work/$name-$size.log" 2>&1; then
            echo "$name at $size failed:"
            grep -E "Scenario|check_screen|Warning|rror" "$work/$name-$size.log" | tail -n 20
            failed=1
        fi
        rm -f "$out/$name.lua"
    done
done
shopt -s nullglob
pictures=("$out"/*.png)
if [ ${#pictures[@]} -eq 0 ]; then
    echo "no screenshot was written"
    exit 1
fi
"$tool" check "${pictures[@]}" || failed=1
echo "${#pictures[@]} screenshots in $out"
exit $failed
