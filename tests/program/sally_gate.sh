# A sally through Stonewatch's great gate under Xvfb, by real clicks at a
# hand's pace on a 1280 x 1024 screen (the game in its 1280 x 1024 mode, the
# menus' 800 x 600 layout at 240,192, the game view's anchored to the
# bottom). Stonewatch is started on the player's own side, defending, as
# siege_defended.sh starts it. The besiegers march on the great gate in the
# west wall; once they come within 25 tiles of it the gate shuts by itself.
#
# Shut: the game paused (P), a click on the radar (when needed) brings the
# besiegers before the gate and the six spearmen by the keep into the view;
# a drag box over the spearmen selects them (the game on to the next
# hundredth tick, so that the selection is made), the pointer over a
# besieger beyond the gate (with none left before it by then, over the
# ground beyond it) shows the refused pointer (the move a click there
# gives cannot be carried out; the game names no reason on the hint line),
# the click sends it, the spearmen answer that they cannot get there (their
# line 9, spear_m4.wav), and with the game on for 100 ticks and more, until the
# gate is opened below, the spearmen stay inside the walls.
# Open: a click on the courtyard half way to the gatehouse sends the
# spearmen towards the gate, a right click drops the selection; the game on
# (100 ticks from the click at least), a click on the gatehouse opens its
# page; paused, its Open button, the game on until the gate stands open,
# paused again; a click on the ground leaves the
# page; the spearmen boxed again, the pointer over a besieger beyond the
# gate shows an attack, the click sends it, and with the game on every
# spearman passes the gate within 1,000 ticks (all six through its passage,
# every one still living beyond it).
#
# The autotest names the player, reports each screen, press (with the tile
# under it), thousandth frame and tick, and the sally (gate=1): every
# hundredth tick; the gate's state and how many of the lord's spearmen stand
# beyond it at every change; the order pointer over the map while troops are
# selected (frame 65 of collection 172 refused, 32 of 107 an attack) and,
# while the game is paused, the screen points the clicks aim at: the
# gatehouse, the radar's point between the spearmen and the besiegers, the
# spearmen and the besieger beyond the gate nearest it. Each step waits for
# the report it brings, bounded by the program's frames and ticks (a busy
# machine only stretches them).
source "$(dirname "$0")/common.inc"
DRIVE="python3 $(dirname "$0")/xdrive.py"
command -v python3 >/dev/null || fail "python3 is not installed"
xvfb_start 1280x1024x24

VALDREMARK_AUTOTEST="name=Tester,screens=1,mode=3,gate=1,words=1" timeout "$(time_left)" "$PROGRAM" 2>"$SCRATCH/stderr" &
GAME=$!
watch "$GAME"
trap 'kill "$GAME" 2>/dev/null; kill "$XVFB_PID" 2>/dev/null; wait 2>/dev/null || true' EXIT
# seen PATTERN WHAT [TICK]: the report's line, waited for: a click's answer
# comes within a few frames of it, so 100,000 frames without it fail the
# step, as does passing TICK.
seen() { wait_for_line "$SCRATCH/stderr" "$1" 100000 "${3:-0}" || fail "$2"; }
# The game view's 800 x 600 layout on the screen (its panel at the bottom).
LX=240 LY=424

seen '^autotest: screen 41 ' "the main menu did not show"
$DRIVE wait 0.5 click 374 349
seen '^autotest: screen 42 ' "Combat did not open the combat menu"
# The program reports its points on its own window, which it places on the
# screen's middle less 20 pixels (where a window's caption would stand): the
# first press (at 374,349 of the screen, reported on the 800 x 600 layout
# that lies in the middle of the 1280 x 1024 window) gives the window's
# place on the screen, by which every point below is turned into the
# screen's.
read -r px py <<<"$(sed -n 's/^autotest: press \(-*[0-9]*\),\(-*[0-9]*\) on screen 41$/\1 \2/p' "$SCRATCH/stderr" | head -n 1)"
[ -n "${py:-}" ] || fail "the main menu's press was not reported"
WX=$((374 - px - 240)) WY=$((349 - py - 212))
$DRIVE wait 0.5 click 533 349
seen '^autotest: list row [0-9]* Stonewatch$' "the siege list does not show Stonewatch"
row=$(sed -n 's/^autotest: list row \([0-9]*\) Stonewatch$/\1/p' "$SCRATCH/stderr" | head -n 1)
$DRIVE wait 0.3 click 800 $((476 + 20 * row)) pressed wait 0.3 click 930 709
seen '^autotest: screen 28 ' "the list's Start did not lead to the briefing"
$DRIVE wait 0.5 click 960 707
seen '^autotest: screen 14 ' "the briefing's Start did not lead to the game"
seen '^autotest: gate 0 spearmen beyond 0 of 6 ' "the castle has no open gate with six spearmen inside it"

