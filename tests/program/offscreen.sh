# The program under SDL's offscreen driver, in both pixel formats: frames with
# ticks, a screen capture, and a close request that ends it with exit code 0.
source "$(dirname "$0")/common.inc"
export SDL_VIDEODRIVER=offscreen
for format in 565 555; do
  rm -f "$VALDREMARK_DATA/screen_capture.bmp"
  set +e
  VALDREMARK_PIXEL_FORMAT=$format VALDREMARK_AUTOTEST="ticks=1,capture=20,close=40,min_ticks=20" \
    timeout "$(time_left)" "$PROGRAM" 2>"$SCRATCH/stderr"
  code=$?
  set -e
  check_run $code
  grep -q '^autotest: capture written$' "$SCRATCH/stderr" || fail "capture not written ($format)"
  check_capture 800 600
done
echo "offscreen: ok"
