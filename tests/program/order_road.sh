# A player's orders to his army under Xvfb, by real clicks at a hand's pace
# on the game's 800 x 600 window (a 1024 x 768 display, no sound), on the
# kit's fixture_orders: lord 1's laddermen, engineers and crewed catapult on
# a flat field before lord 2's stone wall and his crewless catapult, a short
# wall of lord 1's own, his keep (with stone in its yard) out of the view;
# six swordsmen of his (army=) in a row by the laddermen.
#
# The world is held from its first tick (xdrive.py run N): every click falls
# while it stands still, at a known tick, and it runs only the ticks the run
# gives it. Where the map's tiles lie on the window is read from the
# program's own report of a first press on open ground (the tile under it);
# the other places follow from the view's tiles, 32 x 16 pixels.
#
#  - A box over the laddermen and the swordsmen selects them: each gets his
#    marker, a ring at his feet; the unit-command page shows both kinds.
#  - A right click on the swordsmen's picture drops them: their rings go,
#    the laddermen's stay, the page shows the laddermen alone.
#  - A click on lord 2's wall: the laddermen say they will set ladders
#    (line 36) and, 300 ticks on, stand at the wall there.
#  - A box over the engineers; a click on lord 2's crewless catapult: they
#    say they will crew it (engineer line 20) and, 300 ticks on, it is lord
#    1's (its cloth in his blue).
#  - The selection dropped, the demolish button, and a drag along the foot
#    of lord 1's own wall: every piece the pointer passes comes down (with
#    no enemy left near it: the captured catapult was the last).
#  - A click on lord 1's catapult takes it alone; a click on lord 2's wall:
#    it says it will throw (line 16), and it throws: the stones on its
#    button fall. (Its stones lie where they fall, and a demolish near them
#    would clear them first: it throws last.)
#  - Its ammunition button (a catapult alone, the lord with a keep and
#    stone) buys it stones: the number on its button changes.
source "$(dirname "$0")/common.inc"
command -v python3 >/dev/null || fail "python3 is not installed"
xvfb_start 1024x768x24
ERR="$SCRATCH/stderr"

held_from_start
VALDREMARK_AUTOTEST="name=Tester,ticks=1,mode=1,map=fixture_orders,army=150/150,screens=1,words=1" \
  timeout "$(time_left)" "$PROGRAM" 2>"$ERR" &
GAME=$!
watch "$GAME"
trap 'kill "$GAME" 2>/dev/null; kill "$XVFB_PID" 2>/dev/null; wait 2>/dev/null || true' EXIT
seen() { wait_for_line "$ERR" "$1" 100000 || { $DRIVE shot "$SCRATCH/failed.png"; fail "$2"; }; }
count() { grep -c -- "$1" "$ERR" || true; }
seen '^autotest: map loaded$' "the map did not load"
seen '^autotest: held at tick 0$' "the world was not held at its start"
$DRIVE run 10 shot "$SCRATCH/start.png"
source "$(dirname "$0")/window.inc"
find_window "$SCRATCH/start.png"
held() { sed -n 's/^autotest: held at tick \([0-9]*\)$/\1/p' "$ERR" | tail -n 1; }
# press X Y WHAT: a click at (X, Y) of the layout, its press reported.
press() {
  local before
  before=$(count '^autotest: press ')
  drive click "$1" "$2" pressed
  wait_for_lines "$ERR" '^autotest: press ' $((before + 1)) 100000 || fail "$3"
}
# box X0 Y0 X1 Y1: a left drag on the layout from one point to the other,
# its press reported.
box() { $DRIVE drag $(($1 + OX)) $(($2 + OY)) $(($3 + OX)) $(($4 + OY)) pressed; }
# said FILE TICK WHAT: the speech file was started at the tick.
said() { seen "^autotest: speech $1 at tick $2\$" "$3"; }
# colour FILE X0 Y0 X1 Y1 R G B: the pixels near the colour in the box.
colour() { $SHOTS colour "$1" $(($2 + OX)) $(($3 + OY)) $(($4 + OX)) $(($5 + OY)) "$6" "$7" "$8"; }
# differs FILE X0 Y0 X1 Y1: the box of the window looks otherwise than in
# the picture.
differs() { $DRIVE differs $(($2 + OX)) $(($3 + OY)) $(($4 + OX)) $(($5 + OY)) "$1"; }

