# The program in a real X window under Xvfb: frames with ticks, a screen
# capture, and the game's own quit request ending it with exit code 0.
source "$(dirname "$0")/common.sh"
command -v xvfb-run >/dev/null || fail "xvfb-run is not installed"
unset SDL_VIDEODRIVER
set +e
VALDREMARK_AUTOTEST="ticks=1,capture=20,quit=40,min_ticks=20" \
  timeout 90 xvfb-run -a -s "-screen 0 1024x768x24" "$PROGRAM" 2>"$SCRATCH/stderr"
code=$?
set -e
check_run $code
grep -q '^autotest: capture written$' "$SCRATCH/stderr" || fail "capture not written"
check_capture 800 600
echo "xvfb: ok"
