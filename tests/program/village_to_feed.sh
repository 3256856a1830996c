# The first economic mission, "A Village to Feed" (a store of 100 bread
# within 24 months), won under Xvfb by building the bread chain: real clicks
# and keys at a hand's pace (xdrive.py) on the game's 800 x 600 window, no
# instruction of the unattended run but the player's name, nothing bought.
# Positions are those of the 800 x 600 layout; the window's corner on the
# display is found on the first screenshot. On the map's flat land a tile
# (x, y) shows its centre at (382 + 16 (x - y), 8 (x + y) - 2856) of the
# layout.
#  - main menu: Economics (293,157) -> Campaign (215,158) -> the first
#    economic mission's row (400,200), Start (690,490) -> its briefing:
#    Continue (720,515) -> the game view on mission33.map.
#  - the keep (121,515) on tile 192,197 (302,256), the granary (46,515) on
#    205,199 (478,376) beside the keep's stockpile; the industry page
#    (75,580): a second stockpile, its third button, on 201,203 (350,376)
#    (the first one's four piles fill with the start's wood, stone and
#    wheat: the flour needs a pile of its own); the farms page (110,580):
#    two wheat farms, its second button, on 175,194 (78,96) and 184,195
#    (206,176); the food page (218,580): the mill, its second button, on
#    204,195 (526,336), three bakeries, its third button, on 206,205
#    (398,432), 201,210 (238,432) and 197,212 (142,416); the town page
#    (146,580): two houses, its third button, on 185,206 (46,272) and
#    182,202 (62,216); the farms page: an orchard, its third button, on
#    213,196 (654,416). Each placement is checked by the lord's number of
#    buildings and tried again a second later while it is refused (a
#    peasant walking over the spot refuses it). The headless play of the
#    same tiles (tests/people/workers/village_to_feed_test.cpp) wins the
#    mission in about 14 months, some 11,300 ticks.
#  - the keypad's + ten times: the game speed from 40 to 90 ticks a second.
# The run waits (bounded) for the victory screen, checks that the local
# lord won it through the scenario's own trigger (no goal given) with every
# building standing, then clicks on through the next mission's briefing to
# the main menu and quits.
source "$(dirname "$0")/common.inc"
DRIVE="python3 $(dirname "$0")/xdrive.py"
command -v python3 >/dev/null || fail "python3 is not installed"
xvfb_start 1024x768x24
rm -f "$VALDREMARK_DATA/valdremark.cfg"
# The game keeps the machine's pace (clock=real) as a player's does: the
# town is built at the hand's pace in the first game month.
VALDREMARK_AUTOTEST="name=Tester,mode=1,clock=real,screens=1" timeout 840 "$PROGRAM" 2>"$SCRATCH/stderr" &
GAME=$!
wait_for_line "$SCRATCH/stderr" '^autotest: running$' || fail "the game did not run"
$DRIVE wait 1 shot "$SCRATCH/menu.png"

source "$(dirname "$0")/window.inc"
find_window "$SCRATCH/menu.png"
# buildings: the lord's number of buildings as last reported.
buildings() { sed -n 's/^autotest: lord 1 buildings \([0-9]*\) at tick .*/\1/p' "$SCRATCH/stderr" | tail -n 1; }
# place PAGE BUTTON X Y: the build page's button, then the land at (X, Y);
# again a second later while the lord's buildings do not grow (four tries).
place() {
  local before n
  before=$(buildings)
  for n in 1 2 3 4; do
    drive click "$1" 580 wait 0.5 click "$2" 515 wait 0.3 click "$3" "$4" wait 0.6
    [ "$(buildings)" != "$before" ] && return 0
    drive rclick 600 200 wait 1
  done
  shot_and_fail "page $1's button $2 placed nothing at ($3,$4)"
}
shot_and_fail() {
  $DRIVE shot "$SCRATCH/refused.png"
  kill "$GAME" 2>/dev/null
  fail "$1 (a look: refused.png)"
}

