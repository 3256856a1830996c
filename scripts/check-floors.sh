#!/usr/bin/env bash
# The floors of the game's code, bottom up: platform (1) -> simulation (2) ->
# drawing (3) -> interface (4) -> program (5). A file may include only files
# of its own floor or below. The table in floor() gives every file its
# floor: the first pattern that matches its path (relative to src/) wins.
# docs/ARCHITECTURE.md ("Floors") shows the same table.
#
# Usage: scripts/check-floors.sh [SOURCE_ROOT]   (default: the src/ beside this script)
# Prints every include that runs up a floor and fails when there is one.
set -euo pipefail

root="${1:-$(cd "$(dirname "$0")/.." && pwd)/src}"
cd "$root"

find . \( -name '*.cpp' -o -name '*.h' \) -print | sed 's|^\./||' | sort | awk '
function floor(p) {
    if (p ~ /^platform\/app\// || p == "platform/host/main.cpp") return 5
    if (p ~ /^platform\//) return 1
    if (p ~ /^world\/(world_view|world_renderer|minimap|object_draw|plant_draw|building_sprites|tile_debug)\./) return 3
    if (p ~ /^people\/person_debug\./) return 3
    if (p ~ /^military\/group_marks_draw\./) return 3
    if (p ~ /^ui\/ingame\/panel_receivers\./) return 2
    if (p ~ /^missions\/story(board|_[a-z_]*)\./) return 4
    if (p ~ /^ui\//) return 4
    return 2
}
BEGIN { split("platform simulation drawing interface program", name, " ") }
{ files[$0] = 1; order[++n] = $0 }
END {
    bad = 0
    for (i = 1; i <= n; ++i) {
        f = order[i]; own = floor(f)
        while ((getline line < f) > 0) {
            if (line !~ /^[ \t]*#[ \t]*include[ \t]*"/) continue
            t = line; sub(/^[ \t]*#[ \t]*include[ \t]*"/, "", t); sub(/".*/, "", t)
            if (!(t in files)) continue
            theirs = floor(t)
            if (theirs > own) {
                printf "src/%s (%s) includes %s (%s)\n", f, name[own], t, name[theirs]
                ++bad
            }
        }
        close(f)
    }
    if (bad > 0) { printf "check-floors: %d include(s) run up a floor\n", bad; exit 1 }
    print "check-floors: every include stays on its floor or below"
}'
