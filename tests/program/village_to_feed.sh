# The first economic mission, "A Village to Feed" (a store of 100 bread
# within 24 months), won under Xvfb by a newcomer's road: real clicks at a
# hand's pace (xdrive.py) on the game's 800 x 600 window, no sound, nothing
# bought, every building put where the screen shows that it may stand.
#
# The road acts only on what the screens show. The menus and the build pages
# are clicked at their buttons. A building on the pointer is put down by
# reading its preview: the pointer is moved over the ground a tile at a
# time (a tile is 32 x 16 pixels: its neighbours lie (+-16, +-8) away),
# from a point of open ground that the screen shows, and at each point a
# screenshot is read: where the building may stand the preview is the
# building itself inside a yellow outline, where it may not the cells show
# red inside a red outline (preview_colours.py counts those colours, which
# nothing else on the screen has). The click goes where it shows good. The
# game's reports pace the road, never judge a place: the pointer standing
# still for three frames (by when its preview is drawn), the screens, the
# lord's number of buildings, the ticks; the refusal the hint line shows
# (own=1) is checked against what the hint line says. No tile coordinate is
# computed from the map.
#
# The world is held (xdrive.py hold, run, free) while the town is built, so
# every placement falls on a known tick however fast the machine runs, and
# no peasant walks onto a spot between its preview and its click: each
# click is followed by two ticks, in which the placement is made.
#  - main menu: Economics (293,157) -> Campaign (215,158) -> the first
#    economic mission's row (400,200), Start (690,490) -> its briefing:
#    Continue (720,515) -> the game view on mission33.map ("Choose a place
#    for your keep."), the keeps page open: the wooden keep (121,515).
#  - the keep on the open brown ground in the middle of the view; the game
#    then asks for a granary ("Now place a granary near your keep."), its
#    button (46,515): beside the keep's stockpile, on its right.
#  - the farms page (110,580): two wheat farms, its second button, on the
#    open ground in the view's upper left and behind the keep; the food
#    page (218,580): the mill, its second button, right of the granary;
#    three bakeries, its third button, below the stockpiles; the town page
#    (146,580): two houses, its third button, at the view's left edge,
#    above the campfire; the farms page: an orchard, its third button, right
#    of the mill.
# Each is looked for from a point of open ground as the screen shows it
# there (the buildings put down before included), outwards a tile at a time
# (two for the farms) until its preview shows good.
#  - after the mill, the second stockpile (the industry page (75,580), its
#    third button): the flour needs a pile of its own, the keep's four piles
#    holding the wood, stone and wheat the village starts with. The newcomer
#    puts it first a little way off the first stockpile (six tiles down and
#    to the left of its middle, where the preview shows red): the hint line
#    says that a new stockpile must stand against one side of one he has
#    (item 3 of the refusals, as the game reports it). He then moves it back
#    towards the first one a tile at a time until the preview shows the
#    stockpile itself, and clicks there: placed at the second try.
#  - the world let run, the keypad's + ten times: the game speed from 40 to
#    90 ticks a second.
# The run waits (bounded by the mission's ticks) for the victory, checks
# that the local lord won it through the scenario's own trigger (no goal
# given) with every building standing, then clicks on through the next
# mission's briefing to the main menu and quits.
source "$(dirname "$0")/common.inc"
command -v python3 >/dev/null || fail "python3 is not installed"
xvfb_start 1024x768x24
rm -f "$VALDREMARK_DATA/valdremark.cfg"
# Held from the start: no tick runs until the road lets the world run.
held_from_start
VALDREMARK_AUTOTEST="name=Tester,mode=1,screens=1,own=1" timeout "$(time_left)" "$PROGRAM" 2>"$SCRATCH/stderr" &
GAME=$!
watch "$GAME"
trap 'kill "$GAME" 2>/dev/null || true; kill "$XVFB_PID" 2>/dev/null || true; wait 2>/dev/null || true' EXIT
wait_for_line "$SCRATCH/stderr" '^autotest: running$' 100000 || fail "the game did not run"
$DRIVE wait 1 shot "$SCRATCH/menu.png"

source "$(dirname "$0")/window.inc"
find_window "$SCRATCH/menu.png"
shot_and_fail() {
  $DRIVE shot "$SCRATCH/failed.png"
  fail "$1 (a look: failed.png)"
}
# buildings: the lord's number of buildings as last reported.
buildings() { sed -n 's/^autotest: lord 1 buildings \([0-9]*\) at tick .*/\1/p' "$SCRATCH/stderr" | tail -n 1; }
# reported PATTERN: how many lines of the report match.
reported() { grep -c "$1" "$SCRATCH/stderr" || true; }