drive click 293 157 wait 1 click 215 158 wait 1 click 400 200 wait 0.5 click 690 490 wait 2 click 720 515
wait_for_line "$SCRATCH/stderr" '^autotest: game view map=mission33.map ' ||
  fail "the briefing's Continue did not reach the first economic mission's game view"
grep -q '^autotest: game view map=mission33.map .* wood=150 stone=40 bread=60 gold=1000 ' "$SCRATCH/stderr" ||
  fail "the mission does not start with its goods"
drive wait 1
place 40 121 302 256
place 40 46 478 376
place 75 121 350 376
place 110 83 78 96
place 110 83 206 176
place 218 83 526 336
place 218 121 398 432
place 218 121 238 432
place 218 121 142 416
place 146 121 46 272
place 146 121 62 216
place 110 121 654 416
drive rclick 600 200 wait 0.5 shot "$SCRATCH/town.png"
for n in $(seq 1 10); do drive move 400 250 key KP_Add; done

# The victory screen (screen 29, as the game reports), its word
# "Prosperity" in the upper left of the window (the score box beside it):
# waited for, at
# most eight minutes of the machine's time (a bound on a hung run; at 90
# ticks a second the 11,300 ticks of the headless play take two minutes,
# a machine loaded to several times its cores may run it at half that
# pace).
won=0
for n in $(seq 1 160); do
  drive wait 3 shot "$SCRATCH/poll.png"
  kill -0 "$GAME" 2>/dev/null || break
  if grep -q '^autotest: screen 29 ' "$SCRATCH/stderr" && [ "$(light "$SCRATCH/poll.png" 60 96 190 118)" -gt 150 ]; then
    won=1
    break
  fi
done
[ "$won" = 1 ] || { kill "$GAME" 2>/dev/null; fail "no victory screen (last look: poll.png)"; }
cp "$SCRATCH/poll.png" "$SCRATCH/victory.png"
# Won: the campaign goes on to the next economic mission's briefing (screen
# 28). Its Back (78,512) leads to the mission list (39), whose Back (85,490)
# leads to the economics menu (43), whose Back (79,457) to the main menu
# (41): Quit (79,457) and the question's Yes (326,333).
drive wait 1 click 400 300 wait 2 shot "$SCRATCH/next_briefing.png"
wait_for_line "$SCRATCH/stderr" '^autotest: screen 28 at .* outcome 1$' || fail "no next mission's briefing after the victory"
drive click 78 512 wait 2 click 85 490 wait 2 click 79 457 wait 2 shot "$SCRATCH/menu_again.png" \
  click 79 457 wait 1 click 326 333
set +e
wait "$GAME"
code=$?
set -e
check_run $code
grep -q '^autotest: victory goals given' "$SCRATCH/stderr" && fail "the goals were given, not reached"
# The town: the keep's own buildings and the eleven placed.
built=$(sed -n 's/^autotest: lord 1 buildings \([0-9]*\) at tick .*/\1/p' "$SCRATCH/stderr" | sort -n | tail -n 1)
[ -n "$built" ] && [ "$built" -ge 20 ] || fail "the town was not built (lord 1 had $built buildings)"
grep -q '^autotest: outcome 1 at ' "$SCRATCH/stderr" || fail "the local lord's outcome never became a victory"
ticks=$(sed -n 's/^autotest: outcome 1 at frame [0-9]* tick \([0-9]*\) .*/\1/p' "$SCRATCH/stderr" | head -n 1)
echo "A Village to Feed won by the bread chain at tick $ticks ($(grep '^autotest: outcome 1 at ' "$SCRATCH/stderr" | head -n 1))"
# The bakers must have worked: the start's 60 loaves and its 8 units of
# wheat (64 loaves) are not 100 before the first bakes, months in.
[ "$ticks" -ge 4000 ] || fail "won after $ticks ticks, too soon for the chain to have baked"
echo "village_to_feed: ok"
