# The build menu and the interface drawn over the game view, under Xvfb at
# 800 x 600: three build pages opened in turn by their main-row buttons, a
# tooltip over a main-row button and one over a build button, the
# game-speed overlay, and a confirmation popup over the game view.
source "$(dirname "$0")/common.inc"
xvfb_start 1280x1024x24

# The capture's pixels of a rectangle of the screen as "R G B" lines
# (written whole before a reader sees them, so that a reader that stops
# early does not break the pipe).
region() {
  capture_pixels "$@" >"$SCRATCH/region"
  cat "$SCRATCH/region"
}
# has COLOUR_PATTERN FILE X0 Y0 X1 Y1: the rectangle holds a pixel of the colour.
has() {
  local pattern=$1
  shift
  region "$1" 800 600 "$2" "$3" "$4" "$5" >/dev/null
  grep -Eq "$pattern" "$SCRATCH/region"
}

# run NAME EXTRA: a run on the fixture castle, captured at frame 400 (after
# the page change's delay and the panel's slide, and the tooltip's delay).
run() {
  local name=$1 extra=$2
  rm -f "$VALDREMARK_DATA/screen_capture.bmp"
  set +e
  VALDREMARK_AUTOTEST="ticks=1,mode=1,map=fixture_castle,counters=1,capture=400,quit=420,min_ticks=10$extra" \
    timeout "$(time_left)" "$PROGRAM" 2>"$SCRATCH/stderr"
  local code=$?
  set -e
  check_run $code
  grep -q '^autotest: capture written$' "$SCRATCH/stderr" || fail "$name: capture not written"
  check_capture 800 600
  cp "$VALDREMARK_DATA/screen_capture.bmp" "$SCRATCH/$name.bmp"
  cp "$SCRATCH/stderr" "$SCRATCH/$name.err"
}

# The build area (17, 475)-(517, 577) of a capture, as a checksum.
build_area() { region "$SCRATCH/$1.bmp" 800 600 17 475 517 577 | md5sum | cut -d' ' -f1; }

# Three pages in turn, each reached through its button: the page reported
# at the capture is the one asked for, and each page's buttons differ. The
# runs also carry what is checked below: page 20's pointer rests on a
# button (its tooltip), page 30 opens the confirmation popup, page 40 shows
# the game-speed overlay.
run page_20 ",page=20,point_x=30,point_y=570"
run page_30 ",page=30,popup=11,point_x=300,point_y=200"
run page_40 ",page=40,overlay=24,point_x=300,point_y=200"
for page in 20 30 40; do
  grep -q "^autotest: screen 14 page $page popup " "$SCRATCH/page_$page.err" ||
    fail "page $page not shown: $(grep '^autotest: screen' "$SCRATCH/page_$page.err")"
done
a=$(build_area page_20) b=$(build_area page_30) c=$(build_area page_40)
[ "$a" != "$b" ] && [ "$b" != "$c" ] && [ "$a" != "$c" ] || fail "the three pages look alike"

# A tooltip: in page 20's run the pointer rests on the castle page button
# (22, 565), whose tooltip is a hint-line text: the hint line's area
# (20, 452) shows it in its cream colour (235, 240, 194 in 5-5-5 pixels);
# with the pointer over the map the area shows nothing of it.
has '^232 240 192$' "$SCRATCH/page_20.bmp" 20 440 400 470 || fail "no tooltip in the hint line"
has '^232 240 192$' "$SCRATCH/page_40.bmp" 20 440 400 470 && fail "a tooltip without hovering" || true

# A build button's tooltip: on the castle page the pointer rests on the
# first build button, the stone wall (30, 500)-(60, 530): the hint line
# shows its building-cost row in the cream colour, another text than the
# page button's.
run build_button ",page=10,point_x=45,point_y=515"
grep -q "^autotest: screen 14 page 10 popup " "$SCRATCH/build_button.err" || fail "the castle page is not shown"
has '^232 240 192$' "$SCRATCH/build_button.bmp" 20 440 400 470 || fail "no tooltip of the build button"
p=$(region "$SCRATCH/page_20.bmp" 800 600 20 440 400 470 | md5sum) q=$(region "$SCRATCH/build_button.bmp" 800 600 20 440 400 470 | md5sum)
[ "$p" != "$q" ] || fail "the build button shows the page button's tooltip"

# The game-speed overlay at the top right: white text that the view without it lacks.
WHITE='^(24[89]|25[0-5]) (24[89]|25[0-5]) (24[89]|25[0-5])$'
has "$WHITE" "$SCRATCH/page_40.bmp" 600 5 800 40 || fail "no game-speed text"
has "$WHITE" "$SCRATCH/page_20.bmp" 600 5 800 40 && fail "white text without the overlay" || true

# A confirmation popup. The front end's menus are not built yet and the
# screen after start-up is the intro story, which draws no popups; so the
# popup opens over the game view, centred above the panel: (172, 152),
# 456 x 168 with its tiled frame. Page 20's run is the view without it.
grep -q 'popup 11$' "$SCRATCH/page_30.err" || fail "the confirmation did not open"
p=$(region "$SCRATCH/page_20.bmp" 800 600 200 170 600 300 | md5sum) q=$(region "$SCRATCH/page_30.bmp" 800 600 200 170 600 300 | md5sum)
[ "$p" != "$q" ] || fail "no popup over the game view"
# Outside its rectangle the view is as before.
p=$(region "$SCRATCH/page_20.bmp" 800 600 20 20 160 140 | md5sum) q=$(region "$SCRATCH/page_30.bmp" 800 600 20 20 160 140 | md5sum)
[ "$p" = "$q" ] || fail "the popup drew outside its rectangle"
echo "build_menu: ok"
