# The story screen (26) under Xvfb, by real clicks on the 800 x 600 layout,
# counted in frames. The story's waits and fades follow the game's clock
# (the run's own: 1/60 s a frame while the picture moves, 100 ms a frame
# once it has stood still for half a second), and so does its speech, so
# the frames below hold on a machine loaded to several times its cores
# (where a run may take minutes of the machine's time, hence its bound):
# the first logo's wait of 2.5 s ends near frame 60, the whole intro before
# frame 400, and mission 4's closing scene, its spoken lines included,
# before frame 500.
#  1. the intro story at start-up shows the first logo; a left click skips
#     to the second logo; a right click ends it -> the greeting, which goes
#     on to the main menu (41) for a known name; left alone it ends by
#     itself and hands on the same way; clicks made on the intro faster
#     than its frames show them end it, and none acts on the menus;
#  2. a won campaign mission's closing scene (mission 4's, entered as mission
#     5 in phase 2) shows the narration desk with its text (and no word of
#     the desk's own) and hands on to the campaign map (27) by itself;
#  3. the military campaign's first mission from the list: its opening
#     story shows its title card and, two left clicks on, the advisers'
#     conversation by the fireplace; a right click leads to the briefing (28).
source "$(dirname "$0")/common.inc"
xvfb_start 1024x768x24

# run NAME SPEC: one run of the program, its log and capture kept as NAME.
run() {
  rm -f "$VALDREMARK_DATA/screen_capture.bmp" "$VALDREMARK_DATA/valdremark.cfg"
  set +e
  VALDREMARK_AUTOTEST="name=Tester,mode=1,$2" timeout "$(time_left)" "$PROGRAM" 2>"$SCRATCH/stderr"
  local code=$?
  set -e
  check_code "$code"
  grep -q '^autotest: running$' "$SCRATCH/stderr" || fail "no frame ran"
  cp "$SCRATCH/stderr" "$SCRATCH/$1.err"
  if [ -f "$VALDREMARK_DATA/screen_capture.bmp" ]; then
    check_capture 800 600
    cp "$VALDREMARK_DATA/screen_capture.bmp" "$SCRATCH/$1.bmp"
  fi
}
screen_at_report() { sed -n 's/^autotest: current screen //p' "$SCRATCH/$1.err" | tail -n 1; }
# mean NAME X0 Y0 X1 Y1: the mean "R G B" of a box of NAME's capture.
mean() {
  capture_pixels "$SCRATCH/$1.bmp" 800 600 "$2" "$3" "$4" "$5" |
    awk '{ r += $1; g += $2; b += $3; n++ } END { printf "%d %d %d\n", r / n, g / n, b / n }'
}
# bright NAME X0 Y0 X1 Y1: the light pixels of the box (white, or the light
# caption colour of the texts: red and green above 180, blue above 150).
bright() {
  capture_pixels "$SCRATCH/$1.bmp" 800 600 "$2" "$3" "$4" "$5" | awk '$1 > 180 && $2 > 180 && $3 > 150 { n++ } END { print n + 0 }'
}

# lit NAME X0 Y0 X1 Y1: the pixels of the box in the texts' light caption
# colour, at any level of the narration window's edge shading (red and green
# above 100, blue below red).
lit() {
  capture_pixels "$SCRATCH/$1.bmp" 800 600 "$2" "$3" "$4" "$5" | awk '$1 > 100 && $2 > 100 && $3 < $1 { n++ } END { print n + 0 }'
}

# 1. The intro.
run logo1 "intro=1,capture=40,report=40,quit=42"
[ "$(screen_at_report logo1)" = 26 ] || fail "the intro is not on the story screen at frame 40"
read -r r g b < <(mean logo1 100 20 700 60)
[ "$b" -gt $((r + 30)) ] || fail "the first logo (blue) does not show: $r $g $b"
[ "$(bright logo1 250 220 550 290)" -gt 200 ] || fail "the first logo's name does not show"

run logo2 "intro=1,clicks=20/400/300,capture=60,report=60,quit=62"
grep -q '^autotest: click 400,300 on screen 26$' "$SCRATCH/logo2.err" || fail "the click did not reach the intro"
[ "$(screen_at_report logo2)" = 26 ] || fail "a left click ended the intro"
read -r r g b < <(mean logo2 100 20 700 60)
[ "$r" -gt $((b + 30)) ] || fail "the left click did not skip to the second logo (red): $r $g $b"