# --- The gate shut by the besiegers' coming ---
seen '^autotest: gate 2 spearmen beyond 0 of 6 ' "the gate did not shut as the besiegers came" 3000
$DRIVE key p
seen '^autotest: gate point [-0-9]*,[-0-9]* radar point ' "the paused view was not reported"
# points: the last report of the paused view, as "GX GY RX RY SX0 SY0 SX1
# SY1 EX EY": the gatehouse, the radar's point for the ground before the
# gate, the box of the spearmen, the besieger (no besieger drawn: the last
# two missing).
points() {
  local line n='\(-*[0-9]*\)' head tail
  line=$(grep '^autotest: gate point ' "$SCRATCH/stderr" | tail -n 1)
  head=$(echo "$line" | sed "s/^autotest: gate point $n,$n radar point $n,$n spearmen points $n,$n-$n,$n.*/\1 \2 \3 \4 \5 \6 \7 \8/")
  tail=$(echo "$line" | sed -n "s/.* enemy tile [0-9]*,[0-9]* point $n,$n tick .*/\1 \2/p")
  on_screen $head $tail
}
# on_screen X Y...: the window's points on the screen.
on_screen() {
  local k=0 v
  local out=()
  for v in "$@"; do
    if [ $((k % 2)) = 0 ]; then out+=($((v + WX))); else out+=($((v + WY))); fi
    k=$((k + 1))
  done
  echo "${out[*]}"
}
# outside: the screen point of the ground four tiles beyond the passage's
# outer end, as "OX OY".
outside() {
  on_screen $(grep '^autotest: gate point ' "$SCRATCH/stderr" | tail -n 1 | sed -n 's/.* outside point \(-*[0-9]*\),\(-*[0-9]*\).*/\1 \2/p')
}
# next_hundredth: the game on from its pause to the next hundredth tick, and
# paused again.
next_hundredth() {
  local at
  at=$(last_report "$SCRATCH/stderr" tick)
  $DRIVE key p
  seen "^autotest: hundredth tick $((at / 100 * 100 + 100))$" "the world did not move on"
  $DRIVE key p
}
# settled: the points once they stand still (the view glides on a little
# after a move).
settled() {
  local last='' now
  for look in $(seq 1 20); do
    now=$(points)
    [ "$now" = "$last" ] && return 0
    last=$now
    $DRIVE wait 1
  done
  fail "the view did not come to rest: $now"
}
# view_besieger [shut]: unless a besieger beyond the gate and the spearmen
# are well inside the view, a click on the radar brings the ground half way
# between them to its middle; then both must be in it. The besiegers walk
# on: with none beyond the gate clear of the walls (all gone to a wall, out
# of the pointer's reach), the game goes on to the next hundredth tick and
# the view is looked at again, up to five times, while the next of them
# come. Before the shut gate the ground beyond it will do (a move there is
# refused as an attack is), so none need have come.
view_besieger() {
  local tries=0
  while :; do
    settled
    read -r gx gy rx ry sx0 sy0 sx1 sy1 ex ey <<<"$(points)"
    if [ -z "${ey:-}" ] || [ "$sx0" -lt 40 ] || [ "$sy0" -lt 40 ] || [ "$sx1" -gt 1240 ] || [ "$sy1" -gt 800 ]; then
      $DRIVE click "$rx" "$ry"
      settled
    fi
    read -r gx gy rx ry sx0 sy0 sx1 sy1 ex ey <<<"$(points)"
    [ -z "${ey:-}" ] && [ "$tries" -lt 5 ] || break
    tries=$((tries + 1))
    next_hundredth
  done
  [ -n "${ey:-}" ] || [ "${1:-}" = shut ] || fail "no besieger came into the view: $(points)"
  [ "$sx0" -ge 40 ] && [ "$sy0" -ge 40 ] && [ "$sx1" -le 1240 ] && [ "$sy1" -le 800 ] ||
    fail "the spearmen are not in the view: $(points)"
}

