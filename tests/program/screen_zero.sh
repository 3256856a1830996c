# The program in a real X window under Xvfb, asked for screen 0 at the end
# of start-up: the window shows the "No views have been found." box, a
# 400 x 40 box centred in the black 800 x 600 window, with the message
# written inside it. The screen is read from Xvfb's framebuffer file (XWD
# format) once the program has run 30 frames (the first presents the
# screen); then SIGTERM ends it through the normal shut-down. The root
# window is white, so that the black window stands out from it.
source "$(dirname "$0")/common.inc"
xvfb_start 1024x768x24 -wr -fbdir "$SCRATCH"

set +e
VALDREMARK_AUTOTEST="ticks=0,screen=0,report=30" "$PROGRAM" 2>"$SCRATCH/stderr" &
pid=$!
wait_for_line "$SCRATCH/stderr" '^autotest: frame 30$'
cp "$SCRATCH/Xvfb_screen0" "$SCRATCH/screen.xwd"
kill -s TERM $pid
wait $pid
code=$?
set -e
check_code "$code"
grep -q '^autotest: running$' "$SCRATCH/stderr" || fail "no frame ran"
grep -q 'shutdown=timer,session,settings,display$' "$SCRATCH/stderr" || fail "shut-down order"
[ -f "$SCRATCH/screen.xwd" ] || fail "no framebuffer file"

# The XWD header: big-endian 32-bit fields.
field() {
  od -An -tu1 -j $((4 * $1)) -N 4 "$SCRATCH/screen.xwd" | awk '{ print $1 * 16777216 + $2 * 65536 + $3 * 256 + $4 }'
}
header=$(field 0) width=$(field 4) height=$(field 5) byte_order=$(field 7) bits=$(field 11) line=$(field 12) colours=$(field 19)
[ "$bits" -eq 32 ] && [ "$byte_order" -eq 0 ] || fail "framebuffer layout: $bits bits, byte order $byte_order"

# The window is every pixel that is not the root's white; the box is the
# colour just inside its top-left corner, and the message's pixels lie
# inside the box. The game's cursor is drawn where the pointer rests, at the
# screen's centre: a 96 x 96 square there is left out of every count.
result=$(od -An -tu4 -v -w"$line" -j $((header + 12 * colours)) "$SCRATCH/screen.xwd" | awk -v W="$width" -v H="$height" '
  function overlap(a0, a1, b0, b1) { return (a1 < b1 ? a1 : b1) - (a0 > b0 ? a0 : b0) + 1 }
  BEGIN { cx0 = W / 2 - 48 + 1; cx1 = cx0 + 95; cy0 = H / 2 - 48 + 1; cy1 = cy0 + 95 }
  NR == 1 { root = $1 }
  {
    for (x = 1; x <= W; x++) {
      v = $x
      if (v == root) continue
      if (x >= cx0 && x <= cx1 && NR >= cy0 && NR <= cy1) continue
      if (!wx0 || x < wx0) wx0 = x
      if (x > wx1) wx1 = x
      if (!wy0) wy0 = NR
      wy1 = NR
      seen[v]++
      if (!(v in x0)) { x0[v] = x; x1[v] = x; y0[v] = NR }
      if (x < x0[v]) x0[v] = x
      if (x > x1[v]) x1[v] = x
      y1[v] = NR
      if (x == wx0 + 201 && NR == wy0 + 281) centre = v
      if (x == wx0 && NR == wy0) corner = v
    }
  }
  END {
    if (wx1 - wx0 != 799 || wy1 - wy0 != 599) { printf "window %dx%d\n", wx1 - wx0 + 1, wy1 - wy0 + 1; exit }
    if (centre == corner) { print "no box at the centre"; exit }
    if (x0[centre] - wx0 != 200 || y0[centre] - wy0 != 280 || x1[centre] - x0[centre] != 399 ||
        y1[centre] - y0[centre] != 39) {
      printf "box at %d,%d size %dx%d\n", x0[centre] - wx0, y0[centre] - wy0,
        x1[centre] - x0[centre] + 1, y1[centre] - y0[centre] + 1
      exit
    }
    hidden_window = overlap(cx0, cx1, wx0, wx1) * overlap(cy0, cy1, wy0, wy1)
    hidden_box = overlap(cx0, cx1, wx0 + 200, wx0 + 599) * overlap(cy0, cy1, wy0 + 280, wy0 + 319)
    box = 16000 - hidden_box
    if (seen[centre] >= box || seen[centre] < box * 3 / 4) { printf "box without its message: %d pixels\n", seen[centre]; exit }
    if (seen[corner] != (480000 - hidden_window) - (16000 - hidden_box)) {
      printf "screen not black around the box: %d\n", seen[corner]; exit
    }
    print "ok"
  }')
[ "$result" = "ok" ] || fail "$result"
echo "screen_zero: ok"