# The tiles on the window: a press on open ground at (400, 100) names the
# tile under it; a tile x, y lies at X0 + 16 (dx - dy), Y0 + 8 (dx + dy) from
# there. A second press checks it.
press 400 100 "the press on open ground was not taken"
read -r TX TY <<<"$(sed -n 's/^autotest: press 400,100 on screen 14 tile \([0-9]*\),\([0-9]*\) tick .*/\1 \2/p' "$ERR")"
[ -n "$TX" ] || fail "the press on open ground named no tile"
px() { echo $((400 + 16 * (($1 - TX) - ($2 - TY)))); }
py() { echo $((100 + 8 * (($1 - TX) + ($2 - TY)))); }
press 560 100 "the second press on open ground was not taken"
grep -q "^autotest: press 560,100 on screen 14 tile $((TX + 5)),$((TY - 5)) " "$ERR" ||
  fail "the view's tiles are not where they were read: $(grep '^autotest: press 560,100' "$ERR")"

YELLOW="250 235 60"
BLUE_CLOTH="33 56 173"
# The places (tiles of the kit's fixture_orders).
lx0=$(px 150 144) ly0=$(py 150 144) lx1=$(px 153 144) ly1=$(py 153 144)  # the laddermen
sx0=$(px 150 150) sy0=$(py 150 150) sx1=$(px 155 150) sy1=$(py 155 150)  # the swordsmen
wx=$(px 159 143) wy=$(py 159 143)                                         # before lord 2's wall
cx=$(px 146 150) cy=$(py 146 150)                                         # lord 1's catapult
ex0=$(px 146 156) ey0=$(py 146 156) ex1=$(px 147 156) ey1=$(py 147 156)   # the engineers
kx=$(px 142 160) ky=$(py 142 160)                                         # lord 2's catapult
ox0=$(px 140 144) oy0=$(py 140 144) ox1=$(px 143 144) oy1=$(py 143 144)   # lord 1's own wall

# --- The box, and a right click on a kind ---
$DRIVE shot "$SCRATCH/unselected.png"
box $((sx0 - 30)) $((ly0 - 45)) $((lx1 + 30)) $((sy1 + 15))
$DRIVE run 2 shot "$SCRATCH/selected.png"
rings_l=$(colour "$SCRATCH/selected.png" $((lx0 - 20)) $((ly0 - 20)) $((lx1 + 20)) $((ly1 + 12)) $YELLOW)
rings_s=$(colour "$SCRATCH/selected.png" $((sx0 - 20)) $((sy0 - 20)) $((sx1 + 20)) $((sy1 + 12)) $YELLOW)
[ "$(colour "$SCRATCH/unselected.png" $((sx0 - 20)) $((ly0 - 20)) $((lx1 + 20)) $((sy1 + 12)) $YELLOW)" -eq 0 ] ||
  fail "rings before anyone was selected (unselected.png)"
[ "$rings_l" -ge 60 ] && [ "$rings_s" -ge 90 ] ||
  fail "the selected laddermen and swordsmen show no rings: $rings_l, $rings_s (selected.png)"
# The page's second kind (the laddermen, slot 1 at 176,478) is drawn; a
# right click on the first (the swordsmen, 130,478) drops them.
drive rclick 152 508
differs "$SCRATCH/selected.png" 176 478 220 538 || fail "the page still shows two kinds after the right click"
$DRIVE run 2 shot "$SCRATCH/kind_dropped.png"
[ "$(colour "$SCRATCH/kind_dropped.png" $((sx0 - 20)) $((sy0 - 20)) $((sx1 + 20)) $((sy1 + 12)) $YELLOW)" -lt 10 ] ||
  fail "the dropped swordsmen are still marked (kind_dropped.png)"
[ "$(colour "$SCRATCH/kind_dropped.png" $((lx0 - 20)) $((ly0 - 20)) $((lx1 + 20)) $((ly1 + 12)) $YELLOW)" -ge 60 ] ||
  fail "the laddermen lost their rings (kind_dropped.png)"

