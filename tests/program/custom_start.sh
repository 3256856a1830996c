# Starting a custom game under Xvfb as a new user does: the free-build map
# of the data kit started from the custom scenario list reaches the game
# view with the lord's starting goods, popularity and the map's date.
#  1. start_custom_scenario on the free-build map (the list's Start);
#  2. the list (screen 35, free-build tab) opened afresh, its Start button
#     clicked (the only free-build map is chosen when the list is built);
#     the briefing (screen 28) shows next, and its Start enters the game.
source "$(dirname "$0")/common.inc"
xvfb_start 1280x1024x24

run() {
  set +e
  VALDREMARK_AUTOTEST="$1" timeout "$(time_left)" "$PROGRAM" 2>"$SCRATCH/stderr"
  local code=$?
  set -e
  check_run $code
}

# The kit's free-build map: wood 120, stone 60, bread 40, gold 1500,
# popularity 75 (7500 of 10,000), April (month 3) of 1100.
expect='^autotest: game view map=Meadowlands.map mode=2 wood=120 stone=60 bread=40 gold=1500 popularity=7500 date=3/1100$'

run "custom=Meadowlands,tab=0,capture=20,quit=30,min_ticks=5"
grep -q '^autotest: custom start done$' "$SCRATCH/stderr" || fail "the custom map did not start"
grep -q "$expect" "$SCRATCH/stderr" || fail "the game view's start values"
check_capture 800 600

run "screen=35,tab=0,clicks=15/700/493;45/720/515,capture=70,quit=80,min_ticks=5"
grep -q '^autotest: click 700,493 on screen 35$' "$SCRATCH/stderr" || fail "the Start click did not reach the list"
briefing=$(grep -n '^autotest: click 720,515 on screen 28$' "$SCRATCH/stderr" | cut -d: -f1)
[ -n "$briefing" ] || fail "the list's Start did not lead to the briefing"
game=$(grep -n "$expect" "$SCRATCH/stderr" | head -1 | cut -d: -f1)
[ -n "$game" ] || fail "the briefing's Start did not reach the game view"
[ "$game" -gt "$briefing" ] || fail "the game view showed before the briefing's Start"

echo "custom_start: ok"
