# After a won custom invasion, under Xvfb, by real clicks on the 800 x 600
# layout: the road of the quick victory (name, Combat, Invasion, the data
# kit's Swiftmoor, Start, the briefing's Start), whose victory is dated at
# its start; its
# countdown runs down and the victory screen (29) shows the map's score.
# A click on it leads on to the custom map list (35), where the next map can
# be chosen.
source "$(dirname "$0")/common.inc"
xvfb_start 1024x768x24

rm -f "$VALDREMARK_DATA/screen_capture.bmp" "$VALDREMARK_DATA/valdremark.cfg"
set +e
VALDREMARK_AUTOTEST="mode=1,type=10/Tester,moves=85/720/515,clicks=25/134/157;35/451/157;50/560/304;60/700/493;90/720/515;590/400/300,report=650,capture=570,quit=652,min_ticks=5" \
  timeout "$(time_left)" "$PROGRAM" 2>"$SCRATCH/stderr"
code=$?
set -e
check_run $code
check_capture 800 600
cp "$VALDREMARK_DATA/screen_capture.bmp" "$SCRATCH/victory.bmp"
grep -q '^autotest: click 720,515 on screen 28$' "$SCRATCH/stderr" || fail "the list's Start did not lead to the briefing"
grep -q '^autotest: game view map=Swiftmoor.map mode=2 ' "$SCRATCH/stderr" || fail "the invasion map did not start"
grep -q '^autotest: click 400,300 on screen 29$' "$SCRATCH/stderr" || fail "the click did not reach the victory screen"
screen=$(sed -n 's/^autotest: current screen //p' "$SCRATCH/stderr" | tail -n 1)
[ "$screen" = 35 ] || fail "after the victory screen the screen is $screen, not the custom map list"

echo "victory_road: ok"
