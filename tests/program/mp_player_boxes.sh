# The player boxes of a King of the Hill game, under Xvfb, by real clicks at
# a hand's pace on the 800 x 600 layout (the window at 112,64 of the
# 1024 x 768 display): the host hosts from the menus, the joiner joins
# 127.0.0.1; on the game setup the host switches on "No wall assaults" (row
# 83, at 10,380 of the layout: screen 212,459; it has nothing to do with the
# boxes), chooses the kit's hill map (the map list's second row, at 564,392:
# screen 712,466), both are ready and the host starts. On both game views
# the boxes stand at the top left: one 190 x 55 box every 200 pixels from
# layout x 5, y 10, the player's name in his colour (slot 1 blue, slot 2
# orange) and his hill count below it.
source "$(dirname "$0")/common.inc"
source "$(dirname "$0")/multiplayer.inc"
trap mp_cleanup EXIT
[ -f "$VALDREMARK_DATA/maps/King of the Hill.map" ] || fail "the kit wrote no King of the Hill map"

# colour_pixels PNG X0 Y0 X1 Y1 R G B: the pixels of the display's rectangle
# within 40 of the colour on each channel.
colour_pixels() { python3 "$(dirname "$0")/shots.py" colour "$@"; }

PORT=$((20000 + $$ % 20000))
mp_start Hostly
mp_start Joiner
mp_running Hostly
mp_running Joiner
host_from_menus Hostly $PORT
join_from_menus Joiner $PORT
wait_line Hostly '^autotest: net lobby slot=1 players=2$' || fail "the host did not see the joiner"
# Row 83 on, the hill map chosen, the host ready, start.
host_starts Hostly 2 click 212 459 wait 0.5 click 712 466 wait 1 shot "$SCRATCH/a_setup.png"
for side in Hostly Joiner; do
  wait_line $side '^autotest: game view map=King of the Hill.map mode=3 ' ||
    { cp "$SCRATCH/stderr_$side" "$SCRATCH/stderr"; fail "$side did not reach the game view"; }
done
drive Hostly wait 1.5 move 600 400 wait 0.5 shot "$SCRATCH/a_game.png"
drive Joiner move 600 400 wait 0.5 shot "$SCRATCH/b_game.png"
for side in a b; do
  # Slot 1's name in blue (R 16, G 20, B 176) in the first box, slot 2's in
  # orange (R 200, G 97, B 6) in the second.
  blue=$(colour_pixels "$SCRATCH/${side}_game.png" 117 74 307 129 16 20 176)
  orange=$(colour_pixels "$SCRATCH/${side}_game.png" 317 74 507 129 200 97 6)
  [ "$blue" -gt 15 ] || fail "$side: the first player's box shows no name in his colour ($blue pixels)"
  [ "$orange" -gt 15 ] || fail "$side: the second player's box shows no name in his colour ($orange pixels)"
done
echo "mp_player_boxes: ok"
