# Two new users on one machine play a networked game from the menus, under
# Xvfb (a display each), by real clicks and keys at a hand's pace on the
# 800 x 600 layout (the window sits at 112,64 of the 1024 x 768 display):
#  - the host: Combat (260,300) -> Multiplayer (737,300) -> the connection
#    popup, a port in the port field (500,475) -> Host (380,519) -> the
#    game setup;
#  - the joiner: the same road to the connection popup, the address field
#    (500,375), "127.0.0.1", the same port, Join (510,519) -> the games found at that
#    address, the row (500,281), Join (400,509) -> the game setup;
#  - the host steps the start level (297,304); both Ready (480,624), the
#    host's Start (812,624): both reach the game
#    view of the map the host chose (the first map that everyone can play,
#    the kit's "Four Keeps");
#  - the joiner presses Enter on the game view, types "good luck" and
#    presses Enter: the line shows on the host's message line.
# Waits are bounded and wait for what the programs say, not for a time;
# the screenshots of both ends are kept in the scratch folder.
source "$(dirname "$0")/common.inc"
DRIVE="python3 $(dirname "$0")/xdrive.py"
command -v python3 >/dev/null || fail "python3 is not installed"
xvfb_start 1024x768x24
DISPLAY_A=$DISPLAY
# The joiner's own display and data folder.
rm -f "$SCRATCH/xvfb2.display"
Xvfb -displayfd 3 -nolisten tcp -screen 0 1024x768x24 3>"$SCRATCH/xvfb2.display" 2>"$SCRATCH/xvfb2.log" &
XVFB2_PID=$!
PIDS=()
cleanup() {
  for p in "${PIDS[@]}"; do kill "$p" 2>/dev/null || true; done
  kill "$XVFB2_PID" "$XVFB_PID" 2>/dev/null || true
  wait 2>/dev/null || true
}
trap cleanup EXIT
for n in $(seq 1 600); do
  [ -s "$SCRATCH/xvfb2.display" ] && break
  sleep 0.05
done
[ -s "$SCRATCH/xvfb2.display" ] || fail "the second Xvfb gave no display"
DISPLAY_B=":$(head -n 1 "$SCRATCH/xvfb2.display")"
cp -R "$VALDREMARK_DATA" "$SCRATCH/data_b"
[ -f "$VALDREMARK_DATA/maps/Four Keeps.map" ] || fail "the kit wrote no four-keep map"

# The autotest mode only names the player (no greeting) and reports the
# game view; every input is the X server's.
DISPLAY=$DISPLAY_A VALDREMARK_AUTOTEST="name=Hostly" timeout 170 "$PROGRAM" 2>"$SCRATCH/stderr_a" &
PIDS+=($!)
DISPLAY=$DISPLAY_B VALDREMARK_DATA="$SCRATCH/data_b" VALDREMARK_AUTOTEST="name=Joiner" \
  timeout 170 "$PROGRAM" 2>"$SCRATCH/stderr_b" &
PIDS+=($!)
wait_for_line "$SCRATCH/stderr_a" '^autotest: running$' || fail "the host's game did not run"
wait_for_line "$SCRATCH/stderr_b" '^autotest: running$' || fail "the joiner's game did not run"
a() { DISPLAY=$DISPLAY_A $DRIVE "$@"; }
b() { DISPLAY=$DISPLAY_B $DRIVE "$@"; }

# A port of its own, typed into the port field (500,475) on both ends.
PORT=$((20000 + $$ % 20000))
a wait 1 click 260 300 wait 1 click 737 300 wait 1 click 500 475 type $PORT click 380 519 wait 1.5 \
  shot "$SCRATCH/a_setup.png"
# The chosen map's preview picture (a green valley) fills its box.
grass=$(a green 690 78 890 278)
[ "$grass" -gt 5000 ] || fail "the chosen map's preview picture did not show ($grass grass pixels)"
b wait 0.5 click 260 300 wait 1 click 737 300 wait 1 click 500 475 type $PORT click 500 375 type 127.0.0.1 wait 0.3 \
  click 510 519 wait 1.5 \
  shot "$SCRATCH/b_found.png" click 500 281 wait 0.3 click 400 509 wait 1.5 click 480 624 wait 1 \
  shot "$SCRATCH/b_setup.png"
# The host steps the start level once (the row at 10,225 of the layout):
# level 3, whose start goods every machine gets with the options.
a click 297 304 wait 0.5 click 480 624 wait 1 shot "$SCRATCH/a_ready.png" click 812 624
wait_for_line "$SCRATCH/stderr_a" '^autotest: game view map=Four Keeps.map mode=3 ' ||
  { cp "$SCRATCH/stderr_a" "$SCRATCH/stderr"; fail "the host did not reach the game view"; }
wait_for_line "$SCRATCH/stderr_b" '^autotest: game view map=Four Keeps.map mode=3 ' ||
  { cp "$SCRATCH/stderr_b" "$SCRATCH/stderr"; fail "the joiner did not reach the game view"; }
# Both start with the stone of the level the host chose (level 3: 96; the
# keep's first ticks have already spent some of the wood and gold).
for side in a b; do
  grep -q '^autotest: game view map=Four Keeps.map mode=3 wood=[0-9]* stone=96 ' "$SCRATCH/stderr_$side" ||
    { cp "$SCRATCH/stderr_$side" "$SCRATCH/stderr"; fail "the start goods of $side are not the level's"; }
done
a wait 1 shot "$SCRATCH/a_game.png"
b shot "$SCRATCH/b_game.png"

# The message line of the host (the newest row at 4,367 of the layout, its
# text right of the goods column).
before=$(a white 150 425 330 450)
b move 500 300 wait 0.5 key Return wait 1 type "good luck" wait 0.5 shot "$SCRATCH/b_typed.png" key Return wait 0.5
after=$(a wait 1 shot "$SCRATCH/a_chat.png" white 150 425 330 450)
echo "white pixels on the host's message line: $before before, $after after"
b shot "$SCRATCH/b_chat.png"
[ "$after" -gt $((before + 40)) ] || fail "the joiner's chat line did not show on the host ($before -> $after white pixels)"

echo "mp_host_join: ok"
