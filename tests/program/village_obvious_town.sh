# The first economic mission, "A Village to Feed" (a store of 100 bread
# within 24 months), built the way a newcomer builds it first and won under
# Xvfb by following what the game shows and says: real clicks at a hand's
# pace (xdrive.py) on the game's 800 x 600 window, nothing bought. The
# town: the keep with its own stockpile, a granary, three wheat farms, a
# mill, two bakeries and a house, the bread kept back from the people. The
# goods the village starts with (wood, stone, wheat) fill the four piles of
# the keep's stockpile, and the mill's flour needs a pile of its own: the
# second stockpile is placed only once the game has said so (the bailiff's
# message a month in, as the program reports it: words=1), and the mill's
# page is looked at on the way (its status line, as the program reports
# what the page shows).
# Positions are those of the 800 x 600 layout; the window's corner on the
# display is found on the first screenshot. On the map's flat land a tile
# (x, y) shows its centre at (382 + 16 (x - y), 8 (x + y) - 2856) of the
# layout.
#  - main menu: Economics (293,157) -> Campaign (215,158) -> the first
#    economic mission's row (400,200), Start (690,490) -> its briefing:
#    Continue (720,515) -> the game view on mission33.map.
#  - the keep (121,515) on tile 192,197 (302,256), the granary (46,515) on
#    205,199 (478,376) beside the keep's stockpile; the farms page
#    (110,580): three wheat farms, its second button, on 175,194 (78,96),
#    184,195 (206,176) and 213,196 (654,416); the food page (218,580): the
#    mill, its second button, on 204,195 (526,336), two bakeries, its third
#    button, on 206,205 (398,432) and 201,210 (238,432); the town page
#    (146,580): a house, its third button, on 185,206 (46,272). Each
#    placement is checked by the lord's number of buildings and tried again
#    a second later while it is refused (a peasant walking over the spot
#    refuses it).
#  - the granary (478,376) opens its page; its food report button
#    (486,575) the food report, whose bread switch (349,527) keeps the
#    bread in store (as the program reports the switches: words=1).
#  - the bailiff's message seen: the mill's tower (524,270) opens its page (the
#    status line of its millers), and the industry page (75,580), a
#    stockpile, its third button, on 201,203 (350,376) beside the first.
#  - the keypad's + ten times: the game speed from 40 to 90 ticks a second.
# The run waits (bounded) for the victory screen, checks that the local
# lord won it through the scenario's own trigger (no goal given) with the
# bakers' bread, then clicks on through the next mission's briefing to the
# main menu and quits. The headless play of the same town
# (tests/people/workers/village_to_feed_test.cpp) wins in some 9,500 ticks.
source "$(dirname "$0")/common.inc"
command -v python3 >/dev/null || fail "python3 is not installed"
xvfb_start 1024x768x24
rm -f "$VALDREMARK_DATA/valdremark.cfg"
# The game's own clock, the world held from the start: it runs only the
# ticks the run lets it while the town is built (the hand's pace costs it no
# time, however slow the machine), and as fast as the machine runs it while
# the run waits for what the game says.
held_from_start
VALDREMARK_AUTOTEST="name=Tester,mode=1,screens=1,words=1" timeout "$(time_left)" "$PROGRAM" 2>"$SCRATCH/stderr" &
GAME=$!
watch "$GAME"
wait_for_line "$SCRATCH/stderr" '^autotest: running$' || fail "the game did not run"
$DRIVE wait 1 shot "$SCRATCH/menu.png"

source "$(dirname "$0")/window.inc"
find_window "$SCRATCH/menu.png"
# buildings: the lord's number of buildings as last reported.
buildings() { sed -n 's/^autotest: lord 1 buildings \([0-9]*\) at tick .*/\1/p' "$SCRATCH/stderr" | tail -n 1; }
shot_and_fail() {
  $DRIVE shot "$SCRATCH/refused.png"
  kill "$GAME" 2>/dev/null
  fail "$1 (a look: refused.png)"
}
# place PAGE ID BUTTON X Y: the building at BUTTON of build page ID (its
# button PAGE) on the pointer (window.inc's build_button), then the land at
# (X, Y), and the four ticks that carry out the command; again after 40
# more ticks while the lord's buildings do not grow (four tries: a peasant
# walking over the spot refuses it).
place() {
  local before n
  before=$(buildings)
  for n in 1 2 3 4; do
    build_button "$1" "$2" "$3"
    drive click "$4" "$5" pressed run 4 wait 0.3
    if [ "$(buildings)" != "$before" ]; then
      look_at_message
      return 0
    fi
    drive rclick 600 200 run 40
  done
  shot_and_fail "page $2's button $3 placed nothing at ($4,$5)"
}
# look_at_message: the first time the speaker box shows a message, a look at
# it (bailiff.png).
look_at_message() {
  if [ ! -f "$SCRATCH/bailiff.png" ] && grep -q '^autotest: message ' "$SCRATCH/stderr"; then
    $DRIVE shot "$SCRATCH/bailiff.png"
  fi
}

