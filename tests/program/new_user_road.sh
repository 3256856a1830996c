# A new user's road through the front end under Xvfb, by real clicks and
# keys on the 800 x 600 layout:
#  1. first run (no valdremark.cfg): the greeting asks for a name with a
#     suggested one selected; the name typed replaces it and Enter is
#     pressed -> main menu (41);
#     Economics (293,157) -> economics menu (43); Free Build (532,158) ->
#     the custom scenario list (35) on the free-build tab, opened afresh;
#     the first row (560,284), the data kit's Meadowlands; Start (700,493)
#     -> the map's briefing (28), whose Start (720,515) -- the pointer
#     brought there five frames before -- leads on to the game view with the
#     map's starting goods. The name is kept in
#     valdremark.cfg at exit.
#  2. second run: the greeting knows the name and shows the main menu at
#     once; the same clicks (and the briefing's Start) reach the same game
#     view. Then the game menu (opened as its key does), Restart (398,275)
#     and Yes (327,266): the custom map starts again, straight into the game,
#     with the same start values.
source "$(dirname "$0")/common.inc"
xvfb_start 1024x768x24

run() {
  rm -f "$VALDREMARK_DATA/screen_capture.bmp"
  set +e
  VALDREMARK_AUTOTEST="mode=1,$1" timeout 120 "$PROGRAM" 2>"$SCRATCH/stderr"
  local code=$?
  set -e
  check_run $code
}

# clicked X,Y SCREEN: the click at (X, Y) reached that screen.
clicked() {
  grep -q "^autotest: click $1 on screen $2\$" "$SCRATCH/stderr" || fail "the click at $1 did not reach screen $2"
}

# The kit's free-build map: wood 120, stone 60, bread 40, gold 1500,
# popularity 75 (7500 of 10,000), April (month 3) of 1100.
expect='^autotest: game view map=Meadowlands.map mode=2 wood=120 stone=60 bread=40 gold=1500 popularity=7500 date=3/1100$'

rm -f "$VALDREMARK_DATA/valdremark.cfg"
run "type=10/Tester,moves=85/720/515,clicks=25/293/157;35/532/158;50/560/284;60/700/493;90/720/515,capture=110,quit=120,min_ticks=5"
grep -q '^autotest: typed "Tester" on screen 40$' "$SCRATCH/stderr" || fail "no name prompt on the first run"
clicked 293,157 41
clicked 532,158 43
clicked 560,284 35
clicked 700,493 35
clicked 720,515 28
grep -q "$expect" "$SCRATCH/stderr" || fail "the road did not reach the game view with the map's start values"
check_capture 800 600
# The settings file keeps the typed name, which replaced the suggested one.
grep -q 'Tester' "$VALDREMARK_DATA/valdremark.cfg" || fail "the name was not kept in valdremark.cfg"
grep -q 'LordTester' "$VALDREMARK_DATA/valdremark.cfg" && fail "the typed name was added to the suggested one" || true

run "ticks=1,moves=70/720/515,clicks=10/293/157;20/532/158;35/560/284;45/700/493;75/720/515;110/398/275;120/327/266,act=game_menu,act_frame=100,capture=150,quit=160,min_ticks=5"
clicked 293,157 41
clicked 532,158 43
clicked 700,493 35
clicked 720,515 28
clicked 398,275 14
[ "$(grep -c "$expect" "$SCRATCH/stderr")" -eq 2 ] || fail "the second run's road and its restart did not both reach the game view"

echo "new_user_road: ok"
