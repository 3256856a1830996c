# A sally through Stonewatch's great gate under Xvfb: a newcomer's road by
# real clicks on the game's 800 x 600 window (its default) on a 1024 x 768
# display, with no sound. Stonewatch is started from the siege list, on the
# player's own side, defending. The besiegers march on the great gate in the
# west wall; once they come near, the gate shuts by itself.
#
# The world is held by the run's driver from its first tick (xdrive.py run
# N): it runs only the ticks the run gives it, in steps, and every click
# falls while it stands still, at a known tick, however fast or loaded the
# machine (the gate's own watch shuts it again 600 ticks after its page
# opened it: the sally must be through by then). Before the world runs on
# after a click, the run waits for the program to report that it took the
# click (the release that gives an order, the right press that drops the
# selection), so every command goes at the tick the click fell on.
#
#  - The gate shut: on by hundreds of ticks until the gate reports itself
#    shut. A click on the radar brings the spearmen by the keep and the
#    ground beyond the gate into the view; a drag box over the spearmen
#    selects them (two ticks on, the world holds them as the player's
#    selection); a click on one of them selects him alone, and the box takes
#    all six again; the pointer over a besieger
#    beyond the gate (with none in the view, over the ground beyond it)
#    shows the refused pointer (a move there cannot be carried out): a red
#    ring struck through, seen at the pointer on the screen; the click sends
#    the move, the hint line says that the troops cannot get there (refusal
#    24 of group 77, its words seen on the unit-command page's hint band)
#    and the spearmen say it too (their line 9, spear_m4.wav, heard only
#    with sound).
#  - The gate opened from its page: the spearmen, still selected, are sent
#    across the courtyard towards the gate (a click half way between them
#    and the gatehouse, a move the pointer offers); a right click drops the
#    selection; 100 ticks on, none of them has passed the shut gate. A click
#    on the gatehouse opens its page, whose Close button is drawn pressed
#    (the gate is shut); its Open (250,535 of the layout) is pressed at once
#    (the two buttons' looks change on the screen), and the gate opens
#    within 300 ticks, Open still pressed.
#  - The sally: a click on the ground leaves the page; the spearmen boxed
#    again, the pointer over a besieger beyond the gate shows an attack (or,
#    with none in the view, a move to the ground beyond it, which the open
#    gate lets them make); the click sends it, and every spearman passes the
#    gate within 1,000 ticks (all six through its passage, every one still
#    living beyond it).
#
# The autotest names the player and reports each screen and press (with the
# tile and tick), every hundredth tick, each hold reached and the sally
# (gate=1): the gate's state, how many of the lord's spearmen stand beyond
# it, have passed its passage and are in his selection in the world, at
# every change; each release of the left button and press of the right one
# on the game views; while the world stands still, the window's points the
# clicks aim at (the gatehouse, the radar's point that brings the spearmen
# and the ground beyond the gate into the view, the spearmen's box, that
# ground and the besieger beyond the gate nearest it); the order pointer
# while troops are selected (frame 65 of collection 172 refused, 32 of 107
# an attack); the gate page's pressed button; the hint line's refusals; and
# each speech started (words=1). The window is found on the first
# screenshot. Each step waits for the report it brings, bounded by the
# program's frames and ticks, never by the machine's seconds.
source "$(dirname "$0")/common.inc"
command -v python3 >/dev/null || fail "python3 is not installed"
xvfb_start 1024x768x24
ERR="$SCRATCH/stderr"

# Held from the start: no tick runs until the run gives it.
echo "tick 0 start" >"$VALDREMARK_HOLD"
VALDREMARK_AUTOTEST="name=Tester,screens=1,gate=1,words=1" timeout "$(time_left)" "$PROGRAM" 2>"$ERR" &
GAME=$!
watch "$GAME"
trap 'kill "$GAME" 2>/dev/null; kill "$XVFB_PID" 2>/dev/null; wait 2>/dev/null || true' EXIT
# seen PATTERN WHAT: the report's line, waited for: a click's answer comes
# within a few frames of it, so 100,000 frames without it fail the step.
seen() { wait_for_line "$ERR" "$1" 100000 || { $DRIVE shot "$SCRATCH/failed.png"; fail "$2"; }; }
# seen_more PATTERN COUNT WHAT: the report holds more than COUNT such lines.
seen_more() { wait_for_lines "$ERR" "$1" $(($2 + 1)) 100000 || { $DRIVE shot "$SCRATCH/failed.png"; fail "$3"; }; }
count() { grep -c -- "$1" "$ERR" || true; }
seen '^autotest: screen 41 ' "the main menu did not show"
$DRIVE wait 1 shot "$SCRATCH/menu.png"
source "$(dirname "$0")/window.inc"
find_window "$SCRATCH/menu.png"

