# The control panel under Xvfb at 800 x 600 on the fixture castle: the keep
# and tax page, the granary, the market, the report menu, and the
# popularity and army reports, each opened at frame 3 and captured once
# its screen change and drawing have run.
source "$(dirname "$0")/common.inc"
xvfb_start 1280x1024x24

# The page area (14, 440)-(560, 600) of a capture, as a checksum.
page_area() { capture_pixels "$1" 800 600 14 440 560 600 | md5sum | cut -d' ' -f1; }

declare -A sums
for page in 2 4 25 71 72 76; do
  rm -f "$VALDREMARK_DATA/screen_capture.bmp"
  set +e
  VALDREMARK_AUTOTEST="ticks=1,mode=1,map=fixture_castle,counters=1,info_page=$page,capture=120,quit=140,min_ticks=10" \
    timeout "$(time_left)" "$PROGRAM" 2>"$SCRATCH/stderr"
  code=$?
  set -e
  check_run $code
  grep -q "^autotest: screen 16 page $page popup " "$SCRATCH/stderr" ||
    fail "page $page not shown: $(grep '^autotest: screen' "$SCRATCH/stderr")"
  grep -q '^autotest: capture written$' "$SCRATCH/stderr" || fail "page $page: capture not written"
  check_capture 800 600
  sums[$page]=$(page_area "$VALDREMARK_DATA/screen_capture.bmp")
  cp "$VALDREMARK_DATA/screen_capture.bmp" "$SCRATCH/page_$page.bmp"
done
# Every page draws its own content.
for a in 2 4 25 71 72 76; do
  for b in 2 4 25 71 72 76; do
    [ "$a" -lt "$b" ] || continue
    [ "${sums[$a]}" != "${sums[$b]}" ] || fail "pages $a and $b look alike"
  done
done
echo "control_panel: ok"
