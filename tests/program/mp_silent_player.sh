# A player whose game falls silent (the process stopped, its connection
# left open) in a networked game of two started from the menus:
#  - more than 10 s of silence: the host's screen shows the lag notice
#    naming him, with the seconds left and the Remove button (captured as
#    soon as it shows: a_lag_notice.png);
#  - more than 60 s: the host drops him (the lag rules in wall-clock
#    milliseconds, so this run lasts a little over a minute of silence); the
#    host's message line says he left, and the host, the last player with a
#    living lord, plays on to his victory.
# The timings themselves are pinned by the unit tests (LagRules); here the
# order is checked: no drop before the notice, the game going on after it.
source "$(dirname "$0")/common.inc"
source "$(dirname "$0")/multiplayer.inc"
trap mp_cleanup EXIT
mp_start Hostly
mp_start Quiet
mp_running Hostly
mp_running Quiet

PORT=$((20000 + ($$ + 104729) % 20000))
host_from_menus Hostly $PORT
join_from_menus Quiet $PORT
wait_line Hostly '^autotest: net lobby slot=1 players=2$' || fail "the host did not see the joiner"
host_starts Hostly 2
for side in Hostly Quiet; do
  wait_line $side '^autotest: game view map=Four Keeps.map mode=3 ' ||
    { cp "$SCRATCH/stderr_$side" "$SCRATCH/stderr"; fail "$side did not reach the game view"; }
  wait_mark $side 400 || { cp "$SCRATCH/stderr_$side" "$SCRATCH/stderr"; fail "$side's world did not move"; }
done
grep -q 'autotest: net lag notice slot=2' "$SCRATCH/stderr_Hostly" && fail "a lag notice before any silence"

# The joiner's game stops dead; its connection stays open.
QUIET=$(game_pid Quiet)
[ -n "$QUIET" ] || fail "no game process of Quiet"
kill -STOP "$QUIET"
stopped=$SECONDS
# The notice is looked at as soon as the host shows it (it stays until the
# drop, 50 s later by the lag rules' clock): it names the player (white
# text in its box, 308..716 x 74..170 of the display), in the picture kept.
text=$(drive Hostly await '^autotest: net lag notice slot=2 text=0 ' wait 0.5 shot "$SCRATCH/a_lag_notice.png" \
  white 308 74 716 170) || { cp "$SCRATCH/stderr_Hostly" "$SCRATCH/stderr"; fail "no lag notice about the silent player"; }
noticed=$((SECONDS - stopped))
notice_line=$(grep -n '^autotest: net lag notice slot=2 text=0 ' "$SCRATCH/stderr_Hostly" | head -n 1 | cut -d: -f1)
drop_line=$(grep -n '^autotest: net players=1 ' "$SCRATCH/stderr_Hostly" | head -n 1 | cut -d: -f1 || true)
[ -z "$drop_line" ] || [ "$drop_line" -gt "$notice_line" ] || fail "the silent player was dropped before the notice"
[ "$text" -gt 200 ] || fail "the lag notice shows no text ($text white pixels)"
# Dropped after a minute of silence; the host plays on.
wait_line Hostly '^autotest: net players=1 ' ||
  { cp "$SCRATCH/stderr_Hostly" "$SCRATCH/stderr"; fail "the silent player was never dropped"; }
echo "silent for $((SECONDS - stopped)) s when dropped (notice after $noticed s)"
grep -q '^autotest: net message slot=2 text=has left the game.$' "$SCRATCH/stderr_Hostly" ||
  fail "the host's message line did not say that the player left"
# The last player with a living lord wins: the world ran on to the decision
# and the victory screen (29) follows.
wait_line Hostly '^autotest: net screen=29$' ||
  { cp "$SCRATCH/stderr_Hostly" "$SCRATCH/stderr"; fail "the host's game did not go on to its victory"; }
drive Hostly wait 0.5 shot "$SCRATCH/a_after_drop.png"
echo "mp_silent_player: ok"