drive wait 0.5 click 134 157 pressed
seen '^autotest: screen 42 ' "Combat did not open the combat menu"
drive wait 0.5 click 293 157 pressed
seen '^autotest: list row [0-9]* Stonewatch$' "the siege list does not show Stonewatch"
row=$(sed -n 's/^autotest: list row \([0-9]*\) Stonewatch$/\1/p' "$ERR" | head -n 1)
drive wait 0.3 click 560 $((284 + 20 * row)) pressed wait 0.3 click 690 517 pressed
seen '^autotest: screen 28 ' "the list's Start did not lead to the briefing"
drive wait 0.5 click 720 515
seen '^autotest: screen 14 ' "the briefing's Start did not lead to the game"

# The world's holds: the tick it is held at, and a step of the frames
# (twice held where it stands: a frame has begun and ended since the last
# thing the program reported).
held() { sed -n 's/^autotest: held at tick \([0-9]*\)$/\1/p' "$ERR" | tail -n 1; }
settle() { $DRIVE until "$(held)" until "$(held)"; }
gate_line() { grep '^autotest: gate [0-9]' "$ERR" | tail -n 1; }
# on_until PATTERN STEP LIMIT WHAT: the world on by STEP ticks at a time
# until the report holds a new line that matches, up to tick LIMIT.
on_until() {
  local before
  before=$(count "$1")
  while [ "$(count "$1")" -le "$before" ]; do
    [ "$(held)" -lt "$3" ] || { $DRIVE shot "$SCRATCH/failed.png"; fail "$4 by tick $3: $(gate_line)"; }
    $DRIVE run "$2"
  done
}
# points: the last report of the still view, as "GX GY RX RY SX0 SY0 SX1 SY1
# OX OY PX PY [EX EY]": the gatehouse, the radar's point that brings the
# spearmen and the ground beyond the gate into the view, the box of the
# spearmen, the ground beyond the gate, one spearman and the besieger beyond
# the gate (none in the view: the last two missing).
points() {
  grep '^autotest: gate point ' "$ERR" | tail -n 1 |
    sed -n 's/^autotest: gate point \(.*\) radar point \(.*\) spearmen points \(-*[0-9]*,-*[0-9]*\)-\(.*\) outside point \([-0-9]*,[-0-9]*\) spearman point \([-0-9]*,[-0-9]*\)\( enemy tile [0-9]*,[0-9]* point \([-0-9]*,[-0-9]*\)\)* tick .*/\1 \2 \3 \4 \5 \6 \8/p' |
    tr ',' ' '
}
pointer_line() { grep '^autotest: order pointer ' "$ERR" | tail -n 1; }
# in_view X Y: the point lies in the view, clear of its edges (the panel
# begins some 460 pixels down the window).
in_view() { [ "$1" -ge 40 ] && [ "$1" -le 760 ] && [ "$2" -ge 40 ] && [ "$2" -le 410 ]; }
# click X Y WHAT / rclick X Y WHAT: a click on the map at (X, Y) of the
# window, taken by the program (its release, or its right press, reported).
click() {
  local before
  before=$(count '^autotest: release ')
  drive click "$1" "$2" pressed
  seen_more '^autotest: release ' "$before" "$3"
}
rclick() {
  local before
  before=$(count '^autotest: right press ')
  drive rclick "$1" "$2"
  seen_more '^autotest: right press ' "$before" "$3"
}
# signs FILE X Y: the pixels of the refused pointer's red (a ring struck
# through, drawn from the pointer's point down and right) at (X, Y) of the
# window in a screenshot.
signs() { $SHOTS colour "$1" $(($2 + OX)) $(($3 + OY)) $(($2 + OX + 24)) $(($3 + OY + 24)) 232 28 28; }
# words FILE: the light (text-coloured) pixels of the unit-command page's
# hint band, from x 150 of the layout.
words() { light "$1" 150 447 540 467; }

# The mission's first ticks set its people on the map.
on_until '^autotest: gate [0-3] spearmen beyond [0-9]* of [1-9]' 10 100 "no spearman came"
gate_line | grep -q '^autotest: gate 0 spearmen beyond 0 of 6 through 0 selected 0 ' ||
  fail "the castle has no open gate with six spearmen inside it: $(gate_line)"

