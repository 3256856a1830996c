# The host of a networked game of two leaves; the player left takes the game
# over and, back from its end, hosts the next one, which the one who left
# joins again: two new users on one machine, each game on an X display of
# its own, by real clicks and keys at a hand's pace (the 800 x 600 layout at
# 112,64 of the 1024 x 768 display):
#  - Hostly hosts on a port of its own, Joiner joins 127.0.0.1 and is Ready,
#    Hostly Ready and Start: both play "Four Keeps";
#  - Hostly leaves by the game menu (Escape, Leave, Leave the game) and is
#    back on the connection popup; Joiner's game says "1 player looks for a
#    new host", Joiner hosts the game now ("is the host now." on his message
#    line), the old host's lord goes and Joiner, alone, has won: clicks go
#    on through the victory and the results to the game setup, where Joiner
#    is the host in slot 1 (a game of his own on the typed port, named
#    "Valdremark-Joiner");
#  - Hostly, on the connection popup, types 127.0.0.1 and Join: the list
#    shows Joiner's game; its row and Join lead to its setup, Ready; Joiner
#    sees two players, Ready and Start: both play the next game.
# Waits are bounded and wait for what the programs say.
source "$(dirname "$0")/common.inc"
source "$(dirname "$0")/multiplayer.inc"
trap mp_cleanup EXIT
export VALDREMARK_LAN_BROADCAST=127.255.255.255
mp_start Hostly
mp_start Joiner
mp_running Hostly
mp_running Joiner

PORT=$((20000 + ($$ + 4409) % 20000))
host_from_menus Hostly $PORT
join_from_menus Joiner $PORT
wait_line Hostly '^autotest: net lobby slot=1 players=2$' || fail "the host did not see the joiner"
host_starts Hostly 2
for side in Hostly Joiner; do
  wait_line $side '^autotest: game view map=Four Keeps.map mode=3 ' ||
    { cp "$SCRATCH/stderr_$side" "$SCRATCH/stderr"; fail "$side did not reach the game view"; }
done
wait_mark Joiner 400 || { cp "$SCRATCH/stderr_Joiner" "$SCRATCH/stderr"; fail "the game did not run"; }

# The host leaves: back on the connection popup (its second showing).
leave_game Hostly
wait_line Hostly '^autotest: net left ' || { cp "$SCRATCH/stderr_Hostly" "$SCRATCH/stderr"; fail "the host did not leave"; }
wait_line Hostly '^autotest: net screen=19$' 2 || fail "the host who left is not on the connection screen"
drive Hostly wait 1 shot "$SCRATCH/a_left.png"

# The player left takes the game over.
wait_line Joiner '^network: the host is gone; 1 player looks for a new host$' ||
  { cp "$SCRATCH/stderr_Joiner" "$SCRATCH/stderr"; fail "the player left did not look for a new host"; }
wait_line Joiner '^network: player 2 hosts the game now$' ||
  { cp "$SCRATCH/stderr_Joiner" "$SCRATCH/stderr"; fail "the player left did not take the game over"; }
wait_line Joiner '^autotest: net message slot=2 text=is the host now.$' ||
  fail "the new host's message line does not say he is the host now"
wait_line Joiner '^autotest: net screen=29$' ||
  { cp "$SCRATCH/stderr_Joiner" "$SCRATCH/stderr"; fail "the player left alone did not win"; }
drive Joiner wait 1 shot "$SCRATCH/b_victory.png"
# Clicks through the victory and the results to the game setup (the
# second time the setup shows on this machine).
setups() { grep -c '^autotest: net screen=20$' "$SCRATCH/stderr_Joiner"; }
for n in 1 2 3 4 5 6; do
  [ "$(setups)" -ge 2 ] && break
  drive Joiner move 512 384 wait 1 click 512 384 wait 2
done
[ "$(setups)" -ge 2 ] || { cp "$SCRATCH/stderr_Joiner" "$SCRATCH/stderr"; fail "the results did not lead to the game setup"; }
wait_line Joiner '^autotest: net lobby slot=1 players=1$' ||
  { cp "$SCRATCH/stderr_Joiner" "$SCRATCH/stderr"; fail "the new host does not host the game setup"; }
drive Joiner wait 1 shot "$SCRATCH/b_setup_alone.png"

# The one who left joins the new host's game at the typed port.
drive Hostly click 500 375 type 127.0.0.1 wait 0.3 click 510 519 wait 1.5
wait_line Hostly '^autotest: net games found=1 first=Valdremark-Joiner$' ||
  { cp "$SCRATCH/stderr_Hostly" "$SCRATCH/stderr"; fail "the new host's game is not found at its address"; }
drive Hostly wait 0.5 shot "$SCRATCH/a_list.png" click 500 281 wait 0.3 click 400 509 wait 1.5
wait_line Hostly '^autotest: net lobby slot=2 players=2$' ||
  { cp "$SCRATCH/stderr_Hostly" "$SCRATCH/stderr"; fail "the one who left did not join the new host's setup"; }
drive Hostly click 480 624 wait 1
wait_line Joiner '^autotest: net lobby slot=1 players=2$' || fail "the new host did not see the player join"
host_starts Joiner 2
for side in Hostly Joiner; do
  for n in $(seq 1 600); do
    [ "$(grep -c '^autotest: game view map=Four Keeps.map mode=3 ' "$SCRATCH/stderr_$side")" -ge 2 ] && break
    sleep 0.1
  done
  [ "$(grep -c '^autotest: game view map=Four Keeps.map mode=3 ' "$SCRATCH/stderr_$side")" -ge 2 ] ||
    { cp "$SCRATCH/stderr_$side" "$SCRATCH/stderr"; fail "$side did not reach the next game"; }
done
drive Joiner wait 1 shot "$SCRATCH/b_next_game.png"
drive Hostly shot "$SCRATCH/a_next_game.png"
echo "mp_host_leaves: ok"
