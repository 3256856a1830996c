# Three players on one machine play a networked game from the menus (each
# game process on an X display of its own, real clicks at a hand's pace):
# the host hosts, two joiners join 127.0.0.1, all Ready, the host Starts.
#  - every world runs 2,000 ticks in lock-step (the same sync totals at the
#    same ticks on the three machines);
#  - one joiner leaves by the game menu (Escape, Leave, Leave the game): the
#    other two see him go and play on, in step, 400 ticks more;
#  - then the host leaves the same way: the last joiner's game ends too
#    (it goes back to the connection screen, which names the host who left).
source "$(dirname "$0")/common.inc"
source "$(dirname "$0")/multiplayer.inc"
trap mp_cleanup EXIT
export VALDREMARK_LAN_BROADCAST=127.255.255.255
mp_start Hostly
mp_start Bertram
mp_start Cedric
mp_running Hostly
mp_running Bertram
mp_running Cedric

PORT=$((20000 + ($$ + 7919) % 20000))
host_from_menus Hostly $PORT
join_from_menus Bertram $PORT
wait_line Hostly '^autotest: net lobby slot=1 players=2$' 20 || fail "the host did not see the first joiner"
join_from_menus Cedric $PORT
wait_line Hostly '^autotest: net lobby slot=1 players=3$' 20 || fail "the host did not see the second joiner"
drive Hostly wait 1 click 480 624 wait 1 shot "$SCRATCH/a_ready.png" click 812 624
for side in Hostly Bertram Cedric; do
  wait_line $side '^autotest: game view map=Four Keeps.map mode=3 ' 60 ||
    { cp "$SCRATCH/stderr_$side" "$SCRATCH/stderr"; fail "$side did not reach the game view"; }
done

# 2,000 ticks in lock-step.
for side in Hostly Bertram Cedric; do
  wait_mark $side 2000 150 ||
    { cp "$SCRATCH/stderr_$side" "$SCRATCH/stderr"; fail "$side's world stopped at tick $(last_mark $side)"; }
done
same_marks 0 2000 Hostly Bertram Cedric
grep -q '^autotest: net players=3 ' "$SCRATCH/stderr_Cedric" || fail "the game is not of three players"

# Cedric leaves by the menus; the other two see it and play on.
drive Cedric shot "$SCRATCH/c_game.png"
leave_game Cedric
wait_line Cedric '^autotest: net left ' 20 || { cp "$SCRATCH/stderr_Cedric" "$SCRATCH/stderr"; fail "Cedric did not leave"; }
for side in Hostly Bertram; do
  wait_line $side '^autotest: net players=2 ' 30 ||
    { cp "$SCRATCH/stderr_$side" "$SCRATCH/stderr"; fail "$side did not see Cedric leave"; }
done
left_at=$(last_mark Hostly)
for side in Hostly Bertram; do
  wait_mark $side $((left_at + 400)) 90 ||
    { cp "$SCRATCH/stderr_$side" "$SCRATCH/stderr"; fail "$side's world stopped after Cedric left (tick $(last_mark $side))"; }
done
same_marks 0 $((left_at + 400)) Hostly Bertram
drive Bertram shot "$SCRATCH/b_after_leave.png"

# The host leaves: there is no host any more, and the game ends for Bertram
# too, who is back on the connection screen (19).
leave_game Hostly
wait_line Bertram '^network: the session ended (the host is gone)$' 30 ||
  { cp "$SCRATCH/stderr_Bertram" "$SCRATCH/stderr"; fail "Bertram did not hear the host go"; }
wait_line Bertram '^autotest: net left ' 20 || fail "Bertram's game did not end"
wait_line Bertram '^autotest: net screen=19$' 20 || fail "Bertram is not back on the connection screen"
drive Bertram wait 0.5 shot "$SCRATCH/b_host_gone.png"
echo "mp_three_players: ok"
