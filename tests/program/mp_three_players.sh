# Three players on one machine play a networked game from the menus (each
# game process on an X display of its own, real clicks at a hand's pace):
# the host hosts, two joiners join 127.0.0.1, all Ready, the host Starts.
#  - every world runs 2,000 ticks in lock-step (the same sync totals at the
#    same ticks on the three machines);
#  - the host leaves by the game menu (Escape, Leave, Leave the game): the
#    two joiners find a new host, the lowest slot (Bertram, slot 2), whose
#    message line says he is the host now; Cedric reconnects to him, the old
#    host's lord goes and the two play on in step under the new host, 800
#    ticks past the repair that follows the change;
#  - then Cedric leaves the same way: the new host sees him go.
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
wait_line Hostly '^autotest: net lobby slot=1 players=2$' || fail "the host did not see the first joiner"
join_from_menus Cedric $PORT
wait_line Hostly '^autotest: net lobby slot=1 players=3$' || fail "the host did not see the second joiner"
host_starts Hostly 3
for side in Hostly Bertram Cedric; do
  wait_line $side '^autotest: game view map=Four Keeps.map mode=3 ' ||
    { cp "$SCRATCH/stderr_$side" "$SCRATCH/stderr"; fail "$side did not reach the game view"; }
done

# 2,000 ticks in lock-step.
for side in Hostly Bertram Cedric; do
  wait_mark $side 2000 ||
    { cp "$SCRATCH/stderr_$side" "$SCRATCH/stderr"; fail "$side's world stopped at tick $(last_mark $side)"; }
done
same_marks 0 2000 Hostly Bertram Cedric
grep -q '^autotest: net players=3 ' "$SCRATCH/stderr_Cedric" || fail "the game is not of three players"

# The host leaves by the menus; the two others play on under Bertram.
drive Bertram shot "$SCRATCH/b_before_host_left.png"
leave_game Hostly
wait_line Hostly '^autotest: net left ' || { cp "$SCRATCH/stderr_Hostly" "$SCRATCH/stderr"; fail "the host did not leave"; }
for side in Bertram Cedric; do
  wait_line $side '^network: player 2 hosts the game now$' ||
    { cp "$SCRATCH/stderr_$side" "$SCRATCH/stderr"; fail "$side found no new host"; }
  wait_line $side '^autotest: net players=2 ' ||
    { cp "$SCRATCH/stderr_$side" "$SCRATCH/stderr"; fail "$side did not see the old host's lord go"; }
done
grep -q '^autotest: net left ' "$SCRATCH/stderr_Bertram" && fail "Bertram's game ended with the host"
grep -q '^autotest: net left ' "$SCRATCH/stderr_Cedric" && fail "Cedric's game ended with the host"
wait_line Bertram '^autotest: net message slot=2 text=is the host now.$' ||
  fail "the new host's message line does not say he is the host now"
# The repair after the change takes a mark on both; the new host skips its
# next two sync checks, then marks every 200 ticks again. Every mark the new
# host took as the host up to the tick both have reached, Cedric took with
# the same total (the host may be a mark ahead of him when they are read).
wait_line Bertram '^autotest: net sync tick=[0-9]* total=[0-9a-f]* slot=2 host=1$' ||
  { cp "$SCRATCH/stderr_Bertram" "$SCRATCH/stderr"; fail "Bertram's world did not move as the host"; }
host_marks() { sed -n 's/^autotest: net sync tick=\([0-9]*\) total=\([0-9a-f]*\) slot=2 host=1$/\1 \2/p' "$SCRATCH/stderr_Bertram"; }
from=$(host_marks | head -n 1 | cut -d' ' -f1)
for side in Bertram Cedric; do
  wait_mark $side $((from + 800)) ||
    { cp "$SCRATCH/stderr_$side" "$SCRATCH/stderr"; fail "$side's world stopped under the new host (tick $(last_mark $side))"; }
done
[ "$(host_marks | wc -l)" -ge 3 ] || fail "the new host took fewer than 3 marks in 800 ticks"
while read -r tick want; do
  got=$(sync_marks Cedric | awk -v t="$tick" '$1 == t { print $2 }' | tail -n 1)
  [ "$got" = "$want" ] || fail "at tick $tick Cedric's world sums to '$got', the new host's to $want"
done < <(host_marks | awk -v t=$((from + 800)) '$1 <= t')
drive Bertram shot "$SCRATCH/b_new_host.png"
drive Cedric shot "$SCRATCH/c_new_host.png"

# Cedric leaves by the menus; the new host sees it.
leave_game Cedric
wait_line Cedric '^autotest: net left ' || { cp "$SCRATCH/stderr_Cedric" "$SCRATCH/stderr"; fail "Cedric did not leave"; }
wait_line Bertram '^autotest: net players=1 ' ||
  { cp "$SCRATCH/stderr_Bertram" "$SCRATCH/stderr"; fail "the new host did not see Cedric leave"; }
echo "mp_three_players: ok"
