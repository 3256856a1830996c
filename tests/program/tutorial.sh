# A new user starts the tutorial under Xvfb, by real clicks and keys on the
# 800 x 600 layout, at a hand's pace counted in frames:
#  1. the greeting asks for a name (typed, Enter) -> the main menu; its
#     Tutorial button (660,480) starts the tutorial's map in the game view
#     with the tutorial's box at the top of the screen. The box fades in;
#     step 0 has no goal, so its Continue button (605,143) shows.
#  2. Continue -> step 1, which asks for the arrow keys: the pointer moves
#     off the box, the right arrow is pressed once and the step's goal is
#     met (its Continue button shows).
#  3. Continue again -> step 2, the keep, whose first page waits for the
#     keep to be chosen (no button) while the hand points at its button.
#  4. The same clicks without the key: step 1 stays, its Continue does nothing.
#  5. On step 2 the keep's button (the first of the keeps' page, 120,515)
#     and a click on the open ground in the middle of the view (400,300)
#     place the keep with its stockpile: the goal is met (Next shows).
#  6. Next and Continue lead through the rest of step 2, the three pages of
#     step 3 and step 4 to step 5, the granary: its button (the first of
#     the granary's page) and a click left of the keep (180,280) place it.
#     The granary costs wood, which only the provisions the lord brought
#     can pay for: the goal is met.
source "$(dirname "$0")/common.inc"
xvfb_start 1024x768x24

# run NAME SPEC: one run from a first start (no settings file), its log and
# capture kept under NAME.
run() {
  local name=$1
  rm -f "$VALDREMARK_DATA/screen_capture.bmp" "$VALDREMARK_DATA/valdremark.cfg"
  set +e
  VALDREMARK_AUTOTEST="mode=1,type=10/Tester,$2,min_ticks=5" timeout "$(time_left)" "$PROGRAM" 2>"$SCRATCH/stderr"
  local code=$?
  set -e
  check_run $code
  check_capture 800 600
  cp "$SCRATCH/stderr" "$SCRATCH/$name.err"
  cp "$VALDREMARK_DATA/screen_capture.bmp" "$SCRATCH/$name.bmp"
}

# state NAME: the tutorial's state at the run's report frame.
state() { sed -n 's/^autotest: tutorial //p' "$SCRATCH/$1.err" | tail -n 1; }
expect_state() {
  [ "$(state "$1")" = "$2" ] || fail "$1: the tutorial is at '$(state "$1")', not '$2'"
}
# count NAME PATTERN X0 Y0 X1 Y1: pixels of the colour in the capture's rectangle.
count() {
  capture_pixels "$SCRATCH/$1.bmp" 800 600 "$3" "$4" "$5" "$6" >"$SCRATCH/region"
  grep -Ec "$2" "$SCRATCH/region" || true
}
# The box's colours as the 5-5-5 capture shows them: the title (255, 250,
# 204) and the page text and the button's label (235, 240, 194).
TITLE='^248 248 200$'
TEXT='^232 240 192$'

# 1. The box has faded in over the game view (about 1 s of 16 ms frames).
run start "clicks=30/660/480,report=110,capture=110,quit=112"
grep -q '^autotest: click 660,480 on screen 41$' "$SCRATCH/start.err" || fail "the Tutorial button was not on the main menu"
grep -q '^autotest: game view map=mission30.map mode=4 ' "$SCRATCH/start.err" || fail "the tutorial's map did not start"
expect_state start "step 0 page 0 goal 1 popup 113"
[ "$(count start "$TITLE" 300 35 500 50)" -gt 50 ] || fail "no title in the box"
[ "$(count start "$TEXT" 110 58 690 90)" -gt 200 ] || fail "no page text in the box"
[ "$(count start "$TEXT" 560 138 660 152)" -gt 50 ] || fail "no Continue button on a step without a goal"

# 2. Step 1 and the arrow key.
run step1 "clicks=30/660/480;115/605/143,moves=200/400/300,keys=260/39,report=270,capture=270,quit=272"
grep -q '^autotest: click 605,143 on screen 14$' "$SCRATCH/step1.err" || fail "Continue was not clicked on the game view"
expect_state step1 "step 1 page 0 goal 1 popup 113"
[ "$(count step1 "$TEXT" 560 138 660 152)" -gt 50 ] || fail "no Continue button once the view was scrolled"

# 3. Step 2 waits for the keep.
run step2 "clicks=30/660/480;115/605/143;290/605/143,moves=200/400/300,keys=260/39,report=440,capture=440,quit=442"
expect_state step2 "step 2 page 0 goal 0 popup 113"
[ "$(count step2 "$TEXT" 560 138 660 152)" -eq 0 ] || fail "a Continue button before the keep was chosen"
[ "$(count step2 "$TEXT" 110 58 690 90)" -gt 200 ] || fail "no page text on step 2"
# The hand points at the keep's button (120, 515 of the layout): its image
# (the kit's hand in a blue sleeve of (40, 64, 200)) stands 36 to the left
# and 101 above, and is not there on step 1.
HAND='^40 64 200$'
[ "$(count step2 "$HAND" 80 410 112 442)" -gt 100 ] || fail "no hand at the keep's button on step 2"
[ "$(count step1 "$HAND" 80 410 112 442)" -eq 0 ] || fail "a hand on step 1"

# 4. Without the key the second Continue does nothing.
run nokey "clicks=30/660/480;115/605/143;290/605/143,moves=200/400/300,report=440,capture=440,quit=442"
expect_state nokey "step 1 page 0 goal 0 popup 113"

# 5. The keep.
KEEP="clicks=30/660/480;115/605/143;290/605/143;460/120/515;560/400/300"
run keep "$KEEP,moves=200/400/300;520/400/300,keys=260/39,report=640,capture=640,quit=642"
grep -q '^autotest: click 120,515 on screen 14$' "$SCRATCH/keep.err" || fail "the keep's button was not clicked on the game view"
expect_state keep "step 2 page 0 goal 1 popup 113"
[ "$(count keep "$TEXT" 560 138 660 152)" -gt 50 ] || fail "no Next button once the keep was chosen and placed"

# 6. On to the granary, paid for with the provisions' wood.
GRANARY="$KEEP;650/605/143;700/605/143;870/605/143;900/605/143;930/605/143;1080/605/143;1250/47/515;1290/180/280"
run granary "$GRANARY,moves=200/400/300;520/400/300,keys=260/39,report=1330,capture=1330,quit=1332"
grep -q '^autotest: click 180,280 on screen 14$' "$SCRATCH/granary.err" || fail "the granary's place was not clicked"
expect_state granary "step 5 page 0 goal 1 popup 113"

echo "tutorial: ok"
