# Two players on one machine host and join a networked game from the menus
# (a game process on an X display each, real clicks at a hand's pace); two
# more players join it with the test player (vk-netplay, ready in the lobby)
# and hold the game back by their heartbeats:
#  - Dunstan, from tick 100, sends his heartbeats to the host alone (the
#    host would hear him while every other machine waited for him at the
#    lock-step gate): heartbeats go to everyone, so the host removes him at
#    once, as at fault;
#  - Edwin, from tick 150, runs no tick but goes on telling tick 150 ten
#    times a second and answering pings (a heartbeat that lets nothing go on
#    is no answer): the host shows the lag notice about him after 10 s and
#    drops him after 60 s, by the lag rules' wall clock, as a silent player;
#  - the host and the joiner play on, 600 ticks past the drop, with the same
#    sync totals at every mark.
source "$(dirname "$0")/common.inc"
source "$(dirname "$0")/multiplayer.inc"
NETPLAY="$(dirname "$PROGRAM")/vk-netplay"
[ -x "$NETPLAY" ] || fail "no test player beside the program"
declare -A TOOL_PID
tool_cleanup() {
  local p
  for p in "${TOOL_PID[@]}"; do kill "$p" 2>/dev/null || true; done
  mp_cleanup
}
trap tool_cleanup EXIT

# tool_join NAME PORT CHEAT: the test player joins from a data folder of its
# own (the host's map is read there) and says ready.
tool_join() {
  local name=$1
  cp -R "$KIT_HOME/kit/." "$SCRATCH/data_$name"
  "$NETPLAY" --join "$2" --name "$name" --dir "$SCRATCH/data_$name" --ready --paced --ticks 100000 \
    --deadline 600 --cheat "$3" >"$SCRATCH/out_$name" 2>"$SCRATCH/stderr_$name" &
  TOOL_PID[$name]=$!
}

mp_start Hostly
mp_start Bertram
mp_running Hostly
mp_running Bertram

PORT=$((20000 + ($$ + 32452) % 20000))
host_from_menus Hostly $PORT
join_from_menus Bertram $PORT
wait_line Hostly '^autotest: net lobby slot=1 players=2$' || fail "the host did not see the joiner"
tool_join Dunstan $PORT host-heartbeats@100
wait_line Hostly '^autotest: net lobby slot=1 players=3$' || fail "the host did not see Dunstan"
tool_join Edwin $PORT repeat-heartbeats@150
wait_line Hostly '^autotest: net lobby slot=1 players=4$' || fail "the host did not see Edwin"
host_starts Hostly 4
for side in Hostly Bertram; do
  wait_line $side '^autotest: game view map=Four Keeps.map mode=3 ' ||
    { cp "$SCRATCH/stderr_$side" "$SCRATCH/stderr"; fail "$side did not reach the game view"; }
done

# Dunstan goes as at fault (63) as soon as his heartbeats go to the host alone.
wait_for_line "$SCRATCH/out_Dunstan" '^cheat host-heartbeats at 100$' ||
  fail "Dunstan's heartbeats did not turn to the host"
for side in Hostly Bertram; do
  wait_line $side '^autotest: net players=3 ' ||
    { cp "$SCRATCH/stderr_$side" "$SCRATCH/stderr"; fail "$side did not see Dunstan go"; }
done
wait "${TOOL_PID[Dunstan]}" && fail "Dunstan played on" || code=$?
[ "$code" -eq 3 ] || { cp "$SCRATCH/out_Dunstan" "$SCRATCH/stderr"; fail "Dunstan was not removed (exit $code)"; }
unset 'TOOL_PID[Dunstan]'

# Edwin's ticks stand still at 150 while his heartbeats come: warned, then dropped.
wait_line Hostly '^autotest: net lag notice slot=4 text=0 ' ||
  { cp "$SCRATCH/stderr_Hostly" "$SCRATCH/stderr"; fail "no lag notice about Edwin"; }
noticed=$SECONDS
grep -q '^autotest: net players=2 ' "$SCRATCH/stderr_Hostly" && fail "Edwin was dropped before the notice"
for side in Hostly Bertram; do
  wait_line $side '^autotest: net players=2 ' ||
    { cp "$SCRATCH/stderr_$side" "$SCRATCH/stderr"; fail "$side did not see Edwin dropped"; }
done
echo "Edwin dropped $((SECONDS - noticed)) s after the notice"
wait "${TOOL_PID[Edwin]}" && fail "Edwin played on" || code=$?
[ "$code" -eq 3 ] || { cp "$SCRATCH/out_Edwin" "$SCRATCH/stderr"; fail "Edwin was not removed (exit $code)"; }
unset 'TOOL_PID[Edwin]'

# The two play on in step.
dropped=$(sed -n 's/^autotest: net players=2 tick=\([0-9]*\)$/\1/p' "$SCRATCH/stderr_Hostly" | head -n 1)
to=$(((dropped / 200 + 3) * 200))
for side in Hostly Bertram; do
  wait_mark $side $to 90 ||
    { cp "$SCRATCH/stderr_$side" "$SCRATCH/stderr"; fail "$side's world stopped at tick $(last_mark $side)"; }
done
same_marks 0 $to Hostly Bertram
for side in Hostly Bertram; do
  grep -q '^autotest: net left ' "$SCRATCH/stderr_$side" && fail "$side's game ended"
done
drive Hostly shot "$SCRATCH/a_after_drop.png"
echo "mp_hostile_heartbeats: ok"
