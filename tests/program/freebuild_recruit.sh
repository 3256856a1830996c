# A new player's free-build town that raises an army, under Xvfb, by real
# clicks at a hand's pace on the 800 x 600 layout (the window at 112,64 of
# the 1024 x 768 display):
#  - Economics (405,221), Free Build (644,222), the first map (672,348),
#    Start (812,557) and the briefing's Start (832,579): the game view on
#    the kit's Meadowlands;
#  - the wooden keep (232,580) at (450,300) and the granary (158,580) at
#    (640,300): the castle page follows by itself;
#  - on it the stone barracks (343,580) at (300,460), paid in stone, and
#    the armoury (305,580) at (720,440); the industry page (186,643), the
#    marketplace (158,580) at (250,190). The barracks comes first, while
#    the land below the campfire is bare: the trees beside it seed onto it
#    some 7,000 ticks in (three minutes of the game, which a busy machine's
#    slow clicks could reach);
#  - the market (255,170): its weapons page (438,600), spears (232,587) and
#    Buy (334,560) twice: ten spears into the armoury for 200 gold;
#  - the barracks (300,420): its recruit page, whose own hint line shows
#    the spearman's hint while the pointer rests on his button (227,550);
#    the spearman three times: three peasants from the campfire take a
#    spear each and eight gold each.
# The program reports the town whenever it changes (own=1: barracks,
# armouries, markets, troops, spearmen, spears, gold, with the frame and
# the tick), and each screen, the list's rows, each press of the left button
# and every thousandth frame (screens=1); each step waits for the report it
# brings (a click is followed by the next only once the program has seen
# it), bounded by the program's frames, never by a time. A placement
# refused because a person walks on the land is tried again a moment
# later, as a player would; the program reports each refusal the hint line
# shows (its text group and item), which a failure names.
source "$(dirname "$0")/common.inc"
command -v python3 >/dev/null || fail "python3 is not installed"
xvfb_start 1024x768x24
ERR="$SCRATCH/stderr"

VALDREMARK_AUTOTEST="name=Tester,own=1,screens=1,clock=real" timeout "$(time_left)" "$PROGRAM" 2>"$ERR" &
GAME=$!
watch "$GAME"
trap 'kill "$GAME" 2>/dev/null; kill "$XVFB_PID" 2>/dev/null; wait 2>/dev/null || true' EXIT
wait_for_line "$ERR" '^autotest: running$' || fail "the game did not run"
d() { $DRIVE "$@"; }
# own PATTERN WHAT: waits for a report of the town that matches (within
# 100,000 frames: a click's answer comes within a few).
own() { wait_for_line "$ERR" "^autotest: own .*$1" 100000 || { d shot "$SCRATCH/failed.png"; fail "$2"; }; }
# place X Y PATTERN WHAT: the land at (X, Y) for the building on the
# pointer, until the town's report matches (within 300 frames of a click;
# three tries, a second apart).
refusal() { grep '^autotest: refusal ' "$ERR" | tail -n 1; }
place() {
  local n
  for n in 1 2 3; do
    d wait 0.5 move "$1" "$2" wait 0.5 click "$1" "$2" pressed
    wait_for_line "$ERR" "^autotest: own .*$3" 300 && return 0
    echo "the click at $1,$2 placed no $4 ($(refusal))" >&2
    d wait 1
  done
  d shot "$SCRATCH/failed.png"
  fail "the $4 was not placed ($(refusal))"
}

d await '^autotest: screen 41 ' wait 1 click 405 221 await '^autotest: screen 43 ' wait 1 click 644 222 \
  await '^autotest: list row 0 ' wait 1.5 click 672 348 pressed wait 0.5 click 812 557 await '^autotest: screen 28 ' \
  wait 2 click 832 579
wait_for_line "$ERR" '^autotest: game view map=Meadowlands.map mode=2 ' 100000 || fail "the free-build game did not start"
d wait 1 click 232 580 pressed wait 0.5 move 450 300 wait 0.5 click 450 300 pressed wait 2 \
  click 158 580 pressed wait 0.5 move 640 300 wait 0.5 click 640 300 pressed wait 2 shot "$SCRATCH/keep.png"
d click 343 580 pressed
place 300 460 'barracks 1 ' barracks
d wait 1 click 305 580 pressed
place 720 440 'armouries 1 ' armoury
d wait 1 click 186 643 pressed wait 1 click 158 580 pressed
place 250 190 'markets 1 ' marketplace
d wait 0.5 rclick 600 200 wait 0.5 shot "$SCRATCH/town.png"

# Ten spears bought, two lots of five at 100 gold each.
d click 255 170 pressed wait 1 click 438 600 pressed wait 1 click 232 587 pressed wait 1 click 334 560 pressed \
  wait 1 click 334 560 pressed
own 'spears 10 ' "no spears were bought"
bought=$(grep '^autotest: own .*spears 10 ' "$ERR" | head -n 1)

# The barracks page's own hint line (layout 20,424; the recruit's text
# centred on layout x 280): the band above the recruit buttons, display
# (300,484)-(520,496), shows the spearman's hint once the pointer rests on
# his button (within the frames a change of the screen is given), and
# nothing of it with the pointer over the world.
d wait 1 click 300 420 pressed wait 1 shot "$SCRATCH/barracks_page.png" move 600 200 wait 0.8
d shot "$SCRATCH/barracks_plain.png" move 227 550 differs 300 484 520 496 "$SCRATCH/barracks_plain.png" ||
  { d shot "$SCRATCH/failed.png"; fail "the barracks page shows no hint for the spearman's button"; }
d shot "$SCRATCH/barracks_hint.png" click 227 550 pressed wait 0.6 click 227 550 pressed wait 0.6 click 227 550 pressed
own 'spearmen 3 spears 7 ' "three spearmen were not recruited"
recruited=$(grep '^autotest: own .*spearmen 3 spears 7 ' "$ERR" | head -n 1)
d wait 1 shot "$SCRATCH/army.png"

# Each spearman cost eight gold: 24 between the purchase and the recruits,
# with nothing else bought meanwhile; and the army came after the spears,
# in later ticks.
gold_of() { sed -n 's/.* gold \([0-9]*\) .*/\1/p' <<<"$1"; }
tick_of() { sed -n 's/.* tick \([0-9]*\)$/\1/p' <<<"$1"; }
[ $(($(gold_of "$bought") - $(gold_of "$recruited"))) -eq 24 ] ||
  fail "three spearmen did not cost 24 gold: $bought / $recruited"
[ "$(tick_of "$recruited")" -gt "$(tick_of "$bought")" ] || fail "the recruits came before the spears"
echo "freebuild_recruit: ok ($recruited)"
