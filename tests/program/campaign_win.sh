# A new player wins the first military mission under Xvfb and finds the
# second one open, by real clicks on the 800 x 600 layout counted in frames
# (the pointer comes to each place five frames before the button goes down):
#   main menu (41): Combat (150,200) -> combat menu (42): Campaign (150,200)
#   -> the military mission list (38): the first row (400,100), Start
#   (690,490) -> the first mission's opening story (26), which a right click
#   ends -> its briefing (28): Start (720,515) -> the game view (14) on the
#   first mission's map. The keep's button (121,515) and a click on the land
#   (300,250) set down the keep with its campfire.
# The mission is won by its own victory trigger, whose one goal is a
# population of 30: in frame 140 the run brings the people the lord lacks to
# its campfire (win=140), the trigger's next pass finds the goal met, the
# victory's message counts down and the victory screen (29) shows the score.
#   1. 160 frames after the people came the game still runs; in frame 590 the
#      victory screen shows (captured as victory.bmp).
#   2. A click on the victory screen (400,300) -> the first mission's closing
#      story (26), ended by a right click -> the campaign map (27): its Back
#      (60,560) -> the main menu: Combat, Campaign -> the military list, which
#      now offers the second mission (captured as mission_list.bmp): its row
#      (400,120) takes the click, Start -> the second mission's opening story,
#      a right click -> the second mission's briefing.
source "$(dirname "$0")/common.inc"
xvfb_start 1024x768x24

# The road into the first mission and its keep, as moves and clicks.
road_moves="5/150/200;25/150/200;45/400/100;55/690/490;95/720/515;110/121/515;120/300/250"
road_clicks="10/150/200;30/150/200;50/400/100;60/690/490;100/720/515;115/121/515;125/300/250"

# run NAME INSTRUCTIONS: one run from the first start (no settings file);
# its capture is kept as NAME.bmp, its messages as NAME.err.
run() {
  local name=$1 spec=$2
  rm -f "$VALDREMARK_DATA/screen_capture.bmp" "$VALDREMARK_DATA/valdremark.cfg"
  set +e
  VALDREMARK_AUTOTEST="name=Tester,mode=1,win=140,$spec" timeout "$(time_left)" "$PROGRAM" 2>"$SCRATCH/stderr"
  local code=$?
  set -e
  check_run $code
  check_capture 800 600
  cp "$VALDREMARK_DATA/screen_capture.bmp" "$SCRATCH/$name.bmp"
  cp "$SCRATCH/stderr" "$SCRATCH/$name.err"
}
clicked() {
  grep -q "^autotest: click $1 on screen $2\$" "$SCRATCH/stderr" || fail "the click at $1 did not reach screen $2 ($3)"
}
screen_at_report() { sed -n 's/^autotest: current screen //p' "$SCRATCH/stderr" | tail -n 1; }
# light NAME X0 Y0 X1 Y1: the light (text-coloured) pixels of a rectangle of
# the capture NAME.bmp.
light() {
  capture_pixels "$SCRATCH/$1.bmp" 800 600 "$2" "$3" "$4" "$5" |
    awk '$1 > 180 && $2 > 180 && $3 > 150 {c++} END {print c + 0}'
}

# 1. Into the first mission; the people come, and the victory follows the
# trigger's pass and the message's countdown, not at once.
run victory "moves=$road_moves,clicks=$road_clicks,rclicks=80/400/300,report=300,capture=590,quit=600,min_ticks=5"
clicked 150,200 41 "the main menu's Combat"
clicked 150,200 42 "the combat menu's Campaign"
clicked 400,100 38 "the first mission's row"
clicked 690,490 38 "the list's Start"
grep -q '^autotest: right click 400,300 on screen 26$' "$SCRATCH/stderr" || fail "the list's Start did not lead to the story"
clicked 720,515 28 "the briefing's Start"
grep -q '^autotest: game view map=mission1.map mode=0 ' "$SCRATCH/stderr" ||
  fail "the briefing's Start did not reach the game view on the first mission's map"
clicked 300,250 14 "the keep set down on the land"
grep -q '^autotest: victory goals given: 30 people, 0 gold$' "$SCRATCH/stderr" ||
  fail "the lord's campfire did not take the 30 people the victory asks for"
[ "$(screen_at_report)" = 14 ] || fail "160 frames after the people came the screen is $(screen_at_report), not the game"
# The victory screen's word in the middle and its score box at the top.
[ "$(light victory 270 230 530 290)" -gt 1000 ] || fail "no victory word in the capture of frame 590"
[ "$(light victory 240 35 560 175)" -gt 500 ] || fail "no score box in the capture of frame 590"

# 2. The victory screen's click leads on through the closing story and the
# campaign map; back at the list the second mission is open.
moves="$road_moves;595/400/300;675/60/560;695/150/200;715/150/200;745/400/120;760/690/490"
clicks="$road_clicks;600/400/300;680/60/560;700/150/200;720/150/200;750/400/120;765/690/490"
run mission_list "moves=$moves,clicks=$clicks,rclicks=80/400/300;630/400/300;790/400/300,capture=740,report=820,quit=830,min_ticks=5"
clicked 400,300 29 "the victory screen"
grep -q '^autotest: right click 400,300 on screen 26$' "$SCRATCH/stderr" || fail "no closing story after the victory"
clicked 60,560 27 "the campaign map's Back"
clicked 150,200 41 "the main menu's Combat"
clicked 150,200 42 "the combat menu's Campaign"
clicked 400,120 38 "the second mission's row, now open"
clicked 690,490 38 "the list's Start"
[ "$(grep -c '^autotest: right click 400,300 on screen 26$' "$SCRATCH/stderr")" -eq 3 ] ||
  fail "the opening, closing and second opening stories did not all show"
grep -q '^autotest: briefing of mission 2 mode 0$' "$SCRATCH/stderr" || fail "the second mission's briefing did not open"
[ "$(screen_at_report)" = 28 ] || fail "at the end the screen is $(screen_at_report), not the briefing"
# The list's second row shows its number and name; below it the rows are
# still locked and empty.
[ "$(light mission_list 232 112 568 128)" -gt 100 ] || fail "the second row shows no mission"
[ "$(light mission_list 232 132 568 148)" -eq 0 ] || fail "the third row shows a mission"

echo "campaign_win: ok"
