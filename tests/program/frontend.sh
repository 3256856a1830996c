# The front end under Xvfb with the data kit's art: start-up reaches the
# main menu (the greeting knows the player's name), the quit question over
# the main menu, the in-game menu over a running game, and the load list
# showing a game saved by an earlier run; a first run without a name stops
# at the name entry.
source "$(dirname "$0")/common.inc"
command -v xvfb-run >/dev/null || fail "xvfb-run is not installed"
unset SDL_VIDEODRIVER

# The pixel (x, y) of the capture as "R G B" in decimal.
pixel() {
  local file="$VALDREMARK_DATA/screen_capture.bmp" x=$1 y=$2
  local offset=$((54 + 3 * ((599 - y) * 800 + x)))
  od -An -tu1 -j "$offset" -N 3 "$file" | awk '{print $3, $2, $1}'
}

# run NAME INSTRUCTIONS: one run at 800 x 600 that captures frame 20 and
# quits after frame 30; the capture is kept as NAME.bmp.
run() {
  local name=$1 spec=$2
  rm -f "$VALDREMARK_DATA/screen_capture.bmp"
  set +e
  VALDREMARK_AUTOTEST="ticks=1,mode=1,capture=20,quit=30,min_ticks=1,$spec" \
    timeout 120 xvfb-run -a -s "-screen 0 1024x768x24" "$PROGRAM" 2>"$SCRATCH/stderr"
  local code=$?
  set -e
  check_run $code
  grep -q '^autotest: capture written$' "$SCRATCH/stderr" || fail "capture not written ($name)"
  check_capture 800 600
  cp "$VALDREMARK_DATA/screen_capture.bmp" "$SCRATCH/$name.bmp"
}

# pixel_count_light X Y W H: light pixels (every channel above 180) in the box.
pixel_count_light() {
  local x0=$1 y0=$2 w=$3 h=$4 n=0 y
  for ((y = y0; y < y0 + h; y++)); do
    local offset=$((54 + 3 * ((599 - y) * 800 + x0)))
    n=$((n + $(od -An -tu1 -v -j "$offset" -N $((3 * w)) "$VALDREMARK_DATA/screen_capture.bmp" |
      tr -s ' \n' '\n' | grep -v '^$' | paste - - - | awk '$1 > 180 && $2 > 180 && $3 > 180 {c++} END {print c + 0}')))
  done
  echo "$n"
}

# is COLOUR X Y: the capture's pixel is of that kind.
is() {
  local kind=$1 x=$2 y=$3 r g b
  read -r r g b <<<"$(pixel "$x" "$y")"
  case $kind in
    red) [ "$r" -gt 110 ] && [ "$g" -lt 70 ] && [ "$b" -lt 60 ] ;;
    dim-red) [ "$r" -gt 50 ] && [ "$r" -lt 100 ] && [ "$g" -lt 40 ] ;;
    parchment) [ "$r" -gt 190 ] && [ "$g" -gt 170 ] && [ "$b" -gt 120 ] ;;
    dark) [ "$r" -lt 60 ] && [ "$g" -lt 60 ] && [ "$b" -lt 60 ] ;;
    *) return 1 ;;
  esac || fail "pixel $x,$y is $r $g $b, not $kind"
}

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

# The in-game menu over the fixture castle: the world around, the panel's
# frame at the centre.
run game_menu "name=Tester,map=fixture_castle,act=game_menu,act_frame=5"
grep -q '^autotest: map loaded$' "$SCRATCH/stderr" || fail "the map did not load"
cmp -s "$SCRATCH/game_menu.bmp" "$SCRATCH/main_menu.bmp" && fail "the game menu run shows the main menu"
light=$(pixel_count_light 300 200 200 250)
[ "$light" -gt 200 ] || fail "no game menu over the game ($light light pixels)"

# A game saved by one run shows in the next run's load list.
run save "name=Tester,map=fixture_castle,act=save:castle_one,act_frame=5"
grep -q '^autotest: save written$' "$SCRATCH/stderr" || fail "the game was not saved"
[ -f "$VALDREMARK_DATA/saves/castle_one.sav" ] || fail "no saves/castle_one.sav"
run load_list "name=Tester,act=load_list,act_frame=5"
grep -q '^autotest: list shows 1 files$' "$SCRATCH/stderr" || fail "the load list does not show the saved game"

# No name yet: the greeting asks for one over the name-entry picture.
rm -f "$VALDREMARK_DATA/valdremark.cfg"
run no_name "name=-"
cmp -s "$SCRATCH/no_name.bmp" "$SCRATCH/main_menu.bmp" && fail "the main menu shows without a name"
echo "frontend: ok"
