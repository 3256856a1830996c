# A player's army under Xvfb: six swordsmen of the local lord stand in the
# open on the fixture castle's map; a left drag boxes them in (all six are
# selected and become the lord's army), a click on a tile up the screen
# orders them there, and they walk to it.
source "$(dirname "$0")/common.inc"
xvfb_start 1024x768x24

rm -f "$VALDREMARK_DATA/screen_capture.bmp"
set +e
VALDREMARK_AUTOTEST="ticks=1,mode=1,map=fixture_castle,army=170/200,drags=10/320/260/470/370,report=16,clicks=20/600/200,capture=900,quit=910,min_ticks=700" \
  timeout "$(time_left)" "$PROGRAM" 2>"$SCRATCH/stderr"
code=$?
set -e
check_run $code
grep -q '^autotest: army of 6 at 170,200$' "$SCRATCH/stderr" || fail "no army"
grep -q '^autotest: capture written$' "$SCRATCH/stderr" || fail "capture not written"
check_capture 800 600
cp "$VALDREMARK_DATA/screen_capture.bmp" "$SCRATCH/army_orders.bmp"

# After the box: all six selected, one group of six (single player: slot 499).
first=$(grep '^autotest: army selected' "$SCRATCH/stderr" | head -n 1)
[[ "$first" == "autotest: army selected 6 group 499 of 6 at "* ]] || fail "box selection: $first"
# The clicked tile, and where each stands at the end: within 4 tiles of it,
# and every one has left his place in the row (y 201).
grep -q '^autotest: click 600,200 on screen 14$' "$SCRATCH/stderr" || fail "no click on the game view"
read -r tx ty <<<"$(sed -n 's/^autotest: click tile \([0-9]*\),\([0-9]*\)$/\1 \2/p' "$SCRATCH/stderr")"
[ -n "$tx" ] || fail "no click on the game view"
[ "$ty" -lt 195 ] || fail "the clicked tile $tx,$ty is not away from the row"
last=$(grep '^autotest: army selected' "$SCRATCH/stderr" | tail -n 1)
n=0
for p in ${last#*at }; do
  x=${p%,*} y=${p#*,}
  dx=$((x > tx ? x - tx : tx - x)) dy=$((y > ty ? y - ty : ty - y))
  [ "$dx" -le 4 ] && [ "$dy" -le 4 ] || fail "a swordsman at $x,$y, not at $tx,$ty: $last"
  [ "$y" -ne 201 ] || fail "a swordsman stayed in the row: $last"
  n=$((n + 1))
done
[ "$n" -eq 6 ] || fail "six swordsmen expected: $last"
echo "army_orders: ok"
