# The briefing under Xvfb at 800 x 600, reached as a player reaches it and
# captured, counted in frames:
#  1. mission 6's prelude (its opening story, which a right click ends):
#     the one line of its goal at y 100 and the mission's text 50 pixels
#     below the list's end (y 130), so light text between y 178 and 200,
#     none between the goal's line and it;
#  2. the first economic mission opened again from its game (main menu
#     Economics (300,200), Campaign (230,200), the first row (400,200),
#     Start (690,490), the briefing's Start (720,515), the panel's briefing
#     button (525,520)): the level's box at (20, 367), 200 x 28, shows the
#     game's level;
#  3. a custom economic map's briefing (the list (screen 35) on the economic
#     tab, its Start (700,493)): Start and the level (15 pixels lower, at
#     y 382) and no Back: where the campaign's Back stands (20, 492) nothing
#     is drawn, and a click there leaves the briefing where it is.
source "$(dirname "$0")/common.inc"

# run NAME SPEC: one run of the program with the autotest SPEC, its capture
# kept as NAME.bmp.
run() {
  local name=$1 spec=$2
  rm -f "$VALDREMARK_DATA/screen_capture.bmp" "$VALDREMARK_DATA/valdremark.cfg"
  set +e
  VALDREMARK_AUTOTEST="name=Tester,mode=1,$spec" \
    in_xvfb 1024x768x24 "$SCRATCH/stderr" -- timeout "$(time_left)" "$PROGRAM"
  local code=$?
  set -e
  check_code "$code" "$name"
  grep -q '^autotest: capture written$' "$SCRATCH/stderr" || fail "capture not written ($name)"
  cp "$VALDREMARK_DATA/screen_capture.bmp" "$SCRATCH/$name.bmp"
}
# light_pixels FILE X0 Y0 X1 Y1: the pixels of the rectangle as light as the
# briefing's text (the screen's ground is darker).
light_pixels() {
  capture_pixels "$1" 800 600 "$2" "$3" "$4" "$5" | awk '$1 + $2 + $3 > 450 { n++ } END { print n + 0 }'
}

run prelude "story=6/0,rclicks=30/400/300,capture=90,report=90,quit=100"
grep -q '^autotest: briefing of mission 6 mode 0$' "$SCRATCH/stderr" || fail "the prelude's story did not lead to its briefing"
[ "$(light_pixels "$SCRATCH/prelude.bmp" 30 100 290 120)" -gt 20 ] || fail "the prelude's goal is not listed"
[ "$(light_pixels "$SCRATCH/prelude.bmp" 40 125 760 176)" -eq 0 ] || fail "something between the goal and the text"
[ "$(light_pixels "$SCRATCH/prelude.bmp" 40 178 760 200)" -gt 100 ] || fail "the prelude's mission text is not shown"
[ "$(light_pixels "$SCRATCH/prelude.bmp" 22 476 136 508)" -gt 100 ] || fail "the campaign's briefing shows no Back"

run from_game "clicks=10/300/200;30/230/200;50/400/200;60/690/490;100/720/515;140/525/520,capture=180,report=180,quit=190,min_ticks=5"
grep -q '^autotest: click 525,520 on screen 14$' "$SCRATCH/stderr" || fail "the game's briefing button was not reached"
grep -q '^autotest: briefing of mission 33 mode 5$' "$SCRATCH/stderr" || fail "the briefing was not opened from the game"
[ "$(light_pixels "$SCRATCH/from_game.bmp" 20 367 220 395)" -gt 20 ] || fail "the level does not show in the game's briefing"

run custom "screen=35,tab=1,clicks=15/700/493;60/70/500,capture=90,report=90,quit=100"
grep -q '^autotest: click 700,493 on screen 35$' "$SCRATCH/stderr" || fail "the list's Start was not reached"
grep -q '^autotest: click 70,500 on screen 28$' "$SCRATCH/stderr" || fail "the custom map's briefing did not show"
grep -q '^autotest: briefing of mission [0-9]* mode 2$' "$SCRATCH/stderr" || fail "a click where Back stands left the briefing"
[ "$(light_pixels "$SCRATCH/custom.bmp" 22 476 136 508)" -eq 0 ] || fail "the custom map's briefing shows a Back"
[ "$(light_pixels "$SCRATCH/custom.bmp" 20 382 220 410)" -gt 20 ] || fail "the custom map's level is not shown"
[ "$(light_pixels "$SCRATCH/custom.bmp" 20 367 220 381)" -eq 0 ] || fail "the custom map's level is not 15 pixels lower"

echo "briefing_pages: ok"