run skipped "intro=1,rclicks=60/400/300,report=120,quit=122"
grep -q '^autotest: right click 400,300 on screen 26$' "$SCRATCH/skipped.err" || fail "the right click did not reach the intro"
[ "$(screen_at_report skipped)" = 41 ] || fail "the right click did not end the intro: screen $(screen_at_report skipped)"

run whole "intro=1,report=600,quit=602"
[ "$(screen_at_report whole)" = 41 ] || fail "the intro did not hand on by itself: screen $(screen_at_report whole)"

# Nine clicks on the Map Editor's banner (470,200), one a frame from frame
# 40: they come faster than the frames show them, so four skip the intro's
# four pictures and the rest wait behind them. The main menu shows after
# them all: none of them opens the builder menu (44), nor its Castle
# Builder (47), which lies under the same point.
run queued "intro=1,screens=1,clicks=40/470/200;41/470/200;42/470/200;43/470/200;44/470/200;45/470/200;46/470/200;47/470/200;48/470/200,report=90,quit=92"
[ "$(grep -c '^autotest: press 470,200 on screen 26$' "$SCRATCH/queued.err")" -eq 4 ] || fail "the intro did not take four of the clicks"
[ "$(screen_at_report queued)" = 41 ] || fail "clicks made on the intro acted on the menus: screen $(screen_at_report queued)"

# 2. A closing scene.
run closing_desk "story=5/2,capture=240,report=240,quit=242"
grep -q '^autotest: story of mission 5 phase 2$' "$SCRATCH/closing_desk.err" || fail "the closing story was not asked for"
[ "$(screen_at_report closing_desk)" = 26 ] || fail "the closing scene is not on the story screen"
[ "$(lit closing_desk 20 20 560 240)" -gt 100 ] || fail "the narration's text does not show in its window"
read -r r g b < <(mean closing_desk 600 520 800 600)
[ "$r" -gt "$b" ] || fail "the narration desk (wood) does not show: $r $g $b"
# The desk's front under the candle is bare wood: no word of its own (a
# kit's label there would be read as part of the story).
words=$(capture_pixels "$SCRATCH/closing_desk.bmp" 800 600 10 540 400 595 | awk '$1 > 120 { n++ } END { print n + 0 }')
[ "$words" -eq 0 ] || fail "the narration desk's front carries a word ($words light pixels)"

run closing_end "story=5/2,report=800,quit=802"
[ "$(screen_at_report closing_end)" = 27 ] || fail "the closing scene did not hand on to the campaign map: screen $(screen_at_report closing_end)"

# 3. The first mission's opening story, from the list.
run opening_title "clicks=10/150/200;30/150/200;50/400/100;60/690/490,capture=110,report=110,quit=112"
grep -q '^autotest: click 690,490 on screen 38$' "$SCRATCH/opening_title.err" || fail "the list's Start was not clicked"
[ "$(screen_at_report opening_title)" = 26 ] || fail "the list's Start did not lead to the story"
[ "$(bright opening_title 100 170 700 240)" -gt 50 ] || fail "the act's title card does not show"

run opening_talk "clicks=10/150/200;30/150/200;50/400/100;60/690/490;90/400/300;110/400/300;130/400/300,capture=260,report=260,quit=262"
[ "$(grep -c '^autotest: click 400,300 on screen 26$' "$SCRATCH/opening_talk.err")" = 3 ] || fail "the clicks did not reach the story"
[ "$(screen_at_report opening_talk)" = 26 ] || fail "the opening story ended early"
read -r r g b < <(mean opening_talk 640 36 768 164)
[ $((r + g + b)) -gt 60 ] || fail "the top speaker's portrait does not show: $r $g $b"

run opening_end "clicks=10/150/200;30/150/200;50/400/100;60/690/490,rclicks=100/400/300,report=140,quit=142"
grep -q '^autotest: right click 400,300 on screen 26$' "$SCRATCH/opening_end.err" || fail "the right click did not reach the story"
[ "$(screen_at_report opening_end)" = 28 ] || fail "the opening story did not lead to the briefing: screen $(screen_at_report opening_end)"

echo "story_scenes: ok"