# --- The gate shut by the besiegers' coming ---
on_until '^autotest: gate 2 spearmen beyond 0 of 6 ' 100 3000 "the gate did not shut as the besiegers came"
read -r gx gy rx ry sx0 sy0 sx1 sy1 ox oy px py ex ey <<<"$(points)"
drive click "$rx" "$ry" pressed
settle
read -r gx gy rx ry sx0 sy0 sx1 sy1 ox oy px py ex ey <<<"$(points)"
in_view "$sx0" "$sy0" && in_view "$sx1" "$sy1" && in_view "$ox" "$oy" ||
  fail "the radar did not bring the spearmen and the ground beyond the gate into the view: $(points)"
$DRIVE shot "$SCRATCH/shut_view.png"

# box WHAT: a drag box over the spearmen (their pictures reach some 13
# pixels either side of their middles and 21 above and below), let go: the
# frame after, the selection goes to the world; two ticks on, the world
# holds all six as the player's selection.
box() {
  local before
  before=$(count '^autotest: release ')
  $DRIVE drag $((sx0 - 20 + OX)) $((sy0 - 28 + OY)) $((sx1 + 20 + OX)) $((sy1 + 28 + OY)) pressed
  seen_more '^autotest: release ' "$before" "the drag over the spearmen was not let go ($1)"
  settle
  $DRIVE run 2
  gate_line | grep -q ' selected 6 ' || fail "the drag over the spearmen did not select them ($1): $(gate_line)"
  settle
}
# aim WHAT: the pointer over the besieger beyond the gate, or with none in
# the view over the ground beyond it; sets TX, TY.
aim() {
  read -r gx gy rx ry sx0 sy0 sx1 sy1 ox oy px py ex ey <<<"$(points)"
  if [ -n "${ey:-}" ]; then
    TX=$ex TY=$ey
    echo "$1: the pointer over the besieger at $TX,$TY"
  else
    TX=$ox TY=$oy
    echo "$1: no besieger in the view; the pointer over the ground beyond the gate at $TX,$TY"
  fi
  drive move "$TX" "$TY"
  settle
}

box shut
# A click on one of the selected spearmen starts the selection afresh with
# him alone (the world holds one of them two ticks on); the box takes all
# six again.
[ "$px" -ge 0 ] || fail "no spearman in the view: $(points)"
click "$px" "$py" "the click on a spearman was not taken"
settle
$DRIVE shot "$SCRATCH/one_spearman.png" run 2
gate_line | grep -q ' selected 1 ' || fail "a click on a selected spearman did not select him alone: $(gate_line)"
settle
read -r gx gy rx ry sx0 sy0 sx1 sy1 ox oy px py ex ey <<<"$(points)"
box shut
aim shut
pointer_line | grep -q '^autotest: order pointer 65/172 action -20 ' ||
  fail "over the ground beyond the shut gate, not the refused pointer: $(pointer_line)"
$DRIVE shot "$SCRATCH/shut_pointer.png"
[ "$(signs "$SCRATCH/shut_pointer.png" "$TX" "$TY")" -ge 100 ] ||
  fail "the refused pointer does not show at the pointer (shut_pointer.png)"
[ "$(words "$SCRATCH/shut_pointer.png")" -lt 20 ] || fail "words on the hint line before the click (shut_pointer.png)"
refusals=$(count '^autotest: refusal 77/24 ')
click "$TX" "$TY" "the click beyond the shut gate was not taken"
seen_more '^autotest: refusal 77/24 ' "$refusals" "the hint line did not say the troops cannot get there"
shut_at=$(held)
settle
$DRIVE shot "$SCRATCH/shut_answer.png"
[ "$(words "$SCRATCH/shut_answer.png")" -ge 200 ] ||
  fail "the hint line does not show the troops' answer (shut_answer.png)"
# They say it too: the spearmen's line 9, spear_m4.wav ("We cannot get
# there ..."), at the click.
grep -q "^autotest: speech spear_m4.wav at tick $shut_at\$" "$ERR" ||
  fail "the spearmen did not say they cannot get there: $(grep '^autotest: speech ' "$ERR" | tail -n 3)"

