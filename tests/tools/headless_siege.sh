#!/usr/bin/env bash
# vk-headless starts a map's scenario as the custom list's Start does and
# plays it out with nobody at the controls, each run a fresh process:
# Stonewatch defended at the hard level (2) is lost to its besiegers; the
# castle fixture, started as a siege, brings its 10 archers, 10 spearmen and
# 5 macemen against lord 1; Stonewatch attacked (--side 2) is played as lord
# 2 with the map's own troops at 80 % (12 + 10 + 2 + 8 engineers -> 9 + 8 +
# 1 + 6, and 6 x 80 % = 4 tunnellers); a file that is no map, and a side out
# of range, are refused with one line naming the file.
#   headless_siege.sh VK_HEADLESS VK_DATAKIT SCRATCH
set -u
tool=$1
kit=$2
dir=$3
rm -rf "$dir"
mkdir -p "$dir"
fail() { echo "$1"; exit 1; }
"$kit" "$dir/kit" folders 'sprite collections' 'terrain art and fixture maps' 'message library and custom maps' \
  >/dev/null || fail "the data kit was not written"
maps=$dir/kit/maps

# The scenario's line at the run's end: "scenario: lord L won|lost|playing, date M/Y, troops lord K: N ...".
"$tool" --map "$maps/Stonewatch.map" --level 2 --ticks 12000 > "$dir/defended.txt" || fail "Stonewatch did not start"
grep -q '^scenario: lord 1 lost, ' "$dir/defended.txt" ||
  fail "Stonewatch was not lost by a defender who does nothing: $(grep '^scenario' "$dir/defended.txt")"

"$tool" --map "$maps/fixture_castle.map" --ticks 200 > "$dir/fixture.txt" || fail "the castle fixture did not start"
grep -q '^scenario: lord 1 playing, date 0/1066, troops lord 2: 25$' "$dir/fixture.txt" ||
  fail "the castle fixture did not bring its attackers: $(grep '^scenario' "$dir/fixture.txt")"

"$tool" --map "$maps/Stonewatch.map" --side 2 --ticks 200 > "$dir/attacked.txt" || fail "Stonewatch was not attacked"
grep -q '^scenario: lord 2 playing, date 0/1066, troops lord 1: [0-9]* lord 2: 28$' "$dir/attacked.txt" ||
  fail "Stonewatch's attacker is not lord 2 with the map's troops: $(grep '^scenario' "$dir/attacked.txt")"

head -c 300 /dev/zero | tr '\0' 'x' > "$dir/damaged.map"
if "$tool" --map "$dir/damaged.map" > /dev/null 2> "$dir/err.txt"; then fail "a damaged map was started"; fi
grep -q "damaged.map: refused" "$dir/err.txt" || fail "the refusal does not name the file: $(cat "$dir/err.txt")"
if "$tool" --map "$maps/Stonewatch.map" --side 3 > /dev/null 2>&1; then fail "side 3 was taken"; fi
exit 0
