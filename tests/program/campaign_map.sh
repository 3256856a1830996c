# The campaign map and the credits under Xvfb, by real clicks on the
# 800 x 600 layout, counted in frames:
#  1. the first mission won, the campaign goes on to the second as after its
#     closing story: the map (27) shows Ashford (region 1) in the player's
#     blue, the free lands beside it pale, the pig's lands red; the pointer
#     rests on Ashford; Continue (740,560) -> the second mission's story (a
#     right click ends it) and its briefing (28), whose Start (720,515)
#     starts the second mission's map.
#  2. the map's Back (60,560) -> the main menu.
#  3. the main menu's credits (340,520) -> the credits (45): a picture on the
#     left, the rising text on the right; a press (400,300) -> the main menu.
source "$(dirname "$0")/common.inc"
xvfb_start 1024x768x24

# run NAME INSTRUCTIONS: one run at 800 x 600; the capture is kept as NAME.bmp.
run() {
  local name=$1 spec=$2
  rm -f "$VALDREMARK_DATA/screen_capture.bmp"
  set +e
  VALDREMARK_AUTOTEST="name=Tester,mode=1,$spec" timeout "$(time_left)" "$PROGRAM" 2>"$SCRATCH/stderr"
  local code=$?
  set -e
  check_code "$code" "$name"
  grep -q '^autotest: capture written$' "$SCRATCH/stderr" || fail "capture not written ($name)"
  check_capture 800 600
  cp "$VALDREMARK_DATA/screen_capture.bmp" "$SCRATCH/$name.bmp"
  cp "$SCRATCH/stderr" "$SCRATCH/$name.err"
}
clicked() {
  grep -q "^autotest: click $1 on screen $2\$" "$SCRATCH/stderr" || fail "the click at $1 did not reach screen $2 ($3)"
}
pixel() {
  local x=$1 y=$2
  od -An -tu1 -j $((54 + 3 * ((599 - y) * 800 + x))) -N 3 "$VALDREMARK_DATA/screen_capture.bmp" | awk '{print $3, $2, $1}'
}
# is KIND X Y: the capture's pixel is of that kind.
is() {
  local kind=$1 x=$2 y=$3 r g b
  read -r r g b <<<"$(pixel "$x" "$y")"
  case $kind in
    blue) [ "$b" -gt 120 ] && [ "$b" -gt $((r + 80)) ] && [ "$b" -gt $((g + 60)) ] ;;
    red) [ "$r" -gt 120 ] && [ "$r" -gt $((g + 80)) ] && [ "$r" -gt $((b + 80)) ] ;;
    pale) [ "$r" -gt 120 ] && [ "$g" -gt 110 ] && [ "$b" -gt 70 ] && [ "$r" -gt "$b" ] ;;
    sky) [ "$b" -gt 150 ] && [ "$b" -gt "$r" ] ;;
    *) return 1 ;;
  esac || fail "pixel $x,$y is $r $g $b, not $kind"
}

# 1. The map before the second mission, its animation over (1.6 s of fade
# and 1.5 s of the marker's glide), the pointer on Ashford; then Continue.
run map "campaign_map=2,moves=20/170/440,capture=300,report=300,clicks=320/740/560;400/720/515,rclicks=360/400/300,quit=440,min_ticks=1"
grep -q '^autotest: current screen 27$' "$SCRATCH/stderr" || fail "the campaign map did not show"
is blue 181 450    # Ashford, won
is pale 141 360    # Thornvale, nobody's
is red 246 360     # Hogsmere, the pig's
clicked 740,560 27 "the map's Continue"
clicked 720,515 28 "the second mission's briefing"
grep -q '^autotest: game view map=mission2.map mode=0 ' "$SCRATCH/stderr" ||
  fail "the briefing after the map was not the second mission's"

# 2. The map's way back.
run map_back "campaign_map=2,clicks=40/60/560;80/400/40,capture=30,quit=100"
clicked 60,560 27 "the map's Back"
clicked 400,40 41 "back on the main menu"

# 3. The credits and their way back.
run credits "clicks=10/340/520;300/400/300;340/400/40,capture=250,report=250,quit=380"
clicked 340,520 41 "the main menu's credits"
grep -q '^autotest: current screen 45$' "$SCRATCH/stderr" || fail "the credits did not show"
is sky 200 100     # the first picture's sky on the left
light=$(capture_pixels "$VALDREMARK_DATA/screen_capture.bmp" 800 600 400 120 800 480 |
  awk '$1 > 180 && $2 > 180 && $3 > 120 {c++} END {print c + 0}')
[ "$light" -gt 500 ] || fail "no text on the credits' right half ($light light pixels)"
clicked 400,300 45 "a press on the credits"
clicked 400,40 41 "back on the main menu"

echo "campaign_map: ok"
