# The scenario editor under Xvfb, entered at the end of start-up as the map
# editor's menu enters it, driven by clicks of the 800 x 600 layout at a
# hand's pace (one every 20 frames): a new trigger, its conditions with the
# gold slider, OK back to the trigger, OK back to the page, whose event list
# then shows the trigger. Frames and clicks are counted, not seconds.
source "$(dirname "$0")/common.inc"

# run_clicks NAME CAPTURE_FRAME CLICKS: one run that captures the frame and
# quits 20 frames after it; the capture is kept as NAME.bmp.
run_clicks() {
  local name=$1 capture=$2 clicks=$3
  rm -f "$VALDREMARK_DATA/screen_capture.bmp" "$VALDREMARK_DATA/valdremark.cfg"
  set +e
  VALDREMARK_AUTOTEST="name=Tester,mode=1,screen=1002,clicks=$clicks,capture=$capture,quit=$((capture + 20))" \
    in_xvfb 1024x768x24 "$SCRATCH/stderr" -- timeout "$(time_left)" "$PROGRAM"
  local code=$?
  set -e
  check_code "$code" "$name"
  grep -q '^autotest: capture written$' "$SCRATCH/stderr" || fail "capture not written ($name)"
  cp "$VALDREMARK_DATA/screen_capture.bmp" "$SCRATCH/$name.bmp"
}
clicked() {
  grep -q "^autotest: click $1 on screen 1002\$" "$SCRATCH/stderr" || fail "no click at $1 on the editor ($2)"
}
# bright_pixels FILE X0 Y0 X1 Y1: the pixels of the rectangle lighter than
# the event list's dark ground (text).
bright_pixels() {
  capture_pixels "$1" 800 600 "$2" "$3" "$4" "$5" | awk '$1 + $2 + $3 > 300 { n++ } END { print n + 0 }'
}

# The empty page: its first list row holds no text.
run_clicks empty 10 ""
[ "$(bright_pixels "$SCRATCH/empty.bmp" 280 90 740 108)" -eq 0 ] || fail "the empty event list shows text"

# New trigger (685,525), Conditions (200,175), the gold slot (164,233) with
# its slider, the conditions' OK (663,539) closing the slider and the popup,
# the trigger's OK (600,495): the list's first row shows the trigger.
run_clicks trigger 110 "10/685/525;30/200/175;50/164/233;70/663/539;90/600/495"
clicked 685,525 "the page's New trigger"
clicked 200,175 "the trigger's Conditions"
clicked 164,233 "the gold condition"
clicked 663,539 "the conditions' OK"
clicked 600,495 "the trigger's OK"
[ "$(bright_pixels "$SCRATCH/trigger.bmp" 280 90 740 108)" -gt 20 ] || fail "the event list does not show the trigger"
# No popup is left open over the page: its frame's title bar shows.
[ "$(bright_pixels "$SCRATCH/trigger.bmp" 300 15 500 45)" -gt 20 ] || fail "the editor's title is hidden"

echo "scenario_editor: ok"
