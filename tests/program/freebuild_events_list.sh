# The free-build events list at the default 800 x 600 window, as a newcomer
# sees it: the kit's free-build map started by real clicks (as in
# freebuild_launcher.sh), F1 on the game view opens the launcher, its Events
# button (300,218) the list. The list (408 x 552 in its frame) is taller
# than the room above the panel: it stands from the screen's top, its title
# on the screen, and reaches over the panel with its Close button
# (196 + 129, 490: 325..475 x 490..517) drawn there, where a click on it
# closes the list and the panel under it shows again.
source "$(dirname "$0")/common.inc"
xvfb_start 1024x768x24

run() {
  rm -f "$VALDREMARK_DATA/screen_capture.bmp" "$VALDREMARK_DATA/valdremark.cfg"
  set +e
  VALDREMARK_AUTOTEST="mode=1,type=10/Tester,moves=85/720/515,clicks=25/293/157;35/532/158;50/560/284;60/700/493;90/720/515$1,keys=110/112,report=$2,capture=$2,quit=$(($2 + 2)),min_ticks=5" \
    timeout "$(time_left)" "$PROGRAM" 2>"$SCRATCH/stderr"
  local code=$?
  set -e
  check_run $code
  check_capture 800 600
  cp "$SCRATCH/stderr" "$SCRATCH/$3.err"
  cp "$VALDREMARK_DATA/screen_capture.bmp" "$SCRATCH/$3.bmp"
}
screen_at_report() { sed -n 's/^autotest: current screen //p' "$SCRATCH/$1.err" | tail -n 1; }
# light NAME X0 Y0 X1 Y1: the box's pixels in the light colour of the
# panels' titles and labels.
light() {
  capture_pixels "$SCRATCH/$1.bmp" 800 600 "$2" "$3" "$4" "$5" |
    awk '$1 > 180 && $2 > 180 && $3 > 150 { n++ } END { print n + 0 }'
}
# differing A B X0 Y0 X1 Y1: the pixels of the box that differ between two
# captures.
differing() {
  paste -d' ' <(capture_pixels "$SCRATCH/$1.bmp" 800 600 "$3" "$4" "$5" "$6") \
    <(capture_pixels "$SCRATCH/$2.bmp" 800 600 "$3" "$4" "$5" "$6") |
    awk '{ d = ($1 - $4) ^ 2 + ($2 - $5) ^ 2 + ($3 - $6) ^ 2; if (d > 1200) n++ } END { print n + 0 }'
}

# 1. The launcher alone: the panel as the game shows it.
run "" 200 launcher
grep -q '^autotest: key 112 on screen 14$' "$SCRATCH/launcher.err" || fail "F1 did not reach the game view"

# 2. Events: the list, its title "Events" (330..470 x 20..60) on the screen
# and its Close label (330..470 x 492..516) over the panel.
run ";125/300/218" 150 list
[ "$(screen_at_report list)" = 14 ] || fail "the events list left the game view"
title=$(light list 330 20 470 60)
[ "$title" -gt 300 ] || fail "the list's title is not on the screen ($title light pixels)"
close=$(light list 330 492 470 516)
[ "$close" -gt 30 ] || fail "the list's Close label is not on the screen ($close light pixels)"

# 3. A click on that Close closes the list; the panel under it is the
# panel again (its build slots and labels as the launcher alone left them).
run ";125/300/218;160/400/503" 200 closed
grep -q '^autotest: click 400,503 on screen 14$' "$SCRATCH/closed.err" || fail "the click on Close was not made"
[ "$(screen_at_report closed)" = 14 ] || fail "after the list the screen is $(screen_at_report closed)"
[ "$(light closed 330 20 470 60)" -lt 50 ] || fail "the list's title is still on the screen"
[ "$(light closed 330 492 470 516)" -eq 0 ] || fail "the list's Close label is still on the panel"
left=$(differing launcher closed 196 472 560 600)
[ "$left" -lt 50 ] || fail "the panel under the closed list is not the panel ($left pixels differ)"

echo "freebuild_events_list: ok"
