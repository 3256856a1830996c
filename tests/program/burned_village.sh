# The first military mission, "The Burned Village" (30 people within 18
# months), won under Xvfb by a new player who does what its hints and its
# help page say: real clicks at a hand's pace (xdrive.py) on the game's
# 800 x 600 window, no sound, nothing bought. Positions are those of the
# 800 x 600 layout (the window's corner on the display is found on the first
# screenshot); the run uses only what the screens show: the menus' and the
# build menu's buttons, the hints' tick boxes found on the briefing's page,
# and ground that the build preview shows free.
#  - main menu: Combat (148,236) -> Military Campaign (148,236) -> the
#    mission list's Start (688,498) -> the opening story, which a right click
#    ends -> the briefing. Its Hints (380,493): each hint's tick box (the
#    last box of the page's column of boxes) is clicked until the three
#    hints show: the keep, a granary and houses (8 people each); people come
#    only while there is work (no one while 24 sit idle at the campfire);
#    food in the granary. Its Help (484,489): the mission's own page (thirty
#    people, its chain of buildings, six at work). Continue (724,514) -> the
#    game view.
#  - the world is held from the start: it runs only the ticks the run lets
#    it (the few that carry out each placement), however slow the machine.
#    Each building: its page and button of the build menu, then ground near
#    where the player wants it, tried point by point (a grid of the screen,
#    nearest first) until the preview under the pointer shows the building
#    in a yellow outline (a refused spot shows red cells in a red outline),
#    and a click there; the lord's number of buildings, as the
#    program reports it, says it stood (when the stores cannot pay yet, the
#    world runs 200 ticks and the spot is tried again). The village: the
#    wooden keep in the middle of the open ground, the granary beside it,
#    four woodcutters by the woods, a hunter and an orchard (six at work),
#    three houses (room for 32).
#  - the campfire's page (the keep's campfire, a click on it) says why people
#    stop coming; then the keypad's + ten times raises the game's speed and
#    the world runs on. The steward's word a month in (words=1 reports it),
#    then the victory, before the mission's 18 months (14,400 ticks) are
#    out.
# The run checks that the lord won by the scenario's own trigger (no goal
# given), clicks on through the victory screen, and looks at the score.
source "$(dirname "$0")/common.inc"
command -v python3 >/dev/null || fail "python3 is not installed"
xvfb_start 1024x768x24
rm -f "$VALDREMARK_DATA/valdremark.cfg"
held_from_start
VALDREMARK_AUTOTEST="name=Tester,mode=1,screens=1,words=1" timeout "$(time_left)" "$PROGRAM" 2>"$SCRATCH/stderr" &
GAME=$!
watch "$GAME"
trap 'kill "$GAME" 2>/dev/null; kill "$XVFB_PID" 2>/dev/null; wait 2>/dev/null || true' EXIT
wait_for_line "$SCRATCH/stderr" '^autotest: running$' || fail "the game did not run"
$DRIVE wait 1 shot "$SCRATCH/menu.png"

source "$(dirname "$0")/window.inc"
find_window "$SCRATCH/menu.png"
shot_and_fail() {
  $DRIVE shot "$SCRATCH/failed.png"
  kill "$GAME" 2>/dev/null
  fail "$1 (a look: failed.png)"
}
# seen PATTERN WHAT [FRAMES]: the report's line, waited for (a click's
# answer comes within a few frames; 2,000 by default).
seen() { wait_for_line "$SCRATCH/stderr" "$1" "${3:-2000}" || shot_and_fail "$2"; }

# --- the menus, the briefing's hints and help page ---
drive click 148 236
seen '^autotest: screen 42 ' "Combat did not open the combat menu"
drive wait 0.5 click 148 236
seen '^autotest: screen 38 ' "Military Campaign did not open the mission list"
drive wait 0.5 shot "$SCRATCH/list.png" click 688 498
seen '^autotest: screen 26 ' "the list's Start did not lead to the opening story"
drive wait 1 rclick 400 336
seen '^autotest: screen 28 ' "the story did not lead to the briefing"
drive wait 1 click 380 493 wait 1 shot "$SCRATCH/hints0.png"

