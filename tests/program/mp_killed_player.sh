# Three players on one machine play a networked game from the menus (a game
# process on an X display each, real clicks at a hand's pace), and the
# second joiner's process is killed mid-game (its connection falls silent):
#  - the host and the other joiner wait for him at the lock-step gate; the
#    host warns about him after 10 s (the lag notice) and drops him after
#    60 s, by the lag rules' wall clock;
#  - the two go on, 600 ticks past the drop, with the same sync totals at
#    every mark, and neither machine ever runs a tick before every command
#    for it could have come: no command arrives for a tick already run
#    (when the dead player went, each machine sent its own quit for him at
#    the least latency, just past the tick it waited at), and the honest
#    joiner is not dropped.
source "$(dirname "$0")/common.inc"
source "$(dirname "$0")/multiplayer.inc"
trap mp_cleanup EXIT
mp_start Hostly
mp_start Bertram
mp_start Cedric
mp_running Hostly
mp_running Bertram
mp_running Cedric

PORT=$((20000 + ($$ + 15485) % 20000))
three_player_game $PORT

# Cedric's process dies: nothing is said to the others.
CEDRIC=$(game_pid Cedric)
[ -n "$CEDRIC" ] || fail "no game process of Cedric"
kill -KILL "$CEDRIC"
killed=$SECONDS
wait_line Hostly '^autotest: net lag notice slot=3 text=0 ' ||
  { cp "$SCRATCH/stderr_Hostly" "$SCRATCH/stderr"; fail "no lag notice about the dead player"; }
for side in Hostly Bertram; do
  wait_line $side '^autotest: net players=2 ' ||
    { cp "$SCRATCH/stderr_$side" "$SCRATCH/stderr"; fail "$side did not see the dead player dropped"; }
done
echo "silent for $((SECONDS - killed)) s when dropped"
dropped=$(sed -n 's/^autotest: net players=2 tick=\([0-9]*\)$/\1/p' "$SCRATCH/stderr_Hostly" | head -n 1)
# The two play on in step, 600 ticks past the drop.
to=$(((dropped / 200 + 3) * 200))
for side in Hostly Bertram; do
  wait_mark $side $to 90 ||
    { cp "$SCRATCH/stderr_$side" "$SCRATCH/stderr"; fail "$side's world stopped at tick $(last_mark $side) after the drop"; }
done
same_marks 0 $to Hostly Bertram
for side in Hostly Bertram; do
  if grep -q 'a command for a tick already run' "$SCRATCH/stderr_$side"; then
    cp "$SCRATCH/stderr_$side" "$SCRATCH/stderr"
    fail "$side had a command for a tick it had already run"
  fi
  grep -q '^autotest: net left ' "$SCRATCH/stderr_$side" && fail "$side's game ended"
done
grep -q '^autotest: net players=1 ' "$SCRATCH/stderr_Hostly" && fail "the host dropped the honest joiner"
drive Hostly shot "$SCRATCH/a_after_drop.png"
drive Bertram shot "$SCRATCH/b_after_drop.png"
echo "mp_killed_player: ok"