# sally WHAT: a drag box over the spearmen (their pictures reach some 13
# pixels either side of their middles and 21 above and below), the pointer
# over the besieger nearest the gate, a look at the screen, the click.
sally() {
  read -r gx gy rx ry sx0 sy0 sx1 sy1 ex ey <<<"$(points)"
  [ -n "${ey:-}" ] || [ "$1" = shut ] || fail "no besieger in the view before the $1 sally: $(points)"
  local before
  before=$(grep -c '^autotest: order pointer ' "$SCRATCH/stderr" || true)
  $DRIVE drag $((sx0 - 20)) $((sy0 - 28)) $((sx1 + 20)) $((sy1 + 28)) pressed
  wait_for_lines "$SCRATCH/stderr" '^autotest: order pointer ' $((before + 1)) 100000 ||
    fail "the drag over the spearmen selected nobody ($1)"
  if [ "$1" = shut ]; then
    # The game on to the next hundredth tick: the selection is made in the
    # world, so the spearmen answer the order that follows (a group not
    # yet made is nobody's and says nothing). The besieger is looked for
    # again where he has walked to.
    # While no besieger beyond the gate is left in the view (those seen
    # have gone on to a wall), the game goes on by hundredth ticks again,
    # up to five times, while the next of them come; the view stays where
    # it is (a click on the radar would be an order to the spearmen now).
    local tries=0
    while :; do
      next_hundredth
      settled
      read -r gx gy rx ry sx0 sy0 sx1 sy1 ex ey <<<"$(points)"
      [ -z "${ey:-}" ] && [ "$tries" -lt 5 ] || break
      tries=$((tries + 1))
    done
    if [ -z "${ey:-}" ]; then
      read -r ex ey <<<"$(outside)"
      [ -n "${ey:-}" ] && [ "$ex" -ge 40 ] && [ "$ey" -ge 40 ] && [ "$ex" -le 1240 ] && [ "$ey" -le 800 ] ||
        fail "neither a besieger nor the ground beyond the gate in the view: $(points) outside $(outside)"
      echo "no besieger before the shut gate: the spearmen are sent to the ground beyond it"
    fi
  fi
  before=$(grep -c '^autotest: order pointer ' "$SCRATCH/stderr" || true)
  $DRIVE wait 0.5 move "$ex" "$ey"
  wait_for_lines "$SCRATCH/stderr" '^autotest: order pointer ' $((before + 1)) 100000 ||
    fail "the pointer over the besieger was not judged ($1)"
  $DRIVE wait 0.5
  # Beyond the open gate the pointer must find him: where the middle of his
  # picture shows the ground through it, a hand moves a little along his body;
  # where the pointer still offers no attack there (he may be turning from
  # the gate), the game goes on to the next hundredth tick and the besieger
  # nearest the gate is pointed at again, up to three times (the gate's watch
  # shuts it 600 ticks after it opened).
  if [ "$1" = open ]; then
    local py=$ey dy again=0
    while :; do
      for dy in 0 -8 -14 -4 4; do
        py=$((ey + dy))
        [ "$dy" = 0 ] || $DRIVE move "$ex" "$py" wait 0.5
        grep '^autotest: order pointer ' "$SCRATCH/stderr" | tail -n 1 | grep -q '^autotest: order pointer 32/107 ' && break 2
      done
      [ "$again" -lt 3 ] || break
      again=$((again + 1))
      next_hundredth
      settled
      read -r gx gy rx ry sx0 sy0 sx1 sy1 ex ey <<<"$(points)"
      [ -n "${ey:-}" ] || fail "no besieger left in the view before the open sally: $(points)"
      echo "no attack offered over the besieger: the game on, and pointed at again at $ex,$ey"
      $DRIVE move "$ex" "$ey" wait 0.5
    done
    ey=$py
  fi
  $DRIVE shot "$SCRATCH/$1_pointer.png" click "$ex" "$ey" pressed
}

view_besieger shut
sally shut
# The pointer over the besieger (or the ground beyond the gate): the
# refused pointer (frame 65 of 172) of a move that cannot be carried out
# (action -20); no attack (10) is offered.
grep '^autotest: order pointer ' "$SCRATCH/stderr" | tail -n 1 | grep -q '^autotest: order pointer 65/172 action -20 ' ||
  fail "over the besieger beyond the shut gate: $(grep '^autotest: order pointer ' "$SCRATCH/stderr" | tail -n 1)"
read -r kx ky <<<"$(sed -n 's/^autotest: press .* on screen 14 tile \([0-9]*\),\([0-9]*\) tick .*/\1 \2/p' "$SCRATCH/stderr" | tail -n 1)"
[ -n "$kx" ] && [ "$kx" -lt 179 ] || fail "the click fell inside the walls (tile $kx,$ky)"
# The spearmen stay inside: the shut gate's passage is empty while the game
# goes on from the click until the gate is opened below (100 ticks and more).
shut_at=$(sed -n 's/^autotest: press .* tick \([0-9]*\)$/\1/p' "$SCRATCH/stderr" | tail -n 1)
gate_line() { grep '^autotest: gate [0-9]' "$SCRATCH/stderr" | tail -n 1; }
$DRIVE shot "$SCRATCH/shut.png"

