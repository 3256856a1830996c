# The person debug window under Xvfb at 800 x 600 on the fixture castle,
# opened at frame 3 with nobody watched: its first row is the title alone
# in white, the rows below carry white labels each followed by its number
# in the value colour. Then the siege planner's debug window the same way.
source "$(dirname "$0")/common.inc"
xvfb_start 1280x1024x24

# The capture's pixels of a rectangle of the screen as "R G B" lines.
region() {
  local file=$1 x0=$2 y0=$3 x1=$4 y1=$5
  capture_pixels "$file" 800 600 "$x0" "$y0" "$x1" "$y1" >"$SCRATCH/region"
}
# count PATTERN X0 Y0 X1 Y1: pixels of the colour in the rectangle.
count() {
  local pattern=$1
  shift
  region "$SCRATCH/debug.bmp" "$@"
  grep -Ec "$pattern" "$SCRATCH/region" || true
}

rm -f "$VALDREMARK_DATA/screen_capture.bmp"
set +e
VALDREMARK_AUTOTEST="ticks=1,mode=1,map=fixture_castle,counters=1,popup=2,capture=60,quit=80,min_ticks=10" \
  timeout "$(time_left)" "$PROGRAM" 2>"$SCRATCH/stderr"
code=$?
set -e
check_run $code
grep -q 'popup 2$' "$SCRATCH/stderr" || fail "the person debug window did not open"
grep -q '^autotest: capture written$' "$SCRATCH/stderr" || fail "capture not written"
check_capture 800 600
cp "$VALDREMARK_DATA/screen_capture.bmp" "$SCRATCH/debug.bmp"

# The window's content starts under its 12-row title bar at (267, 15);
# rows are 14 pixels apart. Labels are white, numbers orange (colour value 0x80ff: red 0xff, green 0x80).
WHITE='^248 (248|252) 248$'
VALUE='^248 128 0$'
[ "$(count "$WHITE" 267 15 667 29)" -gt 20 ] || fail "no title in the first row"
[ "$(count "$VALUE" 267 15 667 27)" -eq 0 ] || fail "a number in the title row"
for row in 1 2 3 6; do
  y=$((15 + 14 * row))
  [ "$(count "$WHITE" 267 $y 667 $((y + 14)))" -gt 20 ] || fail "no label in row $row"
  [ "$(count "$VALUE" 267 $y 667 $((y + 14)))" -gt 0 ] || fail "no number in row $row"
done
# Outside the window nothing is drawn in the value colour.
[ "$(count "$VALUE" 0 160 800 440)" -eq 0 ] || fail "the value colour outside the window"

# The siege planner's debug window (popup 3, 400 x 200 at 267,3) on the same
# map: under its title bar two columns of figures, 12 rows apart, each a
# white label and its number in the value colour; the lines below them
# white labels with numbers too.
rm -f "$VALDREMARK_DATA/screen_capture.bmp"
set +e
VALDREMARK_AUTOTEST="ticks=1,mode=1,map=fixture_castle,popup=3,capture=60,quit=80,min_ticks=10" \
  timeout "$(time_left)" "$PROGRAM" 2>"$SCRATCH/stderr"
code=$?
set -e
check_run $code
grep -q 'popup 3$' "$SCRATCH/stderr" || fail "the siege planner's debug window did not open"
grep -q '^autotest: capture written$' "$SCRATCH/stderr" || fail "capture not written"
check_capture 800 600
cp "$VALDREMARK_DATA/screen_capture.bmp" "$SCRATCH/debug.bmp"
for column in 0 1; do
  x=$((267 + 200 * column))
  for row in 0 2 4; do
    y=$((15 + 4 + 12 * row))
    [ "$(count "$WHITE" $x $y $((x + 200)) $((y + 12)))" -gt 20 ] || fail "no label in column $column row $row"
    [ "$(count "$VALUE" $x $y $((x + 200)) $((y + 12)))" -gt 0 ] || fail "no number in column $column row $row"
  done
done
# The first line under the figures: the Hack and Scale lists.
y=$((15 + 4 + 72 + 4))
[ "$(count "$WHITE" 267 $y 667 $((y + 16)))" -gt 40 ] || fail "no point-list line"
[ "$(count "$VALUE" 267 $y 667 $((y + 16)))" -gt 0 ] || fail "no numbers in the point-list line"
echo "debug_windows: ok"
