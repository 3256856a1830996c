# The military campaign's road for a new player under Xvfb, by real clicks
# on the 800 x 600 layout, counted in frames:
#  1. main menu (41): Combat (150,200) -> combat menu (42): Campaign
#     (150,200) -> the military mission list (38): the first row (400,100)
#     is the only one open; the second (400,120) takes no click; Start
#     (690,490) -> the first mission's opening story (26), which a right
#     click ends -> the first mission's briefing (28) with its objectives;
#     its Start (720,515) -> the game view on the mission's map in the
#     military campaign's mode.
#  2. the ways back: the briefing's Back (80,512) -> the main menu; the
#     list's Back (60,490) -> the combat menu, whose own Back (60,450) ->
#     the main menu.
#  3. the briefing opened again from the game: the panel's briefing button
#     (525,520) -> the briefing (28) with the player's progress; its Back
#     asks whether to leave the game, whose No (470,341) stays on the
#     briefing; its Start -> the same game view again (not started anew),
#     where a right click on the map lands.
source "$(dirname "$0")/common.inc"
xvfb_start 1024x768x24

run() {
  rm -f "$VALDREMARK_DATA/screen_capture.bmp" "$VALDREMARK_DATA/valdremark.cfg"
  set +e
  VALDREMARK_AUTOTEST="name=Tester,mode=1,$1" timeout "$(time_left)" "$PROGRAM" 2>"$SCRATCH/stderr"
  local code=$?
  set -e
  check_code "$code"
}
clicked() {
  grep -q "^autotest: click $1 on screen $2\$" "$SCRATCH/stderr" || fail "the click at $1 did not reach screen $2 ($3)"
}

run "clicks=10/150/200;30/150/200;45/400/120;50/400/100;60/690/490;100/720/515,rclicks=80/400/300,capture=55,quit=160,min_ticks=5"
clicked 150,200 41 "the main menu's Combat"
clicked 150,200 42 "the combat menu's Campaign"
clicked 400,120 38 "the locked second row"
clicked 400,100 38 "the first mission's row"
clicked 690,490 38 "the list's Start"
grep -q '^autotest: right click 400,300 on screen 26$' "$SCRATCH/stderr" || fail "the list's Start did not lead to the story"
clicked 720,515 28 "the briefing's Start"
grep -q '^autotest: game view map=mission1.map mode=0 ' "$SCRATCH/stderr" ||
  fail "the first mission's Start did not reach the game view on its map"
cp "$VALDREMARK_DATA/screen_capture.bmp" "$SCRATCH/mission_list.bmp"

run "clicks=10/150/200;30/150/200;50/400/100;60/690/490;100/80/512;120/150/200;140/150/200;160/60/490;180/60/450;200/400/40,rclicks=80/400/300,capture=95,quit=220"
cp "$VALDREMARK_DATA/screen_capture.bmp" "$SCRATCH/briefing.bmp"
clicked 690,490 38 "the list's Start"
clicked 80,512 28 "the briefing's Back"
clicked 150,200 41 "back on the main menu"
clicked 150,200 42 "the combat menu's Campaign"
clicked 60,490 38 "the list's Back"
clicked 60,450 42 "the combat menu's Back"
clicked 400,40 41 "back on the main menu"

run "clicks=10/150/200;30/150/200;50/400/100;60/690/490;100/720/515;140/525/520;190/80/512;210/470/341;230/720/515,rclicks=80/400/300;260/400/200,capture=170,quit=280,min_ticks=5"
cp "$VALDREMARK_DATA/screen_capture.bmp" "$SCRATCH/briefing_from_game.bmp"
clicked 720,515 28 "the briefing's Start"
clicked 525,520 14 "the panel's briefing button"
clicked 80,512 28 "the briefing's Back, opened from the game"
clicked 470,341 28 "the leave question's No, back on the briefing"
grep -q '^autotest: right click 400,200 on screen 14$' "$SCRATCH/stderr" ||
  fail "the briefing's Start did not return to the game view"
views=$(grep '^autotest: game view ' "$SCRATCH/stderr")
[ "$(echo "$views" | wc -l)" -eq 2 ] && [ "$(echo "$views" | sort -u | wc -l)" -eq 1 ] ||
  fail "the game view after the briefing is not the game that was left: $views"
grep -q '^autotest: frames=280 ' "$SCRATCH/stderr" || fail "the run did not go on to its end"

echo "campaign_road: ok"