# --- The gate opened from its page ---
# The spearmen, still selected, are sent across the courtyard towards the
# gate (a click on the ground half way between them and the gatehouse, a
# move inside the walls): once the gate is open they have a short way to
# its passage, and all of them pass it before the gate's own watch, which
# waits 600 ticks after the page opened it, shuts it again on the
# besiegers. A right click drops the selection; the game on, a click on the
# gatehouse opens its page (a page opens only while the game runs).
read -r gx gy rx ry sx0 sy0 sx1 sy1 ex ey <<<"$(points)"
$DRIVE click $(((gx + sx0) / 2)) $(((gy + sy1) / 2)) pressed
read -r mx my <<<"$(sed -n 's/^autotest: press .* on screen 14 tile \([0-9]*\),\([0-9]*\) tick .*/\1 \2/p' "$SCRATCH/stderr" | tail -n 1)"
[ -n "$mx" ] && [ "$mx" -ge 187 ] || fail "the move towards the gate fell outside the courtyard (tile $mx,$my)"
$DRIVE rclick $(((sx0 + sx1) / 2)) $((sy1 + 60)) wait 0.5 key p
seen "^autotest: hundredth tick $(((shut_at + 99) / 100 * 100))$" "the world did not move on"
$DRIVE click "$gx" "$gy" pressed
seen '^autotest: screen 16 ' "the click on the gatehouse did not open its page"
# Paused again at once. The page's two buttons, 44 pixels square: Close at
# 200,535 of the layout, Open at 250,535 (the page's shot shows their
# words); the game on until the gate stands open, and paused again at once
# (one drive: the game runs no longer than the eye takes to see it).
opens=$(grep -c '^autotest: gate 0 spearmen ' "$SCRATCH/stderr" || true)
$DRIVE key p wait 0.5 shot "$SCRATCH/gate_page.png" click $((LX + 250 + 22)) $((LY + 535 + 22)) pressed key p \
  await '^autotest: gate 0 spearmen ' $((opens + 1)) key p ||
  fail "the page's Open did not open the gate: $(gate_line)"
opening=$(grep '^autotest: gate 3 spearmen ' "$SCRATCH/stderr" | tail -n 1)
echo "$opening" | grep -q '^autotest: gate 3 spearmen beyond 0 of 6 through 0 ' || fail "through the shut gate: $opening"
# They answered the move they cannot make: the spearmen's line 9,
# spear_m4.wav ("We cannot get there ..."), once the world took the click.
grep -q "^autotest: speech spear_m4.wav at tick " "$SCRATCH/stderr" ||
  fail "the spearmen did not say they cannot get there: $(grep '^autotest: speech ' "$SCRATCH/stderr" | tail -n 3)"
heard=$(sed -n 's/^autotest: speech spear_m4.wav at tick \([0-9]*\)$/\1/p' "$SCRATCH/stderr" | head -n 1)
[ "$heard" -ge "$shut_at" ] || fail "line 9 was said at tick $heard, before the click at $shut_at"
opened_at=$(echo "$opening" | sed 's/.* tick //')
[ "$((opened_at - shut_at))" -ge 100 ] || fail "the gate opened $((opened_at - shut_at)) ticks after the click"
settled
# A click on the ground below the spearmen leaves the page for the map.
read -r gx gy rx ry sx0 sy0 sx1 sy1 ex ey <<<"$(points)"
views=$(grep -c '^autotest: screen 14 ' "$SCRATCH/stderr" || true)
$DRIVE click $(((sx0 + sx1) / 2)) $((sy1 + 60)) pressed
wait_for_lines "$SCRATCH/stderr" '^autotest: screen 14 ' $((views + 1)) 100000 || fail "the click on the ground did not leave the page"
view_besieger
sally open
# Over the besieger: the attack pointer (frame 32 of 107), an attack on him
# (action 10).
grep '^autotest: order pointer ' "$SCRATCH/stderr" | tail -n 1 | grep -q '^autotest: order pointer 32/107 action 10 ' ||
  fail "over the besieger beyond the open gate: $(grep '^autotest: order pointer ' "$SCRATCH/stderr" | tail -n 1)"
open_at=$(sed -n 's/^autotest: press .* tick \([0-9]*\)$/\1/p' "$SCRATCH/stderr" | tail -n 1)
$DRIVE key p
# The game on: the spearmen pass the gate, every one of them (all six seen
# in its passage, and every one still living beyond it: the first besiegers
# they meet may kill some before the last are out), within 1,000 ticks of
# the order.
seen '^autotest: gate [0-3] spearmen beyond [1-9] of [0-9]* through [1-9] ' "no spearman passed the open gate" \
  $((open_at + 1000))
seen '^autotest: gate [0-3] spearmen beyond \([1-9]\) of \1 through 6 ' "not every spearman passed the open gate" \
  $((open_at + 1000))
$DRIVE wait 0.5 shot "$SCRATCH/sally.png"
grep '^autotest: \(gate [0-9]\|order pointer \(65\|32\)\|press\)' "$SCRATCH/stderr"
echo "sally_gate: ok"
