# The free-build launcher's amount slider and the invasion set-up's face,
# as a player sees them at 800 x 600 under Xvfb, by real clicks at a
# hand's pace (positions of the 800 x 600 layout; the window's corner is
# found on the first look). The kit's free-build map (Meadowlands) is
# started as the custom list's Start does, the world held at tick 0 (the
# panels run no tick).
#  - F1 on the game view opens the launcher (196,164, 408 x 144); Events
#    (300,218) the list, which stands from the screen's top; its Bandits row
#    (400,304) the amount panel (196,152, 408 x 168) with the slider at
#    (335,236), 130 x 27, from 1 to 50. Four clicks right of its knob step
#    the amount from 1 to 5, shown beside the bar: the bar and the number
#    change between the looks before and after.
#  - Cancel (315,280) closes the panels; F1 and Invasion (500,218) open the
#    invasion set-up (40,8, 720 x 456): the first lord's face (the Rat) in
#    the black frame at (108,108), 64 x 64; a press on the third lord's
#    button (140,280) shows the Pig's there, and the Snake's (140,240) and
#    the Wolf's (140,320) are two more faces.
source "$(dirname "$0")/common.inc"
command -v python3 >/dev/null || fail "python3 is not installed"
xvfb_start 1024x768x24
rm -f "$VALDREMARK_DATA/valdremark.cfg"
held_from_start
VALDREMARK_AUTOTEST="name=Tester,mode=1,screens=1,custom=Meadowlands,tab=0" timeout "$(time_left)" "$PROGRAM" \
  2>"$SCRATCH/stderr" &
GAME=$!
watch "$GAME"
trap 'kill "$GAME" 2>/dev/null; kill "$XVFB_PID" 2>/dev/null; wait 2>/dev/null || true' EXIT
wait_for_line "$SCRATCH/stderr" '^autotest: game view map=Meadowlands.map mode=2 ' 100000 ||
  fail "the free-build map did not start"
$DRIVE wait 1 shot "$SCRATCH/game.png"
source "$(dirname "$0")/window.inc"
find_window "$SCRATCH/game.png"
seen() { wait_for_line "$SCRATCH/stderr" "$1" 2000 || fail "$2"; }

drive move 400 300 wait 0.5 key F1 wait 1 shot "$SCRATCH/launcher.png" click 300 218 wait 1 shot "$SCRATCH/events.png"
# The events list stands from the screen's top (it is taller than the room
# above the panel): the bandits' row, the sixth, at 290 of the list.
drive click 400 304 wait 1 shot "$SCRATCH/amount_1.png"
for k in 1 2 3 4; do drive click 450 249 wait 0.3; done
drive wait 0.5 shot "$SCRATCH/amount_5.png"
# differ A B X0 Y0 X1 Y1: the pixels of the box of the layout that differ
# between two looks (by more than 40 on a channel).
differ() {
  SHOTS_DIR="$(dirname "$0")" python3 - "$SCRATCH/$1" "$SCRATCH/$2" $(($3 + OX)) $(($4 + OY)) $(($5 + OX)) $(($6 + OY)) <<'EOF'
import os, sys
sys.path.insert(0, os.environ["SHOTS_DIR"])
from shots import pixels
box = list(map(int, sys.argv[3:7]))
a, b = pixels(sys.argv[1], *box), pixels(sys.argv[2], *box)
print(sum(1 for p, q in zip(a, b) if max(abs(x - y) for x, y in zip(p, q)) > 40))
EOF
}
# The slider's bar (335..465) and its value beside it changed between the
# two looks.
changed=$(differ amount_1.png amount_5.png 335 236 520 263)
echo "slider box: $changed pixels changed after four clicks"
[ "$changed" -gt 20 ] || fail "the amount slider did not move (amount_1.png, amount_5.png)"
drive click 315 280 wait 1 shot "$SCRATCH/closed.png"
drive key F1 wait 1 click 500 218 wait 1 shot "$SCRATCH/invasion_rat.png" click 140 280 wait 1 shot "$SCRATCH/invasion_pig.png"
face=$(differ invasion_rat.png invasion_pig.png 108 108 172 172)
echo "the face's box: $face pixels changed from the Rat to the Pig"
[ "$face" -gt 1000 ] || fail "the chosen lord's face did not show (invasion_rat.png, invasion_pig.png)"
# The other two: the Snake (140,240) and the Wolf (140,320).
drive click 140 240 wait 1 shot "$SCRATCH/invasion_snake.png" click 140 320 wait 1 shot "$SCRATCH/invasion_wolf.png"
[ "$(differ invasion_snake.png invasion_wolf.png 108 108 172 172)" -gt 1000 ] ||
  fail "the Snake's and the Wolf's faces are alike (invasion_snake.png, invasion_wolf.png)"
kill "$GAME" 2>/dev/null || true
echo "launcher_panels: ok"