# hint_boxes FILE: the tops of the hints' tick boxes on the briefing's hints
# page (layout rows), one a line: the dark red squares of the column at x 51.
hint_boxes() {
  SHOTS_FILE="$1" python3 -c '
import os, sys
sys.path.insert(0, os.environ["SHOTS_DIR"])
from shots import png_box
ox, oy = int(os.environ["OX"]), int(os.environ["OY"])
col = png_box(os.environ["SHOTS_FILE"], ox + 51, oy + 140, ox + 52, oy + 440)
top = None
for y, row in enumerate(col):
    r, g, b = row[0], row[1], row[2]
    box = r > 100 and r > g + 50 and r > b + 50
    if box and top is None:
        top = y
    elif not box and top is not None:
        if y - top >= 8:
            print(top + 140)
        top = None
'
}
export SHOTS_DIR="$(cd "$(dirname "$0")" && pwd)" OX OY
for n in 1 2 3; do
  box=$(hint_boxes "$SCRATCH/hints$((n - 1)).png" | tail -n 1)
  [ -n "$box" ] || shot_and_fail "no hint's tick box on the hints page (hint $n)"
  before=$(light "$SCRATCH/hints$((n - 1)).png" 60 140 790 440)
  drive click 55 $((box + 6)) wait 0.5 shot "$SCRATCH/hints$n.png"
  [ "$(light "$SCRATCH/hints$n.png" 60 140 790 440)" -gt $((before + 300)) ] ||
    shot_and_fail "the tick box of hint $n showed no hint"
done
drive click 484 489 wait 1 shot "$SCRATCH/help.png"
[ "$(light "$SCRATCH/help.png" 80 40 720 420)" -gt 3000 ] || shot_and_fail "the Help page showed no text"
drive click 724 514
seen '^autotest: game view map=mission1.map mode=0 ' "the briefing's Continue did not reach the first mission's game view"
# A few ticks: the woods' trees stand on the view.
drive wait 1 run 10 wait 0.5 shot "$SCRATCH/start.png"

# --- the village ---
# buildings: the lord's number of buildings as last reported.
buildings() { sed -n 's/^autotest: lord 1 buildings \([0-9]*\) at tick .*/\1/p' "$SCRATCH/stderr" | tail -n 1; }
held_tick() { sed -n 's/^autotest: held at tick \([0-9]*\)$/\1/p' "$SCRATCH/stderr" | tail -n 1; }
# shows_building X Y: the pointer moved to (X, Y), and once the game
# reports that it stands still there, whether the preview under it shows
# the building as one that may stand there: the yellow outline round it and
# none of the refusal's reds, in the box about the pointer (a farm's house
# stands at a corner of its fields) within the window, as xdrive.py's
# preview reads the display; prints the yellow outline's pixels, 0 when
# anything is refused.
shows_building() {
  local refused accepted n
  n=$(grep -c "^autotest: pointer still at $1,$2 frame " "$SCRATCH/stderr" || true)
  read -r _ refused _ accepted <<<"$(drive move "$1" "$2" await "^autotest: pointer still at $1,$2 frame " $((n + 1)) \
    preview $(($1 < 200 ? 0 : $1 - 200)) $(($2 < 220 ? 0 : $2 - 220)) $(($1 > 600 ? 800 : $1 + 200)) \
    $(($2 > 540 ? 600 : $2 + 60)))"
  if [ "$refused" -gt 0 ]; then echo 0; else echo "$accepted"; fi
}
# spots AX AY: points of the map view on a 32-pixel grid, nearest to
# (AX, AY) first, one "X Y" a line: the view from x 20 to 780 and y 20 to
# 404, less the goods and the time bar in its top left corner and the
# lord's face in its bottom right one, which take the clicks.
spots() {
  python3 -c '
import sys
ax, ay = int(sys.argv[1]), int(sys.argv[2])
pts = [(x, y) for x in range(20, 781, 32) for y in range(20, 405, 32)
       if not (x < 100 and y < 190) and not (x > 700 and y > 380)]
pts.sort(key=lambda p: ((p[0] - ax) ** 2 + (p[1] - ay) ** 2, p))
for x, y in pts[:60]:
    print(x, y)
' "$1" "$2"
}
# place NAME PAGE ID BUTTON AX AY: the building of build page ID (its
# button PAGE) at BUTTON on the pointer (window.inc's build_button), then the first spot near (AX, AY) whose
# preview shows the building; clicked, and the four ticks that carry out
# the command. When the lord's buildings do not grow (the stores cannot pay
# yet), the world runs 200 ticks and the spot is tried again, then the
# search starts anew (at most twenty times).
PLACED_X=0 PLACED_Y=0
place() {
  local name=$1 page=$2 id=$3 button=$4 ax=$5 ay=$6 before n x y good=''
  before=$(buildings)
  for n in $(seq 1 20); do
    build_button "$page" "$id" "$button"
    while read -r x y; do
      [ "$(shows_building "$x" "$y")" -ge 20 ] || continue
      good="$x $y"
      drive shot "$SCRATCH/preview.png" click "$x" "$y" pressed run 4 wait 0.3
      if [ "$(buildings)" != "$before" ]; then
        PLACED_X=$x PLACED_Y=$y
        echo "$name at ($x,$y) of the layout, tick $(held_tick)"
        cp "$SCRATCH/preview.png" "$SCRATCH/preview_$name.png"
        return 0
      fi
      break
    done < <({ [ -n "$good" ] && echo "$good"; spots "$ax" "$ay"; } | awk '!seen[$0]++')
    drive rclick 600 200 run 200
  done
  shot_and_fail "no $name was placed near ($ax,$ay)"
}

