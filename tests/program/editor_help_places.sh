# The scenario editor's event list, a help page, the lords' statistics page
# and the free-build launcher's attack on the kit's Meadowlands, each seen at
# 800 x 600 under Xvfb by real clicks at known frames (short runs of the
# program, each from its start; the world runs its ticks frame by frame, the
# same on any machine):
#  1. the scenario editor (screen 1002): New message (515,525), its month
#     button (190,90) twice (March), the first message of the list (300,282),
#     OK (665,491); New trigger (685,525) and its OK (604,495): the event
#     list shows "Jan 1066" and "Mar 1066", each month's short form before
#     its year at x + 40 of the list's rows (270, 90);
#  2. the trigger's conditions (223,175) with Gold (150,234) on: the
#     condition labels and the amount's slider;
#  3. Meadowlands' game menu (530,487) and its Help (397,245): the main help
#     page in the large window, its last line clipped to the text's bottom
#     edge (row 400) and nothing under it;
#  4. Meadowlands with the lords' statistics page (popup 1, 400 x 242 at
#     267, 3; opened as its developer key Alt+L opens it) open: each label
#     followed by its number, every one inside the window;
#  5. F1 (key 112) on Meadowlands, Invasion (500,218), Archers (300,160) and
#     a drag of its slider's knob (192,181 -> 240,181), Attack! (630,422):
#     the archers come in at the map's edge by the entry signpost in the
#     east; S (key 83) takes the view there.
source "$(dirname "$0")/common.inc"
xvfb_start 1024x768x24

# run NAME INSTRUCTIONS CAPTURE_FRAME: one run of the program, its capture
# at the frame and its report one frame later.
run() {
  local name=$1 instructions=$2 capture=$3
  rm -f "$VALDREMARK_DATA/screen_capture.bmp"
  set +e
  VALDREMARK_AUTOTEST="mode=1,$instructions,capture=$capture,report=$((capture + 1)),quit=$((capture + 2)),min_ticks=0" \
    timeout "$(time_left)" "$PROGRAM" 2>"$SCRATCH/stderr"
  local code=$?
  set -e
  check_code $code "$name"
  grep -q '^autotest: running$' "$SCRATCH/stderr" || fail "$name: no frame ran"
  grep -q '^autotest: capture written$' "$SCRATCH/stderr" || fail "$name: capture not written"
  check_capture 800 600
  cp "$VALDREMARK_DATA/screen_capture.bmp" "$SCRATCH/$name.bmp"
  cp "$SCRATCH/stderr" "$SCRATCH/$name.err"
}
clicked() { grep -q "^autotest: click $2 on screen $3\$" "$SCRATCH/$1.err" || fail "$1: the click at $2 did not reach screen $3"; }
# count NAME PATTERN X0 Y0 X1 Y1: the capture's pixels of the colour in the box.
count() {
  local name=$1 pattern=$2
  shift 2
  capture_pixels "$SCRATCH/$name.bmp" 800 600 "$@" | grep -Ec "$pattern" || true
}
# The light text of the menus and the editor (cream, both shades).
TEXT='^(2[3-5][0-9]) (2[3-5][0-9]) (1[6-9][0-9]|20[0-9])$'
LINK='^1[2-4][0-9] (19[0-9]|20[0-9]|21[0-9]) 1[2-4][0-9]$'

# 1. The event list.
run events "screen=1002,clicks=10/515/525;20/190/90;30/190/90;40/300/282;50/665/491;60/685/525;70/604/495" 90
for c in 515,525 190,90 300,282 665,491 685,525 604,495; do clicked events $c 1002; done
for row in 0 1; do
  y=$((90 + 18 * row))
  [ "$(count events "$TEXT" 278 $y 310 $((y + 18)))" -gt 20 ] || fail "row $row shows no month from x + 8"
  [ "$(count events "$TEXT" 310 $y 345 $((y + 18)))" -gt 20 ] || fail "row $row shows no year at x + 40"
  [ "$(count events "$TEXT" 304 $y 310 $((y + 18)))" -eq 0 ] || fail "row $row: the month runs into the year"
done

# 2. The trigger's conditions, Gold on with its slider.
run conditions "screen=1002,clicks=10/685/525;20/223/175;30/150/234" 45
clicked conditions 223,175 1002
clicked conditions 150,234 1002
# The switched-off slots' labels in grey, the switched-on ones (the date,
# Gold) lit.
GREY='^1[12][0-9] 1[12][0-9] 1[12][0-9]$'
[ "$(count conditions "$GREY" 60 70 740 470)" -gt 1500 ] || fail "the conditions popup shows no grey labels"
[ "$(count conditions "$TEXT|^248 252 248$" 60 70 400 250)" -gt 100 ] || fail "the conditions on show no lit labels"

# 3. The main help page in the large window from the game menu.
run help "custom=Meadowlands,tab=0,clicks=10/530/487;20/397/245" 30
clicked help 397,245 14
[ "$(count help "$TEXT|$LINK" 30 40 740 400)" -gt 2000 ] || fail "the help page shows no text"
[ "$(count help "$TEXT|$LINK" 30 400 740 407)" -eq 0 ] || fail "the help text runs under its rectangle"

# 4. The lords' statistics page.
run stats "custom=Meadowlands,tab=0,popup=1,popup_frame=10" 20
grep -q '^autotest: screen 14 page [0-9]* popup 1$' "$SCRATCH/stats.err" || fail "the statistics page is not open"
# The page's colour, 0xffff as 0x00BBGGRR: yellow.
PAGE='^248 252 0$'
for line in 1 4 6 9 14; do
  y=$((15 + 14 * line))
  [ "$(count stats "$PAGE" 267 $y 667 $((y + 14)))" -gt 100 ] || fail "the statistics' line $line is empty"
done
[ "$(count stats "$PAGE" 667 15 800 260)" -eq 0 ] || fail "the statistics page runs past its window's right edge"
[ "$(count stats "$PAGE" 267 246 667 280)" -eq 0 ] || fail "the statistics page runs past its window's bottom edge"

# 5. F1's Attack with 50 archers, and the view at the east signpost.
run attack "custom=Meadowlands,tab=0,keys=10/112;70/83,clicks=20/500/218;30/300/160;60/630/422,drags=40/192/181/240/181" 100
grep -q '^autotest: key 112 on screen 14$' "$SCRATCH/attack.err" || fail "F1 did not reach the game view"
clicked attack 630,422 14
enemies=$(sed -n 's/^autotest: enemies \([0-9]*\) of lords \([0-9,-]*\) at \([0-9]*\),\([0-9]*\) .*/\1 \2 \3 \4/p' "$SCRATCH/attack.err" | tail -n 1)
read -r n lords ex ey <<<"$enemies"
[ "${n:-0}" -eq 50 ] && [ "$lords" = 2 ] || fail "the attack brought no 50 archers of lord 2: $enemies"
# At the edge: the coast's map is the diamond |x - 200| + |y - 200| <= 100.
edge=$(((ex > 200 ? ex - 200 : 200 - ex) + (ey > 200 ? ey - 200 : 200 - ey)))
[ "$edge" -ge 90 ] || fail "the archers stand inland at $ex,$ey"
echo "editor_help_places: ok (archers at $ex,$ey)"