drive click 293 157 wait 1 click 215 158 wait 1 click 400 200 wait 0.5 click 690 490 wait 2 click 720 515
wait_for_line "$SCRATCH/stderr" '^autotest: game view map=mission33.map ' ||
  fail "the briefing's Continue did not reach the first economic mission's game view"
grep -q '^autotest: game view map=mission33.map .* wood=150 stone=40 bread=60 gold=1000 ' "$SCRATCH/stderr" ||
  fail "the mission does not start with its goods"
drive wait 1
place 40 13 121 302 256
place 40 49 46 478 376
place 110 40 83 78 96
place 110 40 83 206 176
place 110 40 83 654 416
place 218 25 83 526 336
place 218 25 121 398 432
place 218 25 121 238 432
place 146 30 121 46 272
town=$(buildings)
# The bread kept in store: the granary's page, its food report, the bread
# switch.
drive rclick 600 200 wait 0.5 click 478 376 wait 1 click 486 575 wait 1 click 349 527 pressed run 4 wait 0.5 \
  shot "$SCRATCH/food_report.png"
wait_for_line "$SCRATCH/stderr" '^autotest: food kept back bread 1 ' 2000 ||
  shot_and_fail "the food report's bread switch kept nothing back"
# What the game says: the bailiff's message a month in, which names the
# stockpile the flour needs. The world runs 50 ticks at a time until he
# has said it (so the run's next click falls on a tick of the game's own
# making, whatever the machine's pace), up to tick 3,000.
until grep -q '^autotest: message .*another stockpile' "$SCRATCH/stderr"; do
  [ "$(sed -n 's/^autotest: held at tick \([0-9]*\)$/\1/p' "$SCRATCH/stderr" | tail -n 1)" -lt 3000 ] ||
    shot_and_fail "the game never said that the flour needs another stockpile"
  drive run 50
done
# The mill's page on the way: what its millers do.
# The tower stands behind the granary: its upper part, a little lower
# again while a click opens another page.
for at in "524 270" "526 290" "528 250"; do
  drive rclick 600 200 wait 0.5 click $at pressed run 2 wait 1
  wait_for_line "$SCRATCH/stderr" '^autotest: status of type 34: ' 300 && break
done
grep -q '^autotest: status of type 34: ' "$SCRATCH/stderr" || shot_and_fail "the mill's page did not open"
drive wait 1 shot "$SCRATCH/mill_page.png" rclick 600 200 wait 0.5 shot "$SCRATCH/town.png"
told=$(sed -n 's/^autotest: message .*another stockpile.* at tick \([0-9]*\) date [0-9]*\/[0-9]*$/\1/p' "$SCRATCH/stderr" | head -n 1)
told_on=$(sed -n 's/^autotest: message .*another stockpile.* at tick [0-9]* date \([0-9]*\/[0-9]*\)$/\1/p' "$SCRATCH/stderr" | head -n 1)
place 75 20 121 350 376
for n in $(seq 1 10); do drive move 400 250 key KP_Add; done
# The months pass as fast as the machine computes them, to the victory
# screen (where the run ends) or the mission's end.
drive wait 1 shot "$SCRATCH/second_stockpile.png" until 19200

# The victory screen and its word "Prosperity" in the upper left, within
# the mission's 24 months (tick 19,200).
victory_word 19200 60 96 190 118 150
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
grep -q '^autotest: outcome 1 at ' "$SCRATCH/stderr" || fail "the local lord's outcome never became a victory"
ticks=$(sed -n 's/^autotest: outcome 1 at frame [0-9]* tick \([0-9]*\) .*/\1/p' "$SCRATCH/stderr" | head -n 1)
# The second stockpile came after the bailiff's word: the lord's buildings
# grew past the town only at a later tick.
grown=$(awk -v town="$town" '/^autotest: lord 1 buildings / && $5 > town { print $8; exit }' "$SCRATCH/stderr")
[ -n "$told" ] && [ -n "$grown" ] && [ "$grown" -ge "$told" ] ||
  fail "the second stockpile (tick ${grown:-none}) came before the game asked for it (tick ${told:-none})"
# The bailiff speaks a month in: on the mission's second month (it starts
# in month 2 of 1066: the date reads 3/1066), after the 800 ticks of its
# first. The calendar stands still while a warning is shown (the player's
# own pace), so the tick alone cannot tell the month.
[ "$told_on" = 3/1066 ] && [ "$told" -ge 800 ] || fail "the bailiff spoke at tick $told on $told_on, not a month in"
echo "A Village to Feed won by the town built first at tick $ticks; told of the flour's pile at tick $told," \
  "the second stockpile at tick $grown"
grep '^autotest: status ' "$SCRATCH/stderr" | head -n 3
# The bakers must have worked: the start's 60 loaves and its 8 units of
# wheat (64 loaves) are not 100 before the first bakes, months in.
[ "$ticks" -ge 4000 ] || fail "won after $ticks ticks, too soon for the chain to have baked"
[ "$ticks" -le 19200 ] || fail "won after $ticks ticks, past the mission's 24 months"
echo "village_obvious_town: ok"
