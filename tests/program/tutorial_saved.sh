# A tutorial saved in the middle of a step comes back at that step, under
# Xvfb, by real clicks and keys on the 800 x 600 layout at a hand's pace
# counted in frames (one program start):
#  1. the greeting takes a name; the main menu's Tutorial (660,480); the
#     box's Continue (605,143) twice, the right arrow between them (step
#     1's goal); on step 2 the keep's button (120,515) and the open ground
#     (400,300) place the keep: step 2's goal is met (its Next shows);
#  2. the save list saves the game as "tutor" (the save list's own save);
#  3. Next (605,143): the step goes on to its last page;
#  4. Escape opens the game menu; its Load row (400,180) the load list,
#     whose newest file is selected; Load (200,360) loads it.
# The loaded game shows the box again at step 2's first page, its goal
# met, and lets the player go on: its Next button shows.
source "$(dirname "$0")/common.inc"
xvfb_start 1024x768x24

rm -f "$VALDREMARK_DATA/screen_capture.bmp" "$VALDREMARK_DATA/valdremark.cfg"
KEEP="30/660/480;115/605/143;290/605/143;460/120/515;560/400/300"
set +e
VALDREMARK_AUTOTEST="mode=1,type=10/Tester,clicks=$KEEP;720/605/143;860/400/180;940/200/360,moves=200/400/300;520/400/300,keys=260/39;800/27,act=save:tutor,act_frame=660,screens=1,report=1100,capture=1100,quit=1102,min_ticks=5" \
  timeout "$(time_left)" "$PROGRAM" 2>"$SCRATCH/stderr"
code=$?
set -e
check_run $code
check_capture 800 600
cp "$VALDREMARK_DATA/screen_capture.bmp" "$SCRATCH/loaded.bmp"

grep -q '^autotest: game view map=mission30.map mode=4 ' "$SCRATCH/stderr" || fail "the tutorial's map did not start"
grep -q '^autotest: click 120,515 on screen 14$' "$SCRATCH/stderr" || fail "the keep's button was not clicked on the game view"
grep -q '^autotest: save written$' "$SCRATCH/stderr" || fail "the tutorial's game was not saved"
[ -s "$VALDREMARK_DATA/saves/tutor.sav" ] || fail "no saved game tutor.sav"
grep -q '^autotest: click 400,180 on screen 14$' "$SCRATCH/stderr" || fail "the game menu's Load row was not clicked"
grep -q '^autotest: click 200,360 on screen 14$' "$SCRATCH/stderr" || fail "the load list's Load was not clicked"
grep -q '^load refused' "$SCRATCH/stderr" && fail "the saved tutorial was refused"

state=$(sed -n 's/^autotest: tutorial //p' "$SCRATCH/stderr" | tail -n 1)
[ "$state" = "step 2 page 0 goal 1 popup 113" ] || fail "the loaded tutorial is at '$state', not step 2's first page with its goal met"

# count PATTERN X0 Y0 X1 Y1: pixels of the colour in the capture's rectangle.
count() {
  capture_pixels "$SCRATCH/loaded.bmp" 800 600 "$2" "$3" "$4" "$5" >"$SCRATCH/region"
  grep -Ec "$1" "$SCRATCH/region" || true
}
# The box's colours as the 5-5-5 capture shows them: the title and the
# page text with the button's label.
TITLE='^248 248 200$'
TEXT='^232 240 192$'
[ "$(count "$TITLE" 300 35 500 50)" -gt 50 ] || fail "no title in the loaded tutorial's box"
[ "$(count "$TEXT" 110 58 690 90)" -gt 200 ] || fail "no page text in the loaded tutorial's box"
[ "$(count "$TEXT" 560 138 660 152)" -gt 50 ] || fail "no Next button in the loaded tutorial's box"
echo "tutorial_saved: ok"
