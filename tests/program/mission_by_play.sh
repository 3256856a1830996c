# The first military mission won by play under Xvfb: real clicks and keys at
# a hand's pace (xdrive.py) on the game's 800 x 600 window, no instruction
# of the unattended run but the player's name. Positions are those of the
# 800 x 600 layout; the window's corner on the display is found on the first
# screenshot.
#  - main menu: Combat (150,200) -> Campaign (150,200) -> the first mission's
#    row (400,100), Start (690,490) -> its opening story, ended by a right
#    click (400,300) -> its briefing: Start (720,515) -> the game view on
#    mission1.map: wood 150, stone 40, bread 60, gold 1000, popularity 80 %.
#  - the keep (121,515) on the land (300,250); at once the granary (46,515)
#    beside the stockpile (480,380), paid with wood still on its way into
#    the stockpile; the town page (146,580): four houses, the page's third
#    button (120,515), at (90,170), (170,130), (250,95) and (90,235); the
#    farms page (110,580): an apple farm, its third button, at (700,430);
#    the industry page (75,580): woodcutters, its second button, at
#    (40,300), (40,380), (520,440), (450,420), (380,440) and (330,410) (the
#    orchard takes the room of one or two of them).
#  - the keypad's + ten times: the game speed from 40 to 90 ticks a second.
# The mission's one goal is a population of 30. The keep's 8 places and the
# houses' 8 each hold 40 (32 when a person walking on the ground of one
# makes it refused); no more than 24 idle peasants wait at the campfire,
# so the town needs six workers or more (the apple farmer and the
# woodcutters). At 80 % popularity and more (a step of 8 a tick or more, a
# peasant at each 2,000 points) one arrives at most every 250 ticks, and the
# bread (60) and the apples feed them: thirty people need 30 x 250 = 7,500
# ticks, less the few that come at once with the keep. The run waits
# (bounded) for the victory screen, then clicks on through the closing
# story and the campaign map to the main menu and quits (Quit, Yes); about
# two minutes. The autotest only reports (screens=1: each screen, press and
# thousandth frame and tick): a click is followed by the next only once
# the program has seen it, and each screen is waited for before its clicks,
# as an eye waits for it; every wait is bounded by the program's frames and
# ticks, which a busy machine only stretches.
source "$(dirname "$0")/common.inc"
command -v python3 >/dev/null || fail "python3 is not installed"
xvfb_start 1024x768x24
rm -f "$VALDREMARK_DATA/valdremark.cfg"
# The game's own clock (no clock=real), the world held from the start: it
# runs only the ticks the run lets it while the town is built (the hand's
# pace then costs it no time, however slow the machine); once the town
# stands it runs as fast as the machine runs it.
held_from_start
VALDREMARK_AUTOTEST="name=Tester,mode=1,screens=1" timeout "$(time_left)" "$PROGRAM" \
  2>"$SCRATCH/stderr" &
GAME=$!
watch "$GAME"
wait_for_line "$SCRATCH/stderr" '^autotest: running$' || fail "the game did not run"
$DRIVE await '^autotest: screen 41 ' wait 1 shot "$SCRATCH/menu.png"

source "$(dirname "$0")/window.inc"
find_window "$SCRATCH/menu.png"

drive click 150 200 await '^autotest: screen 42 ' wait 0.5 click 150 200 await '^autotest: screen 38 ' wait 0.5 \
  click 400 100 pressed wait 0.3 click 690 490 await '^autotest: screen 26 ' wait 1 rclick 400 300 \
  await '^autotest: screen 28 ' wait 1 click 720 515
wait_for_line "$SCRATCH/stderr" '^autotest: game view map=mission1.map mode=0 ' 100000 ||
  fail "the briefing's Start did not reach the first mission's game view"
grep -q '^autotest: game view map=mission1.map mode=0 wood=150 stone=40 bread=60 gold=1000 popularity=8000 ' \
  "$SCRATCH/stderr" || fail "the mission does not start with its goods"
# Each placement runs its four ticks (the command carried out, the goods
# paid) before the next is clicked; a page's buttons are clicked once the
# program reports the page standing still in the panel (its slide over),
# as an eye waits to see them.
drive wait 1 click 121 515 pressed wait 0.3 click 300 250 pressed run 4 await '^autotest: page 49 ' wait 0.5 click 46 515 pressed wait 0.3 \
  click 480 380 pressed run 4 await '^autotest: page 10 ' wait 1 shot "$SCRATCH/castle.png" click 146 580 pressed \
  run 4 await '^autotest: page 30 ' wait 1 \
  click 120 515 pressed wait 0.3 click 90 170 pressed run 4 wait 0.3 click 120 515 pressed wait 0.3 click 170 130 pressed \
  run 4 wait 0.3 click 120 515 pressed wait 0.3 click 250 95 pressed run 4 wait 0.3 click 120 515 pressed wait 0.3 \
  click 90 235 pressed run 4 wait 0.3 click 110 580 pressed await '^autotest: page 40 ' wait 1 click 120 515 pressed wait 0.3 click 700 430 pressed \
  run 4 wait 0.5 click 75 580 pressed await '^autotest: page 20 ' wait 1 \
  click 83 515 pressed wait 0.3 click 40 300 pressed run 4 wait 0.3 click 83 515 pressed wait 0.3 click 40 380 pressed \
  run 4 wait 0.3 click 83 515 pressed wait 0.3 click 520 440 pressed run 4 wait 0.3 click 83 515 pressed wait 0.3 \
  click 450 420 pressed run 4 wait 0.3 click 83 515 pressed wait 0.3 click 380 440 pressed run 4 wait 0.3 \
  click 83 515 pressed wait 0.3 click 330 410 pressed run 4 wait 0.3 rclick 600 200 wait 0.3 shot "$SCRATCH/town.png"
for n in $(seq 1 10); do drive move 400 250 key KP_Add; done
# The months pass as fast as the machine computes them, to the victory
# screen (where the run ends) or the mission's end.
drive until 21600

# The victory screen and its word, by tick 21,600 (thirty arrivals take
# some 7,500).
victory_word 21600
# On through the closing story and the campaign map to the main menu: Quit
# (79,457) and the question's Yes (326,333).
drive wait 1 click 400 300 await '^autotest: screen 26 ' 2 wait 2 rclick 400 300 await '^autotest: screen 27 ' \
  wait 2 click 60 560 await '^autotest: screen 41 ' 2 wait 2 shot "$SCRATCH/menu_again.png" \
  click 79 457 pressed wait 1 click 326 333
set +e
wait "$GAME"
code=$?
set -e
check_run $code
grep -q '^autotest: victory goals given' "$SCRATCH/stderr" && fail "the goals were given, not reached"
ticks=$(sed -n 's/.*ticks=\([0-9]*\).*/\1/p' "$SCRATCH/stderr" | tail -n 1)
frames=$(sed -n 's/^autotest: frames=\([0-9]*\) .*/\1/p' "$SCRATCH/stderr" | tail -n 1)
echo "the first mission won by play in $frames frames, $ticks ticks"
# Thirty people cannot have come in fewer than 30 x 250 ticks less the
# keep's first arrivals (at most ten of them).
[ "$ticks" -ge 5000 ] || fail "won after $ticks ticks, too soon for thirty arrivals"
echo "mission_by_play: ok"
