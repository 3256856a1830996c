# The map editor's list of maps to edit, as a new user meets it under Xvfb
# by real clicks on the 800 x 600 layout, paced in frames: main menu -> Map
# Editor (391,127) -> Load (74,128): the list holds the kit's free-build map
# (an editable map), chosen at once, with its picture beside the list (the
# 200 x 200 box at (105,196) of the layout more than half coloured, where an
# empty list leaves it dark); two clicks on its row (500,166) load it for
# editing: the editor menu (17) shows next.
source "$(dirname "$0")/common.inc"
xvfb_start 1024x768x24

run() {
  set +e
  VALDREMARK_AUTOTEST="ticks=1,name=Tester,screens=1,$1" timeout 120 "$PROGRAM" 2>"$SCRATCH/stderr"
  local code=$?
  set -e
  check_run $code
}

# The list open: its picture is the chosen map's.
run "clicks=15/391/127;30/74/128,capture=60,quit=70,min_ticks=1"
grep -q '^autotest: press 74,128 on screen 44$' "$SCRATCH/stderr" || fail "Load did not reach the builder menu"
check_capture 800 600
cp "$VALDREMARK_DATA/screen_capture.bmp" "$SCRATCH/list.bmp"
coloured=$(capture_pixels "$SCRATCH/list.bmp" 800 600 105 196 305 396 |
  awk '$1 + $2 + $3 > 150 {c++} END {print c + 0}')
echo "pixels of the list's picture: $coloured of 40000"
[ "$coloured" -gt 20000 ] || fail "the list shows no picture of its map ($coloured coloured pixels)"

# Two clicks on the row load the map for editing.
run "clicks=15/391/127;30/74/128;45/500/166;47/500/166,quit=90,min_ticks=1"
grep -q '^autotest: screen 17 ' "$SCRATCH/stderr" || fail "the listed map did not load for editing"
echo "editor_maps: ok"
