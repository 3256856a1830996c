# The program in a real X window under Xvfb, when the first screen it asks
# for (the story) has no view of its own yet: the window shows the "No views
# have been found." box, a solid 400 x 40 box centred in the black 800 x 600
# window. The screen is read from Xvfb's framebuffer file (XWD format) while
# the program runs; then SIGTERM ends it through the normal shut-down.
source "$(dirname "$0")/common.inc"
command -v xvfb-run >/dev/null || fail "xvfb-run is not installed"
unset SDL_VIDEODRIVER

cat >"$SCRATCH/inside.sh" <<'INSIDE'
program=$1 scratch=$2
"$program" 2>"$scratch/stderr" &
pid=$!
for _ in $(seq 1 300); do
  grep -q '^autotest: running$' "$scratch/stderr" && break
  sleep 0.1
done
sleep 0.5  # frames keep presenting the screen
cp "$scratch/Xvfb_screen0" "$scratch/screen.xwd"
kill -s TERM $pid
wait $pid
INSIDE

set +e
VALDREMARK_AUTOTEST="ticks=0" timeout 90 \
  xvfb-run -a -s "-screen 0 1024x768x24 -br -fbdir $SCRATCH" \
  bash "$SCRATCH/inside.sh" "$PROGRAM" "$SCRATCH"
code=$?
set -e
[ "$code" -eq 0 ] || fail "exit code $code"
grep -q '^autotest: running$' "$SCRATCH/stderr" || fail "no frame ran"
grep -q 'shutdown=timer,session,settings,display$' "$SCRATCH/stderr" || fail "shut-down order"
[ -f "$SCRATCH/screen.xwd" ] || fail "no framebuffer file"

# The XWD header: big-endian 32-bit fields.
field() {
  od -An -tu1 -j $((4 * $1)) -N 4 "$SCRATCH/screen.xwd" | awk '{ print $1 * 16777216 + $2 * 65536 + $3 * 256 + $4 }'
}
header=$(field 0) width=$(field 4) byte_order=$(field 7) bits=$(field 11) line=$(field 12) colours=$(field 19)
[ "$bits" -eq 32 ] && [ "$byte_order" -eq 0 ] || fail "framebuffer layout: $bits bits, byte order $byte_order"

# The window is every pixel that is not the root's black; the box is the
# colour at the window's centre.
result=$(od -An -tu4 -v -w"$line" -j $((header + 12 * colours)) "$SCRATCH/screen.xwd" | awk -v W="$width" '
  {
    for (x = 1; x <= W; x++) {
      v = $x
      if (v == 0) continue
      if (!wx0 || x < wx0) wx0 = x
      if (x > wx1) wx1 = x
      if (!wy0) wy0 = NR
      wy1 = NR
      seen[v]++
      if (!(v in x0)) { x0[v] = x; x1[v] = x; y0[v] = NR }
      if (x < x0[v]) x0[v] = x
      if (x > x1[v]) x1[v] = x
      y1[v] = NR
      if (x == wx0 + 400 && NR == wy0 + 300) centre = v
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
    if (seen[centre] != 16000) { printf "box not solid: %d pixels\n", seen[centre]; exit }
    if (seen[corner] != 480000 - 16000) { printf "screen not black around the box: %d\n", seen[corner]; exit }
    print "ok"
  }')
[ "$result" = "ok" ] || fail "$result"
echo "screen_zero: ok"
