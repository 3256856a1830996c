# Two copies of the game on one machine, both with the settings file's name
# "Tester" (a newcomer who starts the game twice): each game on an X display
# of its own, by real clicks and keys at a hand's pace (the 800 x 600 layout
# at 112,64 of the 1024 x 768 display):
#  - the first copy hosts, the second joins: on both game setups the two
#    players have names that tell them apart, the same on both machines
#    (the second slot's "Tester (2)");
#  - they play "Four Keeps"; the host leaves by the game menu: the player
#    left is told "Tester has left the game." of the host, and that he,
#    "Tester (2)", is victorious (the result box over the game view), and
#    the results list both by their own names.
# Waits are bounded and wait for what the programs say.
source "$(dirname "$0")/common.inc"
source "$(dirname "$0")/multiplayer.inc"
trap mp_cleanup EXIT
export VALDREMARK_LAN_BROADCAST=127.255.255.255
mp_start Hostly VALDREMARK_AUTOTEST=name=Tester,screens=1
mp_start Joiner VALDREMARK_AUTOTEST=name=Tester,screens=1
mp_running Hostly
mp_running Joiner

# name_of NAME SLOT: the name the player's game shows for the slot, as it
# said last.
name_of() { sed -n "s/^autotest: net name slot=$2 name=//p" "$SCRATCH/stderr_$1" | tail -n 1; }
names_are() { [ "$(name_of "$1" 1)" = "$2" ] && [ "$(name_of "$1" 2)" = "$3" ]; }

PORT=$((20000 + ($$ + 7919) % 20000))
host_from_menus Hostly $PORT
join_from_menus Joiner $PORT
wait_line Hostly '^autotest: net lobby slot=1 players=2$' || fail "the host did not see the joiner"
for side in Hostly Joiner; do
  wait_until $side "the two names on $side's game setup" names_are $side "Tester" "Tester (2)" ||
    { cp "$SCRATCH/stderr_$side" "$SCRATCH/stderr"; fail "$side's game setup names the players '$(name_of $side 1)' and '$(name_of $side 2)'"; }
done
drive Joiner wait 0.5 shot "$SCRATCH/b_setup.png"
host_starts Hostly 2
for side in Hostly Joiner; do
  wait_line $side '^autotest: game view map=Four Keeps.map mode=3 ' ||
    { cp "$SCRATCH/stderr_$side" "$SCRATCH/stderr"; fail "$side did not reach the game view"; }
done
wait_mark Joiner 400 || { cp "$SCRATCH/stderr_Joiner" "$SCRATCH/stderr"; fail "the game did not run"; }
drive Joiner shot "$SCRATCH/b_game.png"
# A look at the page of his keep's middle door (the keep's front, left of
# the view's centre), and back to the game view.
drive Joiner click 425 398 wait 1 shot "$SCRATCH/b_keep_door.png" rclick 600 200 wait 0.5

# The host leaves; the player left is told who left, and wins. His eye is
# on the game view meanwhile: the result box shows for 8 s of the game's
# clock once the game is decided, the message line for 10 s.
drive Joiner await '^autotest: outcome 1 ' shot "$SCRATCH/b_result_box.png" &
eye=$!
leave_game Hostly
wait "$eye" || fail "the player left did not see the game decided"
wait_line Joiner '^autotest: net message line=Tester has left the game\.$' ||
  { cp "$SCRATCH/stderr_Joiner" "$SCRATCH/stderr"; fail "the player left is not told that Tester (the host) left"; }
wait_line Joiner '^autotest: net screen=29$' ||
  { cp "$SCRATCH/stderr_Joiner" "$SCRATCH/stderr"; fail "the player left alone did not win"; }
drive Joiner wait 1 shot "$SCRATCH/b_results.png"
echo "mp_same_name: ok"
