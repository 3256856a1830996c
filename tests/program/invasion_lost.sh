# A new user loses the kit's border raid under Xvfb, by real clicks and
# keys at a hand's pace (the 800 x 600 window sits at 112,64 of the
# 1024 x 768 display): Combat (246,221) -> the combat menu; Invasion
# (563,221) -> the invasion list, whose first row is Northmarch; Level
# (280,328) twice -> hard (level 3, the raid at 200 %); Start (800,580) ->
# the briefing; its Start (832,579) -> the game view; the keypad's plus
# raises the game's speed. The player does nothing else: the raid of April 1066 kills the lord, the outcome's countdown
# runs its 240 ticks (while no message waits) and the defeat screen shows;
# a click there leads to the main menu, whose Combat then answers. The
# autotest only names the player and reports each screen, outcome and press
# with its frame and tick, and its progress every thousandth frame; the
# game's clock runs on the frames (no time is read from the machine), and
# each step waits for the report it brings, bounded by the program's frames
# and ticks (a busy machine only stretches them).
source "$(dirname "$0")/common.inc"
command -v python3 >/dev/null || fail "python3 is not installed"
xvfb_start 1024x768x24

VALDREMARK_AUTOTEST="name=Tester,screens=1" timeout "$(time_left)" "$PROGRAM" 2>"$SCRATCH/stderr" &
GAME=$!
watch "$GAME"
trap 'kill "$GAME" 2>/dev/null; kill "$XVFB_PID" 2>/dev/null; wait 2>/dev/null || true' EXIT
# seen PATTERN WHAT [TICK] [COUNT]: the report's line (the COUNTth), waited
# for: a click's answer comes within a few frames of it, so 100,000 frames
# without it fail the step, as does passing TICK.
seen() { wait_for_lines "$SCRATCH/stderr" "$1" "${4:-1}" 100000 "${3:-0}" || fail "$2"; }
tick_of() { sed -n "s/^$1.* tick \([0-9]*\).*/\1/p" "$SCRATCH/stderr" | head -n 1; }
seen '^autotest: screen 41 ' "the main menu did not show"

$DRIVE wait 0.5 click 246 221
seen '^autotest: screen 42 ' "Combat did not open the combat menu"
$DRIVE wait 0.5 click 563 221
seen '^autotest: screen 35 ' "Invasion did not open the list"
$DRIVE wait 0.5 click 280 328 pressed wait 0.3 click 280 328 pressed wait 0.3 shot "$SCRATCH/list.png" click 800 580
seen '^autotest: screen 28 ' "the list's Start did not lead to the briefing"
$DRIVE wait 0.5 shot "$SCRATCH/briefing.png" click 832 579
seen '^autotest: screen 14 ' "the briefing's Start did not lead to the game"
# The game's speed raised to its highest (90 ticks a second), as a player
# may, with the keypad's plus: ten presses of 5 from 40.
$DRIVE move 500 300 key KP_Add key KP_Add key KP_Add key KP_Add key KP_Add key KP_Add key KP_Add key KP_Add \
  key KP_Add key KP_Add
# Lost within the bound checked below, or not at all.
seen '^autotest: outcome 2 ' "the game was not lost by tick 9600" 9600
seen '^autotest: screen 30 ' "the lost game did not reach the defeat screen"
lost=$(tick_of 'autotest: outcome 2')
shown=$(tick_of 'autotest: screen 30')
echo "lost at tick $lost, the defeat screen at tick $shown"
# The raid comes at the first pass of April (tick 2401) and needs months to
# break the lord's archers; the lord falls in the summer or autumn of 1066.
[ "$lost" -gt 2401 ] && [ "$lost" -lt 9600 ] || fail "the game was lost at tick $lost, not in 1066 after the raid"
# The countdown's 240 ticks, and less than one more month for the messages
# that still wait when the lord falls (each shows its minimum time).
[ $((shown - lost)) -ge 240 ] && [ $((shown - lost)) -le 1040 ] ||
  fail "the defeat screen came $((shown - lost)) ticks after the loss"
# The Snake's warning of January, three months before his raid, shows his
# announcement (binks\snake_attack.bik): a video opens before the raid, and
# no video of the run is refused.
video=$(sed -n 's/^autotest: video [01] opened at tick \([0-9]*\)$/\1/p' "$SCRATCH/stderr" | head -n 1)
[ -n "$video" ] && [ "$video" -lt 2401 ] || fail "no announcement played before the raid"
! grep '^video: .* refused' "$SCRATCH/stderr" || fail "a video was refused"
$DRIVE wait 0.5 shot "$SCRATCH/defeat.png" click 500 400
seen '^autotest: screen 41 at' "the defeat screen's click did not lead to the main menu" 0 2
[ "$(grep -c '^autotest: screen 41 ' "$SCRATCH/stderr")" -eq 2 ] || fail "the main menu was not reached again"
# The menu answers: Combat opens the combat menu again.
$DRIVE wait 0.5 shot "$SCRATCH/menu.png" click 246 221
seen '^autotest: press 134,157 on screen 41$' "the menu's press was not seen"
seen '^autotest: screen 42 ' "the main menu did not answer the click on Combat" 0 2
[ "$(grep -c '^autotest: screen 42 ' "$SCRATCH/stderr")" -eq 2 ] || fail "the main menu did not answer the click on Combat"
echo "invasion_lost: ok"