# The keeps' page (13) and the granary's (49) are the only ones while the
# keep or the granary is still to be placed; then the industry (20), farms
# (40) and town (30) pages.
place keep 122 13 122 308 236
keep_x=$PLACED_X keep_y=$PLACED_Y
place granary 46 49 46 $((keep_x + 180)) $((keep_y + 120))
for n in 1 2 3 4; do place woodcutter$n 74 20 84 440 150; done
place hunter 110 40 46 650 400
place orchard 110 40 120 180 150
for n in 1 2 3; do place house$n 146 30 120 $((keep_x - 120)) $((keep_y + 170)); done
drive rclick 600 200 wait 0.5 shot "$SCRATCH/village.png"
# The campfire's page: the campfire lies south-west of the keep.
drive click $((keep_x - 130)) $((keep_y + 70)) pressed run 2 wait 1 shot "$SCRATCH/campfire_page.png" rclick 600 200
for n in $(seq 1 10); do drive move 400 250 key KP_Add; done
start=$(held_tick)

# The steward's word a month in (tick 801), then the victory, within the
# mission's 18 months from its start (14,400 ticks): the world runs on as
# fast as the machine computes it (until ends at the victory screen).
drive until 900
grep -q '^autotest: message My lord, peasants come to the village only while there is work' "$SCRATCH/stderr" ||
  shot_and_fail "the steward never said that people come only while there is work"
drive shot "$SCRATCH/steward.png" until 14400
wait_for_line "$SCRATCH/stderr" '^autotest: outcome ' 0 14400 || shot_and_fail "the mission was not won in its time"
grep -q '^autotest: outcome 1 at ' "$SCRATCH/stderr" || shot_and_fail "the mission was lost"
wait_for_line "$SCRATCH/stderr" '^autotest: screen 29 ' 0 15000 || shot_and_fail "no victory screen"
drive wait 1 shot "$SCRATCH/victory.png"
[ "$(light "$SCRATCH/victory.png" 208 10 592 200)" -gt 300 ] || shot_and_fail "the victory screen shows no score"
# The click leads on to the campaign's story; the program is then closed.
drive click 400 300
seen '^autotest: screen 26 ' "the victory screen's click did not lead to the story"
kill "$GAME" 2>/dev/null || true
grep -q '^autotest: victory goals given' "$SCRATCH/stderr" && fail "the goals were given, not reached"
won=$(sed -n 's/^autotest: outcome 1 at frame [0-9]* tick \([0-9]*\) .*/\1/p' "$SCRATCH/stderr" | head -n 1)
told=$(sed -n 's/^autotest: message My lord, peasants come .* at tick \([0-9]*\) .*/\1/p' "$SCRATCH/stderr" | head -n 1)
[ "$told" -lt "$won" ] || fail "the steward spoke at tick $told, after the victory at tick $won"
[ "$won" -le 14400 ] || fail "won at tick $won, past the mission's 18 months"
echo "The Burned Village won at tick $won (the village built by tick $start, the steward's word at tick $told)"
echo "burned_village: ok"