# look X Y W H: the pointer to (X, Y) of the layout, a look at the screen
# once the game reports that it stands still there, and what the preview
# shows in the box W x H pixels each way about it: "refused R accepted A"
# (xdrive.py's preview, which reads the display as preview_colours.py reads
# a screenshot). SHOT=1: the look is also kept as look.png.
AT=
look() {
  local x=$1 y=$2 w=$3 h=$4 n moved=()
  if [ "$AT" != "$x,$y" ]; then
    n=$(reported "^autotest: pointer still at $x,$y frame ")
    moved=(move "$x" "$y" await "^autotest: pointer still at $x,$y frame " $((n + 1)))
    AT="$x,$y"
  fi
  local x0=$((x - w < 0 ? 0 : x - w)) y0=$((y - h < 0 ? 0 : y - h))
  local x1=$((x + w > 800 ? 800 : x + w)) y1=$((y + h > 600 ? 600 : y + h))
  drive "${moved[@]}" ${SHOT:+shot "$SCRATCH/look.png"} preview "$x0" "$y0" "$x1" "$y1"
}
# good R A: the preview shows the building, whole, and nothing refused.
good() { [ "$2" -ge 100 ] && [ "$1" -lt 20 ]; }
# put NAME X Y: the click that puts the building down at (X, Y), two ticks
# of the world for its placement, and the lord's buildings grown.
put() {
  local before n
  before=$(buildings)
  n=$(reported '^autotest: press ')
  drive click "$2" "$3" await '^autotest: press ' $((n + 1))
  $DRIVE run 2 run 1
  [ "$(buildings)" != "$before" ] || shot_and_fail "the $1 was not placed where its preview showed good ($2,$3)"
  PLACED="$2 $3"
  echo "the $1 at ($2,$3) after $TRIED looks"
}
# place NAME X Y W H [STEP]: the building on the pointer is looked at from
# (X, Y) outwards, in rings of STEP tiles (1 by default), within the map's
# part of the window, until its preview shows good; clicked there.
place() {
  local name=$1 x=$2 y=$3 w=$4 h=$5 step=${6:-1} r a b px py read
  TRIED=0
  for r in 0 1 2 3 4 5 6 7; do
    for a in $(seq $((-r)) $r); do
      for b in $(seq $((-r)) $r); do
        [ "${a#-}" -eq "$r" ] || [ "${b#-}" -eq "$r" ] || continue
        px=$((x + 16 * step * (a - b))) py=$((y + 8 * step * (a + b)))
        [ "$px" -ge 8 ] && [ "$px" -le 792 ] && [ "$py" -ge 24 ] && [ "$py" -le 440 ] || continue
        TRIED=$((TRIED + 1))
        read -r _ refused _ accepted < <(look "$px" "$py" "$w" "$h")
        if good "$refused" "$accepted"; then
          put "$name" "$px" "$py"
          return 0
        fi
      done
    done
  done
  shot_and_fail "the $name showed good nowhere about ($x,$y)"
}
# button PAGE ID BUTTON: the building at BUTTON of build page ID (its button
# PAGE) on the pointer (window.inc's build_button).
button() {
  build_button "$1" "$2" "$3"
  AT=
}

drive click 293 157 wait 1 click 215 158 wait 1 click 400 200 wait 0.5 click 690 490 wait 2 click 720 515
wait_for_line "$SCRATCH/stderr" '^autotest: game view map=mission33.map ' 100000 ||
  fail "the briefing's Continue did not reach the first economic mission's game view"
grep -q '^autotest: game view map=mission33.map .* wood=150 stone=40 bread=60 gold=1000 ' "$SCRATCH/stderr" ||
  fail "the mission does not start with its goods"
drive wait 1 shot "$SCRATCH/start.png"

button 0 13 121
place keep 300 250 260 180
KEEP_AT=$PLACED
button 0 49 46
place granary 480 370 90 60
button 110 40 83
place "wheat farm" 120 120 170 100 2
button 110 40 83
place "wheat farm" 360 140 170 100 2
button 218 25 83
place mill 560 330 70 50
# The second stockpile, for the mill's flour. The first stands below and
# right of the keep, (80, 56) from the point where the keep was put down, as
# the screen shows it (its piles' "Stockpile" labels there).
read -r kx ky <<<"$KEEP_AT"
sx=$((kx + 80)) sy=$((ky + 56))
drive rclick 600 200 wait 0.5 shot "$SCRATCH/first_stockpile.png"
[ "$(light "$SCRATCH/first_stockpile.png" $((sx - 60)) $((sy - 50)) $((sx + 60)) $((sy + 20)))" -gt 100 ] ||
  shot_and_fail "no stockpile's labels at ($sx,$sy)"
