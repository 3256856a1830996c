# A new user defends the kit's Stonewatch under Xvfb and wins, by real
# clicks at a hand's pace on a 1280 x 1024 screen (the game in its 1280 x
# 1024 mode, the menus' 800 x 600 layout at 240,192, the game view's
# anchored to the bottom): Combat (374,349) -> the combat menu; Siege
# (533,349) -> the siege list; the row of Stonewatch (the list reports its
# rows), shown on the player's own side, defending (what the list's first
# map, Ravenhold, attacked with a bought army, set up stays with it); Start
# (930,709) -> the briefing; its Start (960,707) -> the game
# view on the castle, at the list's level (normal). The besiegers march on
# the great gate in the west; the castle's relief of fourteen knights stands
# outside the east wall. A drag box over the knights (1140,455 to 1278,585)
# selects them and a click on the ground before the gate (111,50) sends
# them there; the keypad's plus raises the game's speed. They fall on the
# besiegers, the siege breaks and the victory screen shows. The autotest
# only names the player and reports each screen, outcome, press (with the
# tile under it), thousandth frame and thousandth tick; the game's clock
# runs on the frames, and each step waits for the report it brings, bounded
# by the program's frames and ticks (a busy machine only stretches them).
source "$(dirname "$0")/common.inc"
command -v python3 >/dev/null || fail "python3 is not installed"
xvfb_start 1280x1024x24

VALDREMARK_AUTOTEST="name=Tester,screens=1,mode=3" timeout "$(time_left)" "$PROGRAM" 2>"$SCRATCH/stderr" &
GAME=$!
watch "$GAME"
trap 'kill "$GAME" 2>/dev/null; kill "$XVFB_PID" 2>/dev/null; wait 2>/dev/null || true' EXIT
# seen PATTERN WHAT [TICK]: the report's line, waited for: a click's answer
# comes within a few frames of it, so 100,000 frames without it fail the
# step, as does passing TICK.
seen() { wait_for_line "$SCRATCH/stderr" "$1" 100000 "${3:-0}" || fail "$2"; }
seen '^autotest: screen 41 ' "the main menu did not show"

$DRIVE wait 0.5 click 374 349
seen '^autotest: screen 42 ' "Combat did not open the combat menu"
$DRIVE wait 0.5 click 533 349
seen '^autotest: list row [0-9]* Stonewatch$' "the siege list does not show Stonewatch"
row=$(sed -n 's/^autotest: list row \([0-9]*\) Stonewatch$/\1/p' "$SCRATCH/stderr" | head -n 1)
$DRIVE wait 0.3 click 800 $((476 + 20 * row)) pressed wait 0.3 click 930 709
seen '^autotest: screen 28 ' "the list's Start did not lead to the briefing"
$DRIVE wait 0.5 click 960 707
seen '^autotest: screen 14 ' "the briefing's Start did not lead to the game"
# The game paused (P) while the orders are given, then on again.
$DRIVE key p drag 1140 455 1278 585 pressed click 111 50 pressed shot "$SCRATCH/relief.png" move 640 400 key p \
  key KP_Add key KP_Add \
  key KP_Add key KP_Add key KP_Add key KP_Add key KP_Add key KP_Add key KP_Add key KP_Add
# The drag began by the knights, east of the castle's east wall (x 223);
# the order fell before the great gate, west of the west wall (x 182).
read -r kx ky <<<"$(sed -n 's/^autotest: press .* on screen 14 tile \([0-9]*\),\([0-9]*\) tick .*/\1 \2/p' "$SCRATCH/stderr" | sed -n 1p)"
read -r gx gy <<<"$(sed -n 's/^autotest: press .* on screen 14 tile \([0-9]*\),\([0-9]*\) tick .*/\1 \2/p' "$SCRATCH/stderr" | sed -n 2p)"
[ -n "$kx" ] && [ "$kx" -gt 223 ] || fail "the drag did not begin by the knights (tile $kx,$ky)"
[ -n "$gx" ] && [ "$gx" -lt 182 ] && [ "$gy" -ge 195 ] && [ "$gy" -le 211 ] ||
  fail "the order did not fall before the gate (tile $gx,$gy)"
seen '^autotest: tick 1[0-9][0-9][0-9] on screen 14' "the world did not move"
seen '^autotest: outcome [12] ' "the siege came to no end"
grep -q '^autotest: outcome 1 ' "$SCRATCH/stderr" || fail "the siege was lost: $(grep '^autotest: outcome' "$SCRATCH/stderr")"
seen '^autotest: screen 29 ' "the won siege did not reach the victory screen"
$DRIVE wait 0.5 shot "$SCRATCH/victory.png"
grep '^autotest: \(outcome\|screen 29\)' "$SCRATCH/stderr"
echo "siege_defended: ok"
