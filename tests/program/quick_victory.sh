# A new user wins a custom invasion under Xvfb, by real clicks on the
# 800 x 600 layout: the greeting's name (typed, Enter) -> the main menu;
# Combat (134,157) -> the combat menu (42); Invasion (451,157) -> the
# custom scenario list (35) on the invasion tab; its second row (560,304),
# the data kit's Swiftmoor, whose victory is dated at its start; Start
# (700,493) -> the map's briefing (28); its Start (720,515), the pointer
# brought there five frames before -> the game view, its world running. The victory comes at the
# first event pass of the start month; its countdown of 240 ticks runs down
# and the game hands over to the victory screen (29).
source "$(dirname "$0")/common.inc"
xvfb_start 1024x768x24

# run NAME FRAME: the road, reported and captured at FRAME.
run() {
  rm -f "$VALDREMARK_DATA/screen_capture.bmp" "$VALDREMARK_DATA/valdremark.cfg"
  set +e
  VALDREMARK_AUTOTEST="mode=1,type=10/Tester,moves=85/720/515,clicks=25/134/157;35/451/157;50/560/304;60/700/493;90/720/515,report=$2,capture=$2,quit=$(($2 + 2)),min_ticks=5" \
    timeout "$(time_left)" "$PROGRAM" 2>"$SCRATCH/stderr"
  local code=$?
  set -e
  check_run $code
  check_capture 800 600
  cp "$SCRATCH/stderr" "$SCRATCH/$1.err"
  cp "$VALDREMARK_DATA/screen_capture.bmp" "$SCRATCH/$1.bmp"
}
# ticks NAME: the logic ticks the run made.
ticks() { sed -n 's/^autotest: frames=[0-9]* ticks=\([0-9]*\) .*/\1/p' "$SCRATCH/$1.err"; }
screen_at_report() { sed -n 's/^autotest: current screen //p' "$SCRATCH/$1.err" | tail -n 1; }

# 1. Fewer ticks than the countdown after the start: still the game view.
run playing 360
grep -q '^autotest: click 134,157 on screen 41$' "$SCRATCH/playing.err" || fail "Combat was not on the main menu"
grep -q '^autotest: click 451,157 on screen 42$' "$SCRATCH/playing.err" || fail "Invasion was not on the combat menu"
grep -q '^autotest: click 700,493 on screen 35$' "$SCRATCH/playing.err" || fail "Start was not on the custom list"
grep -q '^autotest: click 720,515 on screen 28$' "$SCRATCH/playing.err" || fail "the list's Start did not lead to the briefing"
grep -q '^autotest: game view map=Swiftmoor.map mode=2 ' "$SCRATCH/playing.err" || fail "the invasion map did not start"
[ "$(ticks playing)" -lt 240 ] || fail "the first run made $(ticks playing) ticks, not fewer than the countdown's 240"
[ "$(screen_at_report playing)" = 14 ] || fail "before the countdown's end the screen is $(screen_at_report playing), not the game view"

# 2. Well past the countdown: the victory screen. The world ran the whole
# countdown and stopped with it (the victory screen ends the game).
run won 550
[ "$(ticks won)" -ge 240 ] || fail "the second run made only $(ticks won) ticks"
[ "$(ticks won)" -lt 300 ] || fail "the world went on ($(ticks won) ticks) behind the victory screen"
[ "$(screen_at_report won)" = 29 ] || fail "the screen is $(screen_at_report won), not the victory screen"

echo "quick_victory: ok"
