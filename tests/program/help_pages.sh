# The help viewer under Xvfb at 800 x 600 on the fixture castle: the
# granary's page, then its help button (512, 563) opens the granary's help
# docked (popup 15) over the page, which stays (screen 16: the press on the
# panel is no press on the map); a click on the page's first line, a link
# to the main help page, follows it in the same window.
source "$(dirname "$0")/common.inc"
xvfb_start 1280x1024x24

# The docked window's area (148, 68)-(652, 404) of a capture, as a checksum.
window_area() { capture_pixels "$1" 800 600 148 68 652 404 | md5sum | cut -d' ' -f1; }

run() {
  local name=$1 clicks=$2 capture=$3
  rm -f "$VALDREMARK_DATA/screen_capture.bmp"
  set +e
  VALDREMARK_AUTOTEST="ticks=1,mode=1,map=fixture_castle,counters=1,info_page=4,clicks=$clicks,capture=$capture,quit=$((capture + 10)),min_ticks=10" \
    timeout "$(time_left)" "$PROGRAM" 2>"$SCRATCH/stderr"
  local code=$?
  set -e
  check_run $code
  grep -q "^autotest: screen 16 page [0-9]* popup 15$" "$SCRATCH/stderr" ||
    fail "$name: the docked help is not shown over the granary page (screen 16): $(grep '^autotest: screen' "$SCRATCH/stderr")"
  grep -q '^autotest: capture written$' "$SCRATCH/stderr" || fail "$name: capture not written"
  check_capture 800 600
  cp "$VALDREMARK_DATA/screen_capture.bmp" "$SCRATCH/$name.bmp"
}

run opened "20/522/573" 60
run followed "20/522/573;40/210/95" 80
[ "$(window_area "$SCRATCH/opened.bmp")" != "$(window_area "$SCRATCH/followed.bmp")" ] ||
  fail "the link click left the page as it was"
echo "help_pages: ok"
