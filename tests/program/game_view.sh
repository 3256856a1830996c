# The game view on a fixture map under Xvfb, at 800 x 600 and 1024 x 768:
# the world over the whole screen with the bottom panel, its radar, the
# lord's face and the counters, anchored to the bottom of the larger screen.
source "$(dirname "$0")/common.inc"
xvfb_start 1280x1024x24

# The pixel (x, y) of the capture as "R G B" in decimal.
pixel() {
  local file="$VALDREMARK_DATA/screen_capture.bmp" w=$1 h=$2 x=$3 y=$4
  local offset=$((54 + 3 * ((h - 1 - y) * w + x)))
  od -An -tu1 -j "$offset" -N 3 "$file" | awk '{print $3, $2, $1}'
}

# run MODE WIDTH HEIGHT: a run on the fixture castle that captures frame 30.
run() {
  local mode=$1 w=$2 h=$3
  rm -f "$VALDREMARK_DATA/screen_capture.bmp"
  set +e
  VALDREMARK_AUTOTEST="ticks=1,mode=$mode,map=fixture_castle,counters=1,tile_x=200,tile_y=200,capture=30,quit=40,min_ticks=10" \
    timeout "$(time_left)" "$PROGRAM" 2>"$SCRATCH/stderr"
  local code=$?
  set -e
  check_run $code
  grep -q '^autotest: map loaded$' "$SCRATCH/stderr" || fail "the map did not load"
  grep -q '^autotest: capture written$' "$SCRATCH/stderr" || fail "capture not written"
  check_capture "$w" "$h"
  cp "$VALDREMARK_DATA/screen_capture.bmp" "$SCRATCH/game_view_$w.bmp"
  # The panel's stone, beside the main row's first button (layout (10, 590)).
  local ox=$(((w - 800) / 2)) oy=$((h - 600))
  [ "$(pixel "$w" "$h" $((ox + 10)) $((oy + 590)))" = "112 96 72" ] || fail "no panel at $w x $h: $(pixel "$w" "$h" $((ox + 10)) $((oy + 590)))"
  # The lord's crown above the counters (layout (760, 415)), golden.
  read -r r g b <<<"$(pixel "$w" "$h" $((ox + 760)) $((oy + 415)))"
  [ "$r" -gt 150 ] && [ "$g" -gt 120 ] && [ "$b" -lt 100 ] || fail "no face at $w x $h: $r $g $b"
}

run 1 800 600
run 2 1024 768
echo "game_view: ok"
