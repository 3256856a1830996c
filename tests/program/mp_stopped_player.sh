# Three players on one machine play a networked game from the menus (a game
# process on an X display each, real clicks at a hand's pace), and the
# second joiner's process is stopped mid-game (SIGSTOP: his connection stays
# open but says nothing, as a machine that hangs):
#  - the host and the other joiner wait for him at the lock-step gate; the
#    host warns about him after 10 s (the lag notice) and drops him after
#    60 s, by the lag rules' wall clock;
#  - the two go on, 600 ticks past the drop, with the same sync totals at
#    every mark; neither ever runs a tick before every command for it could
#    have come (no command for a tick already run), and the honest joiner
#    is not dropped;
#  - the stopped process goes on again (SIGCONT) after the drop: it is out
#    of the game and told so: it leaves for the connection popup, with the
#    removal notice above it and "Cedric has been dropped." under its title
#    (shot at once, the notice shows for 5 s: c_removed.png); it neither
#    takes the host for gone nor hosts a game of its own; the two still play
#    on in step.
source "$(dirname "$0")/common.inc"
source "$(dirname "$0")/multiplayer.inc"
trap mp_cleanup EXIT
mp_start Hostly
mp_start Bertram
mp_start Cedric
mp_running Hostly
mp_running Bertram
mp_running Cedric

PORT=$((20000 + ($$ + 27644) % 20000))
three_player_game $PORT

# Cedric's process stops where it stands.
CEDRIC=$(game_pid Cedric)
[ -n "$CEDRIC" ] || fail "no game process of Cedric"
kill -STOP "$CEDRIC"
stopped=$SECONDS
wait_line Hostly '^autotest: net lag notice slot=3 text=0 ' ||
  { kill -CONT "$CEDRIC"; cp "$SCRATCH/stderr_Hostly" "$SCRATCH/stderr"; fail "no lag notice about the stopped player"; }
drive Hostly shot "$SCRATCH/a_lag_notice.png"
for side in Hostly Bertram; do
  wait_line $side '^autotest: net players=2 ' ||
    { kill -CONT "$CEDRIC"; cp "$SCRATCH/stderr_$side" "$SCRATCH/stderr"; fail "$side did not see the stopped player dropped"; }
done
echo "stopped for $((SECONDS - stopped)) s when dropped"
dropped=$(sed -n 's/^autotest: net players=2 tick=\([0-9]*\)$/\1/p' "$SCRATCH/stderr_Hostly" | head -n 1)
to=$(((dropped / 200 + 3) * 200))
# The host's world goes on at most 40 ticks a second: 200 ticks past the
# drop, Cedric has been silent for more than the 60 s of the lag rules and
# the second of his own margin (he knows he was dropped).
wait_mark Hostly $((dropped / 200 * 200 + 400)) 90 ||
  { kill -CONT "$CEDRIC"; cp "$SCRATCH/stderr_Hostly" "$SCRATCH/stderr"; fail "the host's world stopped after the drop"; }

# Cedric's process goes on: it is out of the game, and told so.
n19=$(next Cedric 19)
kill -CONT "$CEDRIC"
resumed=$SECONDS
wait_line Cedric '^network: the others removed this player (timed out)$' ||
  { cp "$SCRATCH/stderr_Cedric" "$SCRATCH/stderr"; fail "Cedric was not told that he was removed"; }
drive Cedric await '^autotest: screen 19 ' "$n19" wait 0.5 shot "$SCRATCH/c_removed.png" ||
  { cp "$SCRATCH/stderr_Cedric" "$SCRATCH/stderr"; fail "Cedric is not back on the connection screen"; }
# The popup stands at 262,144 of the display: the notice's band above it
# (84..126), the line under its title (196..214), both in light text.
light() { python3 "$(dirname "$0")/shots.py" light "$SCRATCH/c_removed.png" "$@"; }
# The notice stands for the 5 s of his own clock after the removal, which
# comes after he goes on: a shot within 3 s of that (bash counts whole
# seconds) must show it; on a machine too busy to show the screen so soon,
# it may be gone.
if [ "$((SECONDS - resumed))" -le 3 ]; then
  [ "$(light 262 90 762 120)" -gt 100 ] || fail "no removal notice above Cedric's connection popup"
else
  echo "the connection screen came $((SECONDS - resumed)) s after Cedric went on: the notice's 5 s may be over"
fi
[ "$(light 262 194 762 216)" -gt 100 ] || fail "no line under the title of Cedric's connection popup"
for line in 'the host is gone' 'looks for a new host' 'hosts the game now'; do
  if grep -q "$line" "$SCRATCH/stderr_Cedric"; then
    cp "$SCRATCH/stderr_Cedric" "$SCRATCH/stderr"
    fail "Cedric's game said '$line'"
  fi
done
grep -q '^autotest: net screen=29$' "$SCRATCH/stderr_Cedric" && fail "Cedric's game went on to a result of its own"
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
drive Cedric shot "$SCRATCH/c_after_drop.png"
echo "mp_stopped_player: ok"
