# A new user's first siege under Xvfb, by clicks at a hand's pace on the
# 800 x 600 layout (the pointer comes to each place some frames before the
# button goes down there):
#   the greeting asks for a name, typed and Enter pressed -> main menu (41);
#   Combat (134,158) -> the combat menu (42); Siege (293,157) -> the custom
#   scenario list (35) on the siege tab; the row of the kit's Stonewatch
#   (555,304), shown on the player's own side, defending (the list's first
#   map, Ravenhold, attacked with a bought army, leaves nothing of its own
#   to the next row); Start (690,517) -> the map's briefing (28); its Start
#   (720,515) -> the game view.
# The computer lord's start army stands on the map forty frames later: the
# kit's siege map gives 12 archers, 10 spearmen, 2 swordsmen and 8
# engineers, taken whole against a defender at the list's level (100 %),
# and 6 tunnellers, 38 persons of lord 2, come in at the points of the
# map's first entry, the signpost at 140,200.
source "$(dirname "$0")/common.inc"
xvfb_start 1024x768x24

rm -f "$VALDREMARK_DATA/valdremark.cfg" "$VALDREMARK_DATA/screen_capture.bmp"
set +e
VALDREMARK_AUTOTEST="mode=1,ticks=1,type=10/Tester,moves=20/134/158;30/293/157;44/555/304;56/690/517;83/720/515,clicks=25/134/158;35/293/157;48/555/304;60/690/517;88/720/515,report=45,capture=130,quit=130,min_ticks=1" \
  timeout 150 "$PROGRAM" 2>"$SCRATCH/stderr"
code=$?
set -e
check_run $code
grep -q '^autotest: typed "Tester" on screen 40$' "$SCRATCH/stderr" || fail "no name prompt on the first run"
for c in "134,158 on screen 41" "293,157 on screen 42" "555,304 on screen 35" "690,517 on screen 35" "720,515 on screen 28"; do
  grep -q "^autotest: click $c\$" "$SCRATCH/stderr" || fail "the click $c did not land"
done
grep -q '^autotest: game view map=Stonewatch.map mode=2 ' "$SCRATCH/stderr" || fail "the siege map did not start"
grep -q '^autotest: capture written$' "$SCRATCH/stderr" || fail "capture not written"
check_capture 800 600
cp "$VALDREMARK_DATA/screen_capture.bmp" "$SCRATCH/siege_arrival.bmp"

# Frame 45 is still the list's: no enemy line before the game view.
[ "$(grep -c '^autotest: enemies' "$SCRATCH/stderr")" -eq 1 ] || fail "one enemy report expected, at the end"
line=$(grep '^autotest: enemies' "$SCRATCH/stderr")
read -r n lords x y spread <<<"$(sed -n 's/^autotest: enemies \([0-9]*\) of lords \([0-9,-]*\) at \([0-9]*\),\([0-9]*\) spread \([0-9]*\) .*$/\1 \2 \3 \4 \5/p' <<<"$line")"
[ "$n" = 38 ] || fail "38 attackers expected: $line"
[ "$lords" = 2 ] || fail "the attackers are lord 2's: $line"
dx=$((x > 140 ? x - 140 : 140 - x)) dy=$((y > 200 ? y - 200 : 200 - y))
[ "$dx" -le 8 ] && [ "$dy" -le 8 ] || fail "the army stands away from the entry at 140,200: $line"
# Seven batches at spaced points: a body of some tiles, not one heap and
# not strewn over the map.
[ "$spread" -ge 3 ] && [ "$spread" -le 30 ] || fail "the army's spread: $line"
echo "siege_arrival: ok"
