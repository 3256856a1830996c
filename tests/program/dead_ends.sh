# Screens a new player reaches by clicking, under Xvfb: each shows itself and
# has its way back. The clicks are in the 800 x 600 layout; every click's
# release reports the screen it landed on, so a second click tells where the
# first one led. Frames and clicks are counted, not seconds.
source "$(dirname "$0")/common.inc"
source "$(dirname "$0")/frontend.inc"

# run_clicks NAME CAPTURE_FRAME CLICKS [MODE]: one run that captures the frame
# and quits 60 frames after it (after the last click); the capture is kept
# as NAME.bmp.
run_clicks() {
  local name=$1 capture=$2 clicks=$3 mode=${4:-1} extra=${5:-}
  rm -f "$VALDREMARK_DATA/screen_capture.bmp" "$VALDREMARK_DATA/valdremark.cfg"
  set +e
  VALDREMARK_AUTOTEST="name=Tester,mode=$mode,clicks=$clicks,capture=$capture,quit=$((capture + 60))$extra" \
    in_xvfb 1280x1024x24 "$SCRATCH/stderr" -- timeout "$(time_left)" "$PROGRAM"
  local code=$?
  set -e
  check_code "$code" "$name"
  grep -q '^autotest: capture written$' "$SCRATCH/stderr" || fail "capture not written ($name)"
  cp "$VALDREMARK_DATA/screen_capture.bmp" "$SCRATCH/$name.bmp"
}
clicked() {
  grep -q "^autotest: click $1 on screen $2\$" "$SCRATCH/stderr" || fail "no click at $1 on screen $2 ($3)"
}

# Map Editor, then New Landscape: the new map's size screen (31) shows the
# builder's dimmed picture, not the banners of the builder menu, and its
# Back returns to the builder menu, whose own Back is then clicked.
run_clicks new_landscape 45 "10/450/200;30/300/190;50/80/450;70/80/450"
clicked 450,200 41 "the main menu's Map Editor"
clicked 300,190 44 "the builder menu's New Landscape"
clicked 80,450 31 "the new map screen's Back"
clicked 80,450 44 "back on the builder menu"
cp "$SCRATCH/new_landscape.bmp" "$VALDREMARK_DATA/screen_capture.bmp"
is dark 465 250
is parchment 30 440

# Credits (the box under the main menu's banners): a click anywhere leaves
# for the main menu.
run_clicks credits 25 "10/340/520;30/400/300;50/400/300"
clicked 340,520 41 "the main menu's credits"
clicked 400,300 45 "a click on the credits"
clicked 400,300 41 "back on the main menu"

# The combat menu's Multiplayer: its Back (in the connection popup) leads
# to the combat menu.
run_clicks multiplayer 45 "10/150/200;30/626/200;50/530/453;70/400/40"
clicked 150,200 41 "the main menu's Combat"
clicked 626,200 42 "the combat menu's Multiplayer"
clicked 530,453 19 "the multiplayer screen's Back"
clicked 400,40 42 "on the combat menu"

# In a game, the panel's briefing button: the briefing's Start leads back,
# and the game goes on (the next click lands on the game view).
run_clicks briefing 60 "20/525/520;40/720/515;60/400/100" 1 ",custom=Meadowlands,tab=0,min_ticks=1"
clicked 525,520 14 "the panel's briefing button"
clicked 720,515 28 "the briefing's Start"
clicked 400,100 14 "back on the game view"

# A game left at 1024 x 768: the main menu draws its picture with nothing of
# the game around it.
run_clicks leave_1024 60 "10/398/307;25/338/270" 2 ",custom=Meadowlands,tab=0,min_ticks=1,act=game_menu,act_frame=5"
clicked 398,307 14 "the game menu's Leave"
clicked 338,270 14 "the question's Yes"
file="$SCRATCH/leave_1024.bmp"
margin_pixel() {
  local x=$1 y=$2
  od -An -tu1 -j $((54 + 3 * ((767 - y) * 1024 + x))) -N 3 "$file" | awk '{print $1 + $2 + $3}'
}
for point in "20 700" "1000 700" "512 20" "60 400"; do
  set -- $point
  [ "$(margin_pixel "$1" "$2")" -eq 0 ] || fail "the main menu at 1024 x 768 leaves pixels at $1,$2"
done
# The picture itself is there.
[ "$(margin_pixel 512 400)" -gt 0 ] || fail "no main menu picture at 1024 x 768"

echo "dead_ends: ok"
