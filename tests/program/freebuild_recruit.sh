# A new player's free-build town that raises an army, under Xvfb, by real
# clicks at a hand's pace on the 800 x 600 layout (the window at 112,64 of
# the 1024 x 768 display):
#  - Economics (405,221), Free Build (644,222), the first map (672,348),
#    Start (812,557) and the briefing's Start (832,579): the game view on
#    the kit's Meadowlands;
#  - the wooden keep (232,580) at (450,300) and the granary (158,580) at
#    (640,300): the castle page follows by itself;
#  - the industry page (186,643), the marketplace (158,580) at (250,190);
#    the castle page (150,643), the armoury (305,580) at (720,440) and the
#    stone barracks (343,580) at (300,460), paid in stone;
#  - the market (255,170): its weapons page (438,600), spears (232,587) and
#    Buy (334,560) twice: ten spears into the armoury for 200 gold;
#  - the barracks (300,420): its recruit page, whose own hint line shows
#    the spearman's hint while the pointer rests on his button (227,550);
#    the spearman three times: three peasants from the campfire take a
#    spear each and eight gold each.
# The program reports the town whenever it changes (own=1: barracks,
# armouries, markets, troops, spearmen, spears, gold, with the frame and
# the tick); each step waits for the report it brings, never for a time.
source "$(dirname "$0")/common.inc"
DRIVE="python3 $(dirname "$0")/xdrive.py"
command -v python3 >/dev/null || fail "python3 is not installed"
xvfb_start 1024x768x24
ERR="$SCRATCH/stderr"

VALDREMARK_AUTOTEST="name=Tester,own=1,clock=real" timeout 300 "$PROGRAM" 2>"$ERR" &
GAME=$!
trap 'kill "$GAME" 2>/dev/null; kill "$XVFB_PID" 2>/dev/null; wait 2>/dev/null || true' EXIT
wait_for_line "$ERR" '^autotest: running$' || fail "the game did not run"
d() { $DRIVE "$@"; }
# own PATTERN WHAT: waits for a report of the town that matches.
own() { wait_for_line "$ERR" "^autotest: own .*$1" || { d shot "$SCRATCH/failed.png"; fail "$2"; }; }

d wait 1 click 405 221 wait 1 click 644 222 wait 1.5 click 672 348 wait 0.5 click 812 557 wait 2 click 832 579
wait_for_line "$ERR" '^autotest: game view map=Meadowlands.map mode=2 ' || fail "the free-build game did not start"
d wait 1 click 232 580 wait 0.5 move 450 300 wait 0.5 click 450 300 wait 2 \
  click 158 580 wait 0.5 move 640 300 wait 0.5 click 640 300 wait 2 shot "$SCRATCH/keep.png"
d click 186 643 wait 1 click 158 580 wait 0.5 move 250 190 wait 0.5 click 250 190
own 'markets 1 ' "the marketplace was not placed"
d wait 1 click 150 643 wait 1 click 305 580 wait 0.5 move 720 440 wait 0.5 click 720 440
own 'armouries 1 ' "the armoury was not placed"
d wait 1 click 343 580 wait 0.5 move 300 460 wait 0.5 click 300 460
own 'barracks 1 ' "the barracks was not placed"
d wait 0.5 rclick 600 200 wait 0.5 shot "$SCRATCH/town.png"

# Ten spears bought, two lots of five at 100 gold each.
d click 255 170 wait 1 click 438 600 wait 1 click 232 587 wait 1 click 334 560 wait 1 click 334 560
own 'spears 10 ' "no spears were bought"
bought=$(grep '^autotest: own .*spears 10 ' "$ERR" | head -n 1)

# The barracks page's own hint line (layout 20,424; the recruit's text
# centred on layout x 280): the band above the recruit buttons, display
# (300,484)-(520,496), shows the spearman's hint while the pointer rests on
# his button, and nothing of it with the pointer over the world.
band() {
  python3 - "$1" <<'EOF'
import hashlib, struct, sys, zlib
data = open(sys.argv[1], "rb").read()
pos, idat, width = 8, b"", 0
while pos < len(data):
    n, kind = struct.unpack(">I4s", data[pos:pos + 8])
    if kind == b"IHDR":
        width = struct.unpack(">I", data[pos + 8:pos + 12])[0]
    elif kind == b"IDAT":
        idat += data[pos + 8:pos + 8 + n]
    pos += 12 + n
raw, stride = zlib.decompress(idat), 1 + 3 * width
print(hashlib.md5(b"".join(raw[y * stride + 1 + 900:y * stride + 1 + 1560] for y in range(484, 496))).hexdigest())
EOF
}

# Three spearmen.
d wait 1 click 300 420 wait 1 shot "$SCRATCH/barracks_page.png" move 600 200 wait 0.8 \
  shot "$SCRATCH/barracks_plain.png" move 227 550 wait 0.8 shot "$SCRATCH/barracks_hint.png"
[ "$(band "$SCRATCH/barracks_plain.png")" != "$(band "$SCRATCH/barracks_hint.png")" ] ||
  fail "the barracks page shows no hint for the spearman's button"
d click 227 550 wait 0.6 click 227 550 wait 0.6 click 227 550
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
