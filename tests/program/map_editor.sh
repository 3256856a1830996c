# The map editor as a new user meets it under Xvfb, by real clicks on the
# 800 x 600 layout, paced in frames:
#   main menu -> Map Editor (391,127) -> New Scenario (551,127) -> the size
#   160x160 (225,227) -> Free Build (225,362) -> the editor menu (17) ->
#   Edit Map (600,537) -> the editor view (12): the Land page (201,490),
#   Sand (430,490), a stroke of sand dragged over the map; the Castle page
#   (201,580), Keep 1 (270,490) and a click on the map places the keep ->
#   Menu (61,490) -> Save Map (600,487), the name typed and Enter -> Back
#   twice -> Economics (293,157) -> Free Build (532,158): the custom list
#   shows the map on its second row (560,304) -> Start (700,493) -> the
#   map's briefing (28): its Start (720,515), the pointer brought there five
#   frames before -> the map plays on the game view.
source "$(dirname "$0")/common.inc"
xvfb_start 1024x768x24

rm -f "$VALDREMARK_DATA/maps/Testland.map"
set +e
VALDREMARK_AUTOTEST="name=Tester,clicks=15/391/127;30/551/127;45/225/227;60/225/362;75/600/537;100/201/490;110/430/490;160/201/580;170/270/490;185/400/300;200/61/490;220/600/487;260/85/450;275/85/450;290/293/157;305/532/158;320/560/304;335/700/493;365/720/515,moves=360/720/515,drags=120/250/150/450/250,type=235/Testland,capture=410,quit=420,min_ticks=5" \
  timeout "$(time_left)" "$PROGRAM" 2>"$SCRATCH/stderr"
code=$?
set -e
check_run $code

clicked() {
  grep -q "^autotest: click $1 on screen $2\$" "$SCRATCH/stderr" || fail "the click at $1 did not reach screen $2"
}
clicked 391,127 41
clicked 551,127 44
clicked 225,227 31
clicked 225,362 37
clicked 600,537 17
clicked 201,490 12
clicked 430,490 12
grep -q '^autotest: drag 250,150-450,250 on screen 12$' "$SCRATCH/stderr" || fail "the stroke did not reach the editor view"
clicked 270,490 12
clicked 400,300 12
clicked 600,487 17
grep -q '^autotest: typed "Testland" on screen 17$' "$SCRATCH/stderr" || fail "the map's name was not typed on the editor menu"
[ -f "$VALDREMARK_DATA/maps/Testland.map" ] || fail "the map was not saved"
clicked 85,450 17
clicked 85,450 44
clicked 532,158 43
clicked 560,304 35
clicked 700,493 35
clicked 720,515 28
grep -q '^autotest: game view map=Testland.map mode=2 ' "$SCRATCH/stderr" || fail "the saved map did not start from the custom list"
check_capture 800 600
echo "map_editor: ok"
