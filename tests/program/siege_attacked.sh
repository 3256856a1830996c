# A new user plays the attacker of the kit's Ravenhold from the siege list
# under Xvfb and takes the castle, by real clicks at a hand's pace on a
# 1280 x 1024 screen (the game in its 1280 x 1024 mode, the menus' 800 x 600
# layout at 240,192): Combat (374,349) -> Siege (533,349) -> the row of
# Ravenhold (the list reports its rows), a map attacked with a bought army:
# the swordsmen's cell (480,556) opens its slider, whose knob dragged 48
# pixels (about 3 a man) buys 17 swordsmen; the archers' cell (330,556),
# its knob dragged 21 pixels, 9 archers; a click beside (1100,250) closes each
# slider. Start (930,709) -> the briefing; its Start (960,707) -> the game
# view on the army before the castle's great gate, paused at once (P). A
# drag box over the army (110,35 to 385,200) chooses it and a click on the
# gatehouse (909,460) sets it on the gate; P again and the keypad's plus
# raise the speed. Once the gate is down (the castle's lord has a building
# fewer), Charge (342,892) and a click in the courtyard (1037,524) send the
# army in, aggressive: it kills the castle's lord and the victory screen
# shows, before the deadline of December. The autotest reports each screen,
# outcome, press, change of the lords' buildings and thousandth tick; the
# game's clock runs on the frames, and each step waits for the report it
# brings, bounded by the program's frames and ticks (a busy machine only
# stretches them).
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
seen '^autotest: list row [0-9]* Ravenhold$' "the siege list does not show Ravenhold"
row=$(sed -n 's/^autotest: list row \([0-9]*\) Ravenhold$/\1/p' "$SCRATCH/stderr" | head -n 1)
$DRIVE wait 0.3 click 800 $((476 + 20 * row)) pressed wait 0.5 \
  click 480 556 pressed wait 0.3 drag 402 577 450 577 pressed wait 0.3 click 1100 250 wait 0.3 \
  click 330 556 pressed wait 0.3 drag 250 577 271 577 pressed wait 0.3 click 1100 250 wait 0.3 \
  shot "$SCRATCH/army.png" click 930 709
seen '^autotest: screen 28 ' "the list's Start did not lead to the briefing"
# P once the game view shows (before, it would land on the briefing).
$DRIVE wait 0.5 shot "$SCRATCH/briefing.png" click 960 707 await '^autotest: screen 14 ' key p
seen '^autotest: screen 14 ' "the briefing's Start did not lead to the game"
grep -q '^autotest: game view map=Ravenhold.map mode=2 ' "$SCRATCH/stderr" || fail "Ravenhold did not start"
$DRIVE wait 0.3 drag 110 35 385 200 pressed click 909 460 pressed shot "$SCRATCH/orders.png" move 640 400 key p \
  key KP_Add key KP_Add key KP_Add key KP_Add key KP_Add key KP_Add key KP_Add key KP_Add key KP_Add key KP_Add
read -r gx gy <<<"$(sed -n 's/^autotest: press .* on screen 14 tile \([0-9]*\),\([0-9]*\) tick .*/\1 \2/p' "$SCRATCH/stderr" | sed -n 2p)"
[ -n "$gx" ] && [ "$gx" -ge 179 ] && [ "$gx" -le 185 ] && [ "$gy" -ge 200 ] && [ "$gy" -le 206 ] ||
  fail "the click did not fall on the gatehouse (tile $gx,$gy)"
# The castle's lord (1) stands with his keep, its yard, campfire, gate and
# towers; the gate's fall takes one building away.
first=$(sed -n 's/^autotest: lord 1 buildings \([0-9]*\) at tick .*/\1/p' "$SCRATCH/stderr" | head -n 1)
[ -n "$first" ] || fail "the castle's buildings were not counted"
seen "^autotest: lord 1 buildings $((first - 1)) at tick" "the gate did not fall"
$DRIVE click 342 892 pressed wait 0.2 click 1037 524 pressed move 640 400 shot "$SCRATCH/charge.png"
# Ended within the deadline checked below, or not at all.
seen '^autotest: outcome [12] ' "the siege came to no end by tick 8801" 8801
grep '^autotest: outcome' "$SCRATCH/stderr"
grep -q '^autotest: outcome 1 ' "$SCRATCH/stderr" || fail "the castle was not taken"
won=$(sed -n 's/^autotest: outcome 1 .* tick \([0-9]*\) .*/\1/p' "$SCRATCH/stderr")
[ "$won" -lt 8801 ] || fail "won at tick $won, past the deadline's pass of December (tick 8801)"
seen '^autotest: screen 29 ' "the won siege did not reach the victory screen"
$DRIVE wait 0.5 shot "$SCRATCH/victory.png"
echo "siege_attacked: ok"
