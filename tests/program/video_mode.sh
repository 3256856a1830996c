# The video options under Xvfb (no window manager): in a game at 800 x 600,
# the in-game menu's Options, Video, the resolution and Apply. The window
# then shows the game at 1024 x 768 whole, not shrunk into the old 800 x 600
# window. The window's size is read from Xvfb's framebuffer file (XWD) while
# the program runs: the extent of every pixel that is not the root's black.
source "$(dirname "$0")/common.inc"
unset SDL_VIDEODRIVER

cat >"$SCRATCH/inside.sh" <<'INSIDE'
program=$1 scratch=$2 line=$3 file=$4
"$program" 2>"$scratch/stderr" &
pid=$!
# Waits (at most 30 s) for the line, lets frames present the screen (nothing
# changes after the line), keeps the framebuffer.
for _ in $(seq 1 300); do
  grep -q "$line" "$scratch/stderr" && break
  sleep 0.1
done
sleep 0.5
cp "$scratch/Xvfb_screen0" "$scratch/$file"
kill -s TERM $pid
wait $pid
INSIDE

# run_shot LINE FILE INSTRUCTIONS: the program under Xvfb until the line.
run_shot() {
  set +e
  VALDREMARK_AUTOTEST="$3" in_xvfb 1280x1024x24 "$SCRATCH/inside.err" -br -fbdir "$SCRATCH" -- \
    timeout "$(time_left)" bash "$SCRATCH/inside.sh" "$PROGRAM" "$SCRATCH" "$1" "$2"
  local code=$?
  set -e
  check_code "$code"
  grep -q 'shutdown=timer,session,settings,display$' "$SCRATCH/stderr" || fail "shut-down order"
}

# The game at 800 x 600.
run_shot '^autotest: game view ' before.xwd "name=Tester,mode=1,custom=Meadowlands,tab=0"
# Options (24), Video (4), the resolution's label (11), Apply (18), each a
# click of the 800 x 600 layout in its frame.
run_shot '^autotest: click 290,352 on screen 14$' after.xwd \
  "name=Tester,mode=1,custom=Meadowlands,tab=0,act=game_menu,act_frame=5,clicks=10/400/224;20/400/217;30/250/212;40/290/352"

# The extent of the non-black pixels of a framebuffer file, as "WxH".
extent() {
  local file=$1
  field() {
    od -An -tu1 -j $((4 * $1)) -N 4 "$file" | awk '{ print $1 * 16777216 + $2 * 65536 + $3 * 256 + $4 }'
  }
  local header width line colours bits byte_order
  header=$(field 0) width=$(field 4) byte_order=$(field 7) bits=$(field 11) line=$(field 12) colours=$(field 19)
  [ "$bits" -eq 32 ] && [ "$byte_order" -eq 0 ] || fail "framebuffer layout: $bits bits, byte order $byte_order"
  od -An -tu4 -v -w"$line" -j $((header + 12 * colours)) "$file" | awk -v W="$width" '
    {
      for (x = 1; x <= W; x++) {
        if ($x == 0) continue
        if (!x0 || x < x0) x0 = x
        if (x > x1) x1 = x
        if (!y0) y0 = NR
        y1 = NR
      }
    }
    END { printf "%dx%d\n", x1 - x0 + 1, y1 - y0 + 1 }'
}
before=$(extent "$SCRATCH/before.xwd")
after=$(extent "$SCRATCH/after.xwd")
[ "$before" = "800x600" ] || fail "the game at 800 x 600 shows in a window of $before"
[ "$after" = "1024x768" ] || fail "after applying 1024 x 768 the game shows in $after"
echo "video_mode: ok"
