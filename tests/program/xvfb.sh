# The program in a real X window under Xvfb: frames with ticks, a screen
# capture, and the game's own quit request ending it with exit code 0.
source "$(dirname "$0")/common.inc"
xvfb_start 1024x768x24
set +e
VALDREMARK_AUTOTEST="ticks=1,capture=20,quit=40,min_ticks=20,startup_shot=1" timeout "$(time_left)" "$PROGRAM" 2>"$SCRATCH/stderr"
code=$?
set -e
check_run $code
grep -q '^autotest: capture written$' "$SCRATCH/stderr" || fail "capture not written"
check_capture 800 600
# The screen at the end of start-up: the loading picture, centred.
grep -q '^autotest: start-up screen written$' "$SCRATCH/stderr" || fail "no start-up screen"
[ "$(stat -c %s "$VALDREMARK_DATA/autotest_startup.bmp")" -eq $((54 + 3 * 800 * 600)) ] || fail "start-up screen size"
echo "xvfb: ok"
