# The driver's holds of the world (xdrive.py hold, run, until, free), on
# the game view of a fixture map under Xvfb: held from the start, the world
# runs no tick while the frames take clicks (each press on the map reports
# the same tick); `run 250` runs exactly 250 ticks and holds again; `until
# 1000` runs to tick 1000; `free` lets it run on by itself. The runs that
# act on a world within a span of its time stand on these holds: every
# click then falls on a known tick, however fast or loaded the machine.
source "$(dirname "$0")/common.inc"
command -v python3 >/dev/null || fail "python3 is not installed"
xvfb_start 800x600x24

# Held at tick 0 before the program starts.
echo "tick 0 start" >"$VALDREMARK_HOLD"
VALDREMARK_AUTOTEST="ticks=1,mode=1,map=fixture_castle,screens=1" timeout "$(time_left)" "$PROGRAM" \
  2>"$SCRATCH/stderr" &
GAME=$!
watch "$GAME"
trap 'kill "$GAME" 2>/dev/null; kill "$XVFB_PID" 2>/dev/null; wait 2>/dev/null || true' EXIT
wait_for_line "$SCRATCH/stderr" '^autotest: map loaded$' 100000 || fail "the map did not load"
wait_for_line "$SCRATCH/stderr" '^autotest: held at tick 0$' 100000 || fail "the world was not held at its start"

# presses_at: the ticks of the presses on the map so far, one a line.
presses_at() { sed -n 's/^autotest: press .* on screen 14 tile .* tick \([0-9]*\)$/\1/p' "$SCRATCH/stderr"; }
held_ticks() { sed -n 's/^autotest: held at tick \([0-9]*\)$/\1/p' "$SCRATCH/stderr"; }

# Held: the map's upkeep runs as in a paused world (the view turns at the
# C key, as the shots before and after it show), and two clicks on the map,
# a second apart, both fall on tick 0.
$DRIVE wait 1 shot "$SCRATCH/held.png" key c wait 1 shot "$SCRATCH/held_turned.png"
cmp -s "$SCRATCH/held.png" "$SCRATCH/held_turned.png" && fail "the held world's view did not turn (held_turned.png)"
$DRIVE click 400 200 pressed wait 1 click 420 220 pressed
[ "$(presses_at | tr '\n' ' ')" = "0 0 " ] || fail "ticks ran while the world was held: presses at $(presses_at | tr '\n' ' ')"

# run 250: exactly 250 ticks, held again; the clicks then fall on tick 250.
$DRIVE run 250 click 400 200 pressed
[ "$(held_ticks | tail -n 1)" = 250 ] || fail "run 250 held at $(held_ticks | tail -n 1)"
[ "$(presses_at | tail -n 1)" = 250 ] || fail "the press after run 250 fell on tick $(presses_at | tail -n 1)"
# A second run goes on from there.
$DRIVE run 150
[ "$(held_ticks | tail -n 1)" = 400 ] || fail "run 150 from 250 held at $(held_ticks | tail -n 1)"
# until 1000: up to tick 1000, which the program reports passing.
$DRIVE until 1000
[ "$(held_ticks | tail -n 1)" = 1000 ] || fail "until 1000 held at $(held_ticks | tail -n 1)"
grep -q '^autotest: tick 1000 on screen 14 ' "$SCRATCH/stderr" || fail "tick 1000 was not reported"
grep -q '^autotest: tick 2000 on screen ' "$SCRATCH/stderr" && fail "the world ran past its hold"
# free: the world runs on by itself.
$DRIVE free
wait_for_line "$SCRATCH/stderr" '^autotest: tick 2000 on screen 14 ' 100000 || fail "the freed world did not run on"
kill "$GAME" 2>/dev/null || true
echo "world_hold: ok"