# --- The laddermen at the wall ---
at=$(held)
press "$wx" "$wy" "the click on lord 2's wall was not taken"
said ladder_placeladder1.wav "$at" "the laddermen did not answer the order at the wall"
[ "$(colour "$SCRATCH/kind_dropped.png" $((wx - 30)) $((wy - 50)) $((wx + 60)) $((wy + 30)) $BLUE_CLOTH)" -eq 0 ] ||
  fail "someone stands at the wall before the order (kind_dropped.png)"
$DRIVE run 300 shot "$SCRATCH/ladders.png"
[ "$(colour "$SCRATCH/ladders.png" $((wx - 30)) $((wy - 50)) $((wx + 60)) $((wy + 30)) $BLUE_CLOTH)" -ge 100 ] ||
  fail "the laddermen are not at the wall where it was clicked (ladders.png)"
# --- The capture ---
box $((ex0 - 30)) $((ey0 - 45)) $((ex1 + 30)) $((ey1 + 15))
$DRIVE run 2
at=$(held)
$DRIVE shot "$SCRATCH/engineers.png"
[ "$(colour "$SCRATCH/engineers.png" $((kx - 25)) $((ky - 46)) $((kx + 25)) $((ky - 6)) 148 81 8)" -ge 20 ] ||
  fail "lord 2's catapult is not his colour before (engineers.png)"
press "$kx" $((ky - 16)) "the click on lord 2's catapult was not taken"
said engineer_manequip1.wav "$at" "the engineers did not answer the order to crew the catapult"
$DRIVE run 300 shot "$SCRATCH/captured.png"
[ "$(colour "$SCRATCH/captured.png" $((kx - 25)) $((ky - 46)) $((kx + 25)) $((ky - 6)) 24 40 132)" -ge 20 ] &&
  [ "$(colour "$SCRATCH/captured.png" $((kx - 25)) $((ky - 46)) $((kx + 25)) $((ky - 6)) 148 81 8)" -eq 0 ] ||
  fail "the catapult the engineers went to is not lord 1's (captured.png)"

# --- The demolish drag ---
drive rclick 400 150
$DRIVE run 2
press 528 556 "the demolish button was not taken"
$DRIVE run 1 shot "$SCRATCH/demolish.png"
BRICK="181 89 66"
[ "$(colour "$SCRATCH/demolish.png" $((ox0 - 30)) $((oy0 - 45)) $((ox1 + 30)) $((oy1 + 10)) $BRICK)" -ge 300 ] ||
  fail "lord 1's own wall is not there (demolish.png)"
# The drag runs along the pieces' faces, just above their foot, from the
# first piece to the last.
box "$ox0" $((oy0 - 8)) "$ox1" $((oy1 - 8))
$DRIVE run 3 shot "$SCRATCH/demolished.png"
[ "$(colour "$SCRATCH/demolished.png" $((ox0 - 30)) $((oy0 - 45)) $((ox1 + 30)) $((oy1 + 10)) $BRICK)" -lt 30 ] ||
  fail "a piece of the wall the demolish pointer was dragged along still stands (demolished.png)"
# --- The catapult at the wall ---
drive rclick 400 150
$DRIVE run 2
press "$cx" $((cy - 14)) "the click on lord 1's catapult was not taken"
$DRIVE run 2
at=$(held)
$DRIVE shot "$SCRATCH/catapult_ordered.png"
press "$wx" "$wy" "the catapult's click on the wall was not taken"
said engineer_catplt1.wav "$at" "the catapult did not answer the order at the wall"
$DRIVE run 400 shot "$SCRATCH/catapult_throws.png"
differs "$SCRATCH/catapult_ordered.png" 19 542 49 572 ||
  fail "the catapult's stones did not fall: it did not throw (catapult_throws.png)"

# --- The ammunition ---
press 102 557 "the ammunition button was not taken"
$DRIVE run 1 shot "$SCRATCH/ammunition.png"
differs "$SCRATCH/catapult_throws.png" 19 542 49 572 || fail "the catapult's stones did not change (ammunition.png)"

kill "$GAME" 2>/dev/null || true
echo "order_road: ok"