# --- The gate opened from its page ---
# The spearmen, still selected, are sent across the courtyard towards the
# gate (half way between them and the gatehouse, a move inside the walls):
# once the gate is open they have a short way to its passage. A right click
# drops the selection. 100 ticks on, none has passed the shut gate.
read -r gx gy rx ry sx0 sy0 sx1 sy1 ox oy px py ex ey <<<"$(points)"
cx=$(((gx + (sx0 + sx1) / 2) / 2)) cy=$(((gy + (sy0 + sy1) / 2) / 2))
drive move "$cx" "$cy"
settle
pointer_line | grep -q '^autotest: order pointer 0/107 action -20 ' || fail "the courtyard is no move: $(pointer_line)"
click "$cx" "$cy" "the click on the courtyard was not taken"
rclick "$cx" "$cy" "the right click on the courtyard was not taken"
$DRIVE run 100
gate_line | grep -q '^autotest: gate 2 spearmen beyond 0 of 6 through 0 selected 0 ' ||
  fail "through the shut gate, or still selected: $(gate_line)"
settle
read -r gx gy rx ry sx0 sy0 sx1 sy1 ox oy px py ex ey <<<"$(points)"
click "$gx" "$gy" "the click on the gatehouse was not taken"
seen '^autotest: screen 16 ' "the click on the gatehouse did not open its page"
seen '^autotest: gate page pressed 10 ' "the gate's page does not show it shut (Close pressed)"
settle
$DRIVE shot "$SCRATCH/gate_page_shut.png"
drive click $((250 + 22)) $((535 + 22)) pressed
seen '^autotest: gate page pressed 11 ' "the page's Open is not drawn pressed once clicked"
# The two buttons' looks change places on the screen: Open pushed in,
# Close out again.
$DRIVE differs $((250 + OX)) $((535 + OY)) $((294 + OX)) $((579 + OY)) "$SCRATCH/gate_page_shut.png" ||
  fail "the Open button does not look pressed"
$DRIVE differs $((200 + OX)) $((535 + OY)) $((244 + OX)) $((579 + OY)) "$SCRATCH/gate_page_shut.png" ||
  fail "the Close button still looks pressed"
settle
$DRIVE shot "$SCRATCH/gate_page_opening.png"
opened_from=$(held)
on_until '^autotest: gate 0 spearmen ' 10 $((opened_from + 300)) "the page's Open did not open the gate"
opening=$(grep '^autotest: gate 3 spearmen ' "$ERR" | tail -n 1 || true)
echo "$opening" | grep -q '^autotest: gate 3 spearmen beyond 0 of 6 through 0 ' || fail "through the shut gate: $opening"
grep '^autotest: gate page ' "$ERR" | tail -n 1 | grep -q '^autotest: gate page pressed 11 ' ||
  fail "the open gate's page does not show it open: $(grep '^autotest: gate page ' "$ERR" | tail -n 1)"
settle
$DRIVE shot "$SCRATCH/gate_page_open.png"

# --- The sally ---
# A click on the ground below the spearmen leaves the page for the map.
read -r gx gy rx ry sx0 sy0 sx1 sy1 ox oy px py ex ey <<<"$(points)"
views=$(count '^autotest: screen 14 ')
click $(((sx0 + sx1) / 2)) $((sy1 + 60 > 410 ? 410 : sy1 + 60)) "the click on the ground was not taken"
seen_more '^autotest: screen 14 ' "$views" "the click on the ground did not leave the page"
settle
read -r gx gy rx ry sx0 sy0 sx1 sy1 ox oy px py ex ey <<<"$(points)"
in_view "$sx0" "$sy0" && in_view "$sx1" "$sy1" || fail "the spearmen are not in the view: $(points)"
box open
aim open
if [ "$TX,$TY" = "${ex:-},${ey:-}" ]; then
  # Over the besieger: the attack pointer (frame 32 of 107), an attack on
  # him (action 10).
  pointer_line | grep -q '^autotest: order pointer 32/107 action 10 ' ||
    fail "over the besieger beyond the open gate, no attack: $(pointer_line)"
else
  pointer_line | grep -q '^autotest: order pointer 0/107 action -20 ' ||
    fail "over the ground beyond the open gate, no move: $(pointer_line)"
fi
$DRIVE shot "$SCRATCH/open_pointer.png"
click "$TX" "$TY" "the click beyond the open gate was not taken"
open_at=$(held)
# Every spearman passes the gate (all six seen in its passage, and every one
# still living beyond it: the first besiegers they meet may kill some before
# the last are out) within 1,000 ticks of the order.
on_until '^autotest: gate [0-3] spearmen beyond \([1-9]\) of \1 through 6 ' 100 $((open_at + 1000)) \
  "not every spearman passed the open gate"
settle
$DRIVE shot "$SCRATCH/sally.png"
grep '^autotest: \(gate [0-9]\|gate page\|order pointer \(65\|32\)\|press\|release\|right press\|refusal\|speech spear\)' "$ERR"
echo "sally_gate: ok"
