# The front end under Xvfb with the data kit's art: start-up reaches the
# main menu (the greeting knows the player's name), the quit question over
# the main menu, and a first run without a name stops at the name entry.
source "$(dirname "$0")/common.inc"
source "$(dirname "$0")/frontend.inc"

# Start-up to the main menu: the menu's red band, the combat banner at
# rest and the quit button's parchment.
run main_menu "name=Tester"
is red 400 2
is red $((74 + 75)) $((128 + 200))
is parchment $((10 + 70)) $((430 + 8))

# The quit question over the main menu: the dimmed picture, no buttons.
run quit "name=Tester,act=quit,act_frame=5"
is dim-red 400 2
is dark $((74 + 75)) $((128 + 200))
# The question's panel at the centre: its "Yes" and "No" labels are light.
light=$(pixel_count_light 300 330 140 20)
[ "$light" -gt 20 ] || fail "no labels in the question panel ($light light pixels)"

# No name yet: the greeting asks for one over the name-entry picture.
rm -f "$VALDREMARK_DATA/valdremark.cfg"
run no_name "name=-"
cmp -s "$SCRATCH/no_name.bmp" "$SCRATCH/main_menu.bmp" && fail "the main menu shows without a name"
echo "frontend_menus: ok"
