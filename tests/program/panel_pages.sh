# The control panel's pages under Xvfb at 800 x 600 on the fixture castle,
# reached by real clicks: the population report opened at frame 3, its back
# button (22, 564) clicked to the report menu, then the menu's fear report
# button (280, 498). The fear report reached that way must look exactly as
# the fear report opened at once with the pointer at the same place: the
# back button is the page's (no build tab under it takes the click), and
# nothing of the population report, of the report menu or of the game
# view's panel (its build tabs, its date) is left under the page.
source "$(dirname "$0")/common.inc"
unset SDL_VIDEODRIVER

# The panel's rows below the world, (14, 472)-(560, 600), as a checksum.
page_rows() {
  local file=$1 y
  for ((y = 472; y < 600; ++y)); do
    od -An -tu1 -v -j $((54 + 3 * ((599 - y) * 800 + 14))) -N $((3 * 546)) "$file"
  done | md5sum | cut -d' ' -f1
}

# run NAME EXTRA: the castle with the panel page and the pointer as asked;
# captured at frame 150, once the clicks' screen changes have run.
run() {
  local name=$1 extra=$2
  rm -f "$VALDREMARK_DATA/screen_capture.bmp"
  set +e
  VALDREMARK_AUTOTEST="ticks=1,mode=1,map=fixture_castle,counters=1,capture=150,quit=160,min_ticks=10,$extra" \
    in_xvfb 1280x1024x24 "$SCRATCH/stderr" -- timeout "$(time_left)" "$PROGRAM"
  local code=$?
  set -e
  check_run $code
  grep -q '^autotest: capture written$' "$SCRATCH/stderr" || fail "$name: capture not written"
  check_capture 800 600
  cp "$VALDREMARK_DATA/screen_capture.bmp" "$SCRATCH/$name.bmp"
  cp "$SCRATCH/stderr" "$SCRATCH/$name.err"
}

run clicked "info_page=74,clicks=30/30/575;60/290/505"
grep -q '^autotest: click 30,575 on screen 16$' "$SCRATCH/clicked.err" || fail "the back button's click missed the page"
grep -q '^autotest: screen 16 page 73 popup ' "$SCRATCH/clicked.err" ||
  fail "the clicks did not reach the fear report: $(grep '^autotest: screen' "$SCRATCH/clicked.err")"
run direct "info_page=73,point_x=290,point_y=505"
grep -q '^autotest: screen 16 page 73 popup ' "$SCRATCH/direct.err" || fail "the fear report did not open"
[ "$(page_rows "$SCRATCH/clicked.bmp")" = "$(page_rows "$SCRATCH/direct.bmp")" ] ||
  fail "the fear report reached by clicks keeps what was drawn before it"
echo "panel_pages: ok"
