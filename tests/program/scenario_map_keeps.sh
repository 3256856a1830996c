# A scenario map made in the map editor offers the keep of its scenarios
# alone, as a new user meets it under Xvfb by real clicks on the 800 x 600
# layout, paced in frames:
#   main menu -> Map Editor (391,127) -> New Scenario (551,127) -> the size
#   160x160 (225,227) -> Siege (225,227) -> the editor menu (17) -> Edit Map
#   (600,537) -> the editor view (12): Test (61,520) -> the test run on the
#   game view (14), its castle page -> Keeps (485,545): of the five keeps
#   only the one of the scenario maps (build code 62) stands on the page.
source "$(dirname "$0")/common.inc"
xvfb_start 1024x768x24

set +e
VALDREMARK_AUTOTEST="name=Tester,clicks=15/391/127;30/551/127;45/225/227;60/225/227;75/600/537;100/61/520;120/485/545,capture=140,quit=150,min_ticks=1" \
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
clicked 225,227 37
clicked 600,537 17
clicked 61,520 12
check_capture 800 600
# The keeps page's row of buttons (after Back): a button's picture is a
# stretch of many colours, an empty place one or two. In windows of 20
# pixels, one keep's picture fills two or three; five would fill ten.
busy=0
for x in $(seq 80 20 460); do
  colours=$(capture_pixels "$VALDREMARK_DATA/screen_capture.bmp" 800 600 "$x" 495 $((x + 20)) 540 | sort -u | wc -l)
  [ "$colours" -ge 6 ] && busy=$((busy + 1))
done
[ "$busy" -ge 1 ] || fail "the scenario map's keep is not on the keeps page"
[ "$busy" -le 3 ] || fail "more than one keep on the keeps page ($busy windows of pictures)"
echo "scenario_map_keeps: ok"
