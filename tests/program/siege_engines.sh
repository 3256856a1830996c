# A computer lord's siege with engines under Xvfb, by a new user's clicks
# at a hand's pace on the 800 x 600 layout (as siege_arrival.sh: the name,
# Combat, Siege, the kit's Stonewatch, defended, Start, the briefing's Start). The
# kit's siege force brings eight engineers and the map asks for two
# catapults and a siege tower: once the attack horn has sounded, the siege
# planner sends engineer groups to the tent points of its siege camp, where
# they build the engines, and the catapults throw at the castle's walls.
#
# From frame 1500 the view follows an engine of lord 2 throwing at a wall,
# half way between it and the wall; the capture at frame 2980 shows them. At frame
# 3000 (about 1,900 ticks) the report tells the engines and, with the siege
# planner's debug window opened a frame before, the planner's page.
source "$(dirname "$0")/common.inc"
xvfb_start 1024x768x24

rm -f "$VALDREMARK_DATA/valdremark.cfg" "$VALDREMARK_DATA/screen_capture.bmp"
set +e
VALDREMARK_AUTOTEST="mode=1,ticks=1,type=10/Tester,moves=20/134/158;30/293/157;44/555/304;56/690/517;83/720/515,clicks=25/134/158;35/293/157;48/555/304;60/690/517;88/720/515,engine_view=1500,capture=2980,popup=3,popup_frame=2999,report=3000,quit=3000,min_ticks=1" \
  timeout 280 "$PROGRAM" 2>"$SCRATCH/stderr"
code=$?
set -e
check_run $code
for c in "134,158 on screen 41" "293,157 on screen 42" "555,304 on screen 35" "690,517 on screen 35" \
  "720,515 on screen 28"; do
  grep -q "^autotest: click $c\$" "$SCRATCH/stderr" || fail "the click $c did not land"
done
grep -q '^autotest: game view map=Stonewatch.map mode=2 ' "$SCRATCH/stderr" || fail "the siege map did not start"
grep -q '^autotest: capture written$' "$SCRATCH/stderr" || fail "capture not written"
check_capture 800 600
cp "$VALDREMARK_DATA/screen_capture.bmp" "$SCRATCH/siege_engines.bmp"
ticks=$(sed -n 's/.*ticks=\([0-9]*\).*/\1/p' "$SCRATCH/stderr" | tail -n 1)
[ "$ticks" -ge 1000 ] && [ "$ticks" -le 4000 ] || fail "the run's ticks: $ticks"

# The siege is still on: the game view, the attackers on the map.
grep -q '^autotest: current screen 14$' "$SCRATCH/stderr" || fail "the game view is gone by frame 3000"
line=$(grep '^autotest: engines [0-9]' "$SCRATCH/stderr" | tail -n 1)
read -r n lords x y distance <<<"$(sed -n 's/^autotest: engines \([0-9]*\) of lords \([0-9,-]*\) sites [0-9]* nearest \(-*[0-9]*\),\(-*[0-9]*\) wall distance \(-*[0-9]*\)$/\1 \2 \3 \4 \5/p' <<<"$line")"
[ -n "$n" ] || fail "no engine report"
# Engines built, all of lord 2: at most the three the map asks for.
[ "$n" -ge 1 ] && [ "$n" -le 3 ] || fail "the siege engines of lord 2: $line"
[ "$lords" = 2 ] || fail "the engines are lord 2's: $line"
# An engine stands at a wall, or throws at one: the catapults aimed at a wall
# tile (or beside one) in some of the frames since the view followed them.
aim=$(grep '^autotest: engines aimed at walls' "$SCRATCH/stderr" | tail -n 1)
read -r aimed frames <<<"$(sed -n 's/^autotest: engines aimed at walls in \([0-9]*\) frames of \([0-9]*\)$/\1 \2/p' <<<"$aim")"
[ -n "$aimed" ] || fail "no aim report"
{ [ "$distance" -ge 0 ] && [ "$distance" -le 3 ]; } || [ "$aimed" -ge 10 ] || fail "no engine at a wall nor throwing at one: $line; $aim"

# The planner's page: the castle scan saw the walls (stone wall tiles,
# Hack entries) and the approach made tent points for the siege camp.
grep -q '^autotest: planner ' "$SCRATCH/stderr" || fail "the planner's page was not open"
stone=$(sed -n 's/^autotest: planner Hack:\([0-9]*\)(.*Stone:\([0-9]*\)$/\2/p' "$SCRATCH/stderr")
[ -n "$stone" ] && [ "$stone" -gt 0 ] || fail "the castle scan saw no stone wall"
tents=$(sed -n 's/^autotest: planner Tent points:\([0-9]*\),.*$/\1/p' "$SCRATCH/stderr")
[ -n "$tents" ] && [ "$tents" -ge 3 ] || fail "fewer tent points than engines: $tents"
grep -q '^autotest: planner ai troops: .* E:[0-9]* T:[0-9]*$' "$SCRATCH/stderr" || fail "no troop line on the page"
echo "siege_engines: ok"
