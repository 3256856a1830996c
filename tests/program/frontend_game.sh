# The menu panels of a running game under Xvfb: the in-game menu over the
# fixture castle, and the load list showing a game saved by an earlier run.
source "$(dirname "$0")/common.inc"
source "$(dirname "$0")/frontend.inc"

# The in-game menu over the fixture castle: the world around, the panel's
# frame at the centre.
run game_menu "name=Tester,map=fixture_castle,act=game_menu,act_frame=5"
grep -q '^autotest: map loaded$' "$SCRATCH/stderr" || fail "the map did not load"
light=$(pixel_count_light 300 200 200 250)
[ "$light" -gt 200 ] || fail "no game menu over the game ($light light pixels)"

# A game saved by one run shows in the next run's load list.
run save "name=Tester,map=fixture_castle,act=save:castle_one,act_frame=5"
grep -q '^autotest: save written$' "$SCRATCH/stderr" || fail "the game was not saved"
[ -f "$VALDREMARK_DATA/saves/castle_one.sav" ] || fail "no saves/castle_one.sav"
run load_list "name=Tester,act=load_list,act_frame=5"
grep -q '^autotest: list shows 1 files$' "$SCRATCH/stderr" || fail "the load list does not show the saved game"

echo "frontend_game: ok"