button 75 20 121
# The first try: six tiles down and to the left of the first stockpile's
# middle, where the preview shows red.
tx=$((sx - 16 * 6)) ty=$((sy + 8 * 6))
read -r _ refused _ accepted < <(SHOT=1 look "$tx" "$ty" 100 60)
good "$refused" "$accepted" && shot_and_fail "six tiles off the first stockpile the preview shows good"
cp "$SCRATCH/look.png" "$SCRATCH/stockpile_refused_preview.png"
before_words=$(light "$SCRATCH/look.png" 10 430 620 470)
n=$(reported '^autotest: refusal 77/')
drive click "$tx" "$ty" await '^autotest: refusal 77/' $((n + 1))
[ "$(sed -n 's/^autotest: refusal \(77\/[0-9]*\) .*/\1/p' "$SCRATCH/stderr" | tail -n 1)" = 77/3 ] ||
  shot_and_fail "the refused stockpile's hint is not the stockpile's rule"
$DRIVE shot "$SCRATCH/stockpile_hint.png"
# The hint line's words, bright on the map above the panel.
[ "$(light "$SCRATCH/stockpile_hint.png" 10 430 620 470)" -gt $((before_words + 100)) ] ||
  shot_and_fail "no words on the hint line"
# Back towards the first stockpile, a tile at a time, until it shows good.
TRIED=1
placed=0
for k in 5 4 3; do
  px=$((sx - 16 * k)) py=$((sy + 8 * k))
  TRIED=$((TRIED + 1))
  read -r _ refused _ accepted < <(SHOT=1 look "$px" "$py" 100 60)
  if good "$refused" "$accepted"; then
    cp "$SCRATCH/look.png" "$SCRATCH/stockpile_good_preview.png"
    put "second stockpile" "$px" "$py"
    placed=1
    break
  fi
done
[ "$placed" = 1 ] || shot_and_fail "the second stockpile showed good nowhere between the first try and the first stockpile"
tries=$(($(reported '^autotest: refusal 77/') - n + 1))
[ "$tries" -le 2 ] || fail "the second stockpile took $tries tries"

button 218 25 121
place bakery 400 430 90 60
button 218 25 121
place bakery 260 430 90 60
button 218 25 121
place bakery 140 410 90 60
button 146 30 121
place house 60 280 90 60
button 146 30 121
place house 60 220 90 60
button 110 40 121
place orchard 660 410 200 120 2
drive rclick 600 200 wait 0.5 shot "$SCRATCH/town.png"

# The world runs on, faster: the months pass as fast as the machine
# computes them, to the victory screen (where the run ends) or the
# mission's end.
for n in $(seq 1 10); do drive move 400 250 key KP_Add; done
drive until 19200
# The victory screen and its word ("Prosperity", in the upper left of the
# window), within the mission's 24 months (19,200 ticks; the town wins in
# some 11,000).
victory_word 19200 60 96 190 118 150
# Won: the campaign goes on to the next economic mission's briefing (screen
# 28). Its Back (78,512) leads to the mission list (39), whose Back (85,490)
# leads to the economics menu (43), whose Back (79,457) to the main menu
# (41): Quit (79,457) and the question's Yes (326,333).
drive click 400 300 await '^autotest: screen 28 at .* outcome 1$' wait 1 shot "$SCRATCH/next_briefing.png"
drive click 78 512 wait 2 click 85 490 wait 2 click 79 457 wait 2 shot "$SCRATCH/menu_again.png" \
  click 79 457 wait 1 click 326 333
set +e
wait "$GAME"
code=$?
set -e
check_run $code
grep -q '^autotest: victory goals given' "$SCRATCH/stderr" && fail "the goals were given, not reached"
# The town: the keep's own buildings and the twelve placed.
built=$(sed -n 's/^autotest: lord 1 buildings \([0-9]*\) at tick .*/\1/p' "$SCRATCH/stderr" | sort -n | tail -n 1)
[ -n "$built" ] && [ "$built" -ge 20 ] || fail "the town was not built (lord 1 had $built buildings)"
ticks=$(sed -n 's/^autotest: outcome 1 at frame [0-9]* tick \([0-9]*\) .*/\1/p' "$SCRATCH/stderr" | head -n 1)
echo "A Village to Feed won by the bread chain at tick $ticks ($(grep '^autotest: outcome 1 at ' "$SCRATCH/stderr" | head -n 1))"
# The bakers must have worked: the start's 60 loaves and its 8 units of
# wheat (64 loaves) are not 100 before the first bakes, months in.
[ "$ticks" -ge 4000 ] || fail "won after $ticks ticks, too soon for the chain to have baked"
[ "$ticks" -le 19200 ] || fail "won after $ticks ticks, past the mission's 24 months"
echo "village_to_feed: ok"
