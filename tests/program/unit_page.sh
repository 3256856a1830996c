# The unit-command page under Xvfb: six swordsmen of the local lord are
# boxed with a left drag; the panel turns to the unit-command page; a click
# on its "charge" stance button sets the army's stance; a left click on a
# tile up the screen orders them there, and they walk to it.
source "$(dirname "$0")/common.inc"
xvfb_start 1024x768x24

rm -f "$VALDREMARK_DATA/screen_capture.bmp"
set +e
# The stance buttons stand at (19 + 34 n, 474), 30 pixels square: the
# third (n = 2) is clicked at its middle. As a hand would, the pointer
# comes to each place some frames before the button goes down there.
VALDREMARK_AUTOTEST="ticks=1,mode=1,map=fixture_castle,army=170/200,drags=10/320/260/470/370,report=40,moves=55/102/489;85/600/200,clicks=60/102/489;90/600/200,capture=400,quit=910,min_ticks=700" \
  timeout "$(time_left)" "$PROGRAM" 2>"$SCRATCH/stderr"
code=$?
set -e
check_run $code
grep -q '^autotest: army of 6 at 170,200$' "$SCRATCH/stderr" || fail "no army"
grep -q '^autotest: capture written$' "$SCRATCH/stderr" || fail "capture not written"
check_capture 800 600
cp "$VALDREMARK_DATA/screen_capture.bmp" "$SCRATCH/unit_page.bmp"

# After the box (frame 40): all six selected, the unit-command page (61)
# shown, the group standing in its first stance.
first=$(grep '^autotest: army selected' "$SCRATCH/stderr" | head -n 1)
[[ "$first" == "autotest: army selected 6 group 499 of 6 at "* ]] || fail "box selection: $first"
page=$(grep '^autotest: army stance' "$SCRATCH/stderr" | head -n 1)
[[ "$page" == "autotest: army stance "[01]" page 61" ]] || fail "the unit page: $page"
# The stance button was clicked on the game view, then the map.
grep -q '^autotest: click 102,489 on screen 14$' "$SCRATCH/stderr" || fail "no click on the stance button"
grep -q '^autotest: click 600,200 on screen 14$' "$SCRATCH/stderr" || fail "no click on the map"
last_stance=$(grep '^autotest: army stance' "$SCRATCH/stderr" | tail -n 1)
[[ "$last_stance" == "autotest: army stance 2 page 61" ]] || fail "the charge stance: $last_stance"
read -r tx ty <<<"$(sed -n 's/^autotest: click tile \([0-9]*\),\([0-9]*\)$/\1 \2/p' "$SCRATCH/stderr" | tail -n 1)"
[ -n "$tx" ] || fail "no tile clicked"
[ "$ty" -lt 195 ] || fail "the clicked tile $tx,$ty is not away from the row"
last=$(grep '^autotest: army selected' "$SCRATCH/stderr" | tail -n 1)
n=0
for p in ${last#*at }; do
  x=${p%,*} y=${p#*,}
  dx=$((x > tx ? x - tx : tx - x)) dy=$((y > ty ? y - ty : ty - y))
  [ "$dx" -le 4 ] && [ "$dy" -le 4 ] || fail "a swordsman at $x,$y, not at $tx,$ty: $last"
  n=$((n + 1))
done
[ "$n" -eq 6 ] || fail "six swordsmen expected: $last"
echo "unit_page: ok"
