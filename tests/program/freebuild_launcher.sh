# The launcher of a free-build game under Xvfb, by real clicks on the
# 800 x 600 layout: name, Economics (293,157) -> Free Build (532,158) -> the
# kit's free-build map (560,284) -> Start (700,493) -> the map's briefing
# (28): its Start (720,515), the pointer brought there five frames before
# -> the game view (14).
# F1 there opens the launcher's panel over the game; its Invasion button
# (500,218) opens the invasion set-up; its Close (110,430) shuts the panels,
# and the game runs on on the game view.
source "$(dirname "$0")/common.inc"
xvfb_start 1024x768x24

run() {
  rm -f "$VALDREMARK_DATA/screen_capture.bmp" "$VALDREMARK_DATA/valdremark.cfg"
  set +e
  VALDREMARK_AUTOTEST="mode=1,type=10/Tester,moves=85/720/515,clicks=25/293/157;35/532/158;50/560/284;60/700/493;90/720/515$1,keys=110/112,report=$2,capture=$2,quit=$(($2 + 2)),min_ticks=5" \
    timeout "$(time_left)" "$PROGRAM" 2>"$SCRATCH/stderr"
  local code=$?
  set -e
  check_run $code
  check_capture 800 600
  cp "$SCRATCH/stderr" "$SCRATCH/$3.err"
  cp "$VALDREMARK_DATA/screen_capture.bmp" "$SCRATCH/$3.bmp"
}
screen_at_report() { sed -n 's/^autotest: current screen //p' "$SCRATCH/$1.err" | tail -n 1; }
ticks() { sed -n 's/^autotest: frames=[0-9]* ticks=\([0-9]*\) .*/\1/p' "$SCRATCH/$1.err"; }

# 1. F1 on the game view: the launcher's panel over the game.
run "" 125 menu
grep -q '^autotest: game view map=Meadowlands.map mode=2 ' "$SCRATCH/menu.err" || fail "the free-build map did not start"
grep -q '^autotest: click 720,515 on screen 28$' "$SCRATCH/menu.err" || fail "the list's Start did not lead to the briefing"
grep -q '^autotest: key 112 on screen 14$' "$SCRATCH/menu.err" || fail "F1 did not reach the game view"
[ "$(screen_at_report menu)" = 14 ] || fail "the launcher left the game view"

# 2. Invasion, then Close: back to the game, which runs on.
run ";125/500/218;145/110/430" 170 closed
[ "$(screen_at_report closed)" = 14 ] || fail "after the launcher the screen is $(screen_at_report closed)"
[ "$(ticks closed)" -gt "$(ticks menu)" ] || fail "the game did not run on after the launcher"

# The panel's Events button (its left half, 228..300 x 208..230) stood over
# the map while the panel was open, and is gone once it closed.
changed=$(paste -d' ' <(capture_pixels "$SCRATCH/menu.bmp" 800 600 228 208 300 230) \
  <(capture_pixels "$SCRATCH/closed.bmp" 800 600 228 208 300 230) |
  awk '{ d = ($1 - $4) ^ 2 + ($2 - $5) ^ 2 + ($3 - $6) ^ 2; if (d > 1200) n++ } END { print n + 0 }')
[ "$changed" -gt 800 ] || fail "the launcher's panel did not show over the game ($changed pixels changed)"

echo "freebuild_launcher: ok"
