# Two new users on one machine play a networked game from the menus, under
# Xvfb (a display each), by real clicks and keys at a hand's pace on the
# 800 x 600 layout (the window sits at 112,64 of the 1024 x 768 display):
#  - the host: Combat (260,300) -> Multiplayer (737,300) -> the connection
#    popup, a port in the port field (500,475) -> Host (380,519) -> the
#    game setup;
#  - the joiner: the same road to the connection popup with the address
#    left empty: Join (510,519) lists the games of the local network (the
#    search's broadcast kept to the loopback here), where the host's game
#    shows under its session name "Valdremark-Hostly"; Back (620,508); then
#    the address field (500,375), "127.0.0.1", Join, the game found at that
#    address (500,281), Join (400,509) -> the game setup;
#  - the host steps the start level (297,304); both Ready (480,624), the
#    host's Start (812,624): both reach the game view of the map the host
#    chose (the first map that everyone can play, the kit's "Four Keeps");
#  - the joiner presses Enter on the game view, types "good luck" and
#    presses Enter: the line shows on the host's message line;
#  - both worlds run on in lock-step: each takes the sync marks of ticks 0
#    to 2,000 (one every 200 ticks), with one total per tick on both.
# Waits are bounded and wait for what the programs say, not for a time;
# the screenshots of both ends are kept in the scratch folder.
source "$(dirname "$0")/common.inc"
source "$(dirname "$0")/multiplayer.inc"
trap mp_cleanup EXIT
export VALDREMARK_LAN_BROADCAST=127.255.255.255
[ -f "$VALDREMARK_DATA/maps/Four Keeps.map" ] || fail "the kit wrote no four-keep map"
mp_start Hostly
mp_start Joiner
mp_running Hostly
mp_running Joiner

# A port of its own, typed into the port field on both ends.
PORT=$((20000 + $$ % 20000))
host_from_menus Hostly $PORT
drive Hostly shot "$SCRATCH/a_setup.png"
# The chosen map's preview picture (a green valley) fills its box.
grass=$(drive Hostly green 690 78 890 278)
[ "$grass" -gt 5000 ] || fail "the chosen map's preview picture did not show ($grass grass pixels)"

# The games of the local network: the host's, under its name.
drive Joiner await '^autotest: screen 41 ' wait 0.5 click 260 300 await '^autotest: screen 42 ' wait 1 click 737 300 \
  await '^autotest: screen 19 ' wait 1 click 500 475 type $PORT click 510 519
wait_line Joiner '^autotest: net games found=1 first=Valdremark-Hostly$' ||
  { cp "$SCRATCH/stderr_Joiner" "$SCRATCH/stderr"; fail "the list of the local network did not find the hosted game"; }
drive Joiner wait 0.5 shot "$SCRATCH/b_lan_list.png" click 620 508 wait 1
join_from_menus Joiner $PORT here
drive Joiner shot "$SCRATCH/b_setup.png"
wait_line Hostly '^autotest: net lobby slot=1 players=2$' || fail "the host did not see the joiner"
# The host steps the start level once (the row at 10,225 of the layout):
# level 3, whose start goods every machine gets with the options.
host_starts Hostly 2 click 297 304 wait 0.5
for side in Hostly Joiner; do
  wait_line $side '^autotest: game view map=Four Keeps.map mode=3 ' ||
    { cp "$SCRATCH/stderr_$side" "$SCRATCH/stderr"; fail "$side did not reach the game view"; }
  # Both start with the stone of the level the host chose (level 3: 96; the
  # keep's first ticks have already spent some of the wood and gold).
  grep -q '^autotest: game view map=Four Keeps.map mode=3 wood=[0-9]* stone=96 ' "$SCRATCH/stderr_$side" ||
    { cp "$SCRATCH/stderr_$side" "$SCRATCH/stderr"; fail "the start goods of $side are not the level's"; }
done
drive Hostly wait 1 shot "$SCRATCH/a_game.png"
drive Joiner shot "$SCRATCH/b_game.png"

# The message line of the host (the newest row at 4,367 of the layout, its
# text right of the goods column).
before=$(drive Hostly white 150 425 330 450)
drive Joiner move 500 300 wait 0.5 key Return wait 1 type "good luck" wait 0.5 shot "$SCRATCH/b_typed.png" key Return wait 0.5
wait_line Hostly '^autotest: net message slot=2 text=good luck$' || fail "the joiner's chat line did not reach the host"
# The line stays 10 s: a busy machine draws it a few frames later.
for n in 1 2 3 4 5 6; do
  after=$(drive Hostly wait 0.5 shot "$SCRATCH/a_chat.png" white 150 425 330 450)
  [ "$after" -gt $((before + 40)) ] && break
done
echo "white pixels on the host's message line: $before before, $after after"
drive Joiner shot "$SCRATCH/b_chat.png"
[ "$after" -gt $((before + 40)) ] || fail "the joiner's chat line did not show on the host ($before -> $after white pixels)"

# The worlds move, in step: 2,000 ticks with the same sums everywhere.
for side in Hostly Joiner; do
  wait_mark $side 2000 ||
    { cp "$SCRATCH/stderr_$side" "$SCRATCH/stderr"; fail "$side's world stopped at tick $(last_mark $side)"; }
done
same_marks 0 2000 Hostly Joiner
grep -q '^autotest: net players=2 ' "$SCRATCH/stderr_Joiner" || fail "the joiner's game is not of two players"
echo "mp_host_join: ok"
