# A new player loses the military campaign's first mission by its own
# deadline under Xvfb, by real clicks and keys at a hand's pace (the
# 800 x 600 window sits at 112,64 of the 1024 x 768 display): Combat
# (262,264) -> the combat menu; Campaign (262,264) -> the military mission
# list; its first row (512,164) and Start (802,554) -> the mission's opening
# story, which a right click (512,364) ends -> the briefing; its Start
# (832,579) -> the game view, whose calendar the keep's page holds (no
# pause key: one pressed before the view shows would land on the briefing
# on a busy machine and pause the game for the clicks). The player sets down his
# keep (its button 233,579, the land 412,314) and his granary (158,580, the
# land 240,250), whose page then gives way to the castle's and the calendar
# runs; the keypad's plus raises the game's speed, and the months pass as
# fast as the machine computes them (xdrive.py's until). Nothing more
# is built: the mission asks for 30 people by the 18 months its time limit
# allows (March 1066 to September 1067): at the first pass of June 1067 the
# speaker box warns that three months are left; at the first pass of
# September 1067, 18 x 800 ticks after the calendar began, it says that the
# time has run out, and at the month's end (the first pass of October) the
# mission is lost; 240 ticks later the defeat screen shows. Its click leads to the main menu, and Combat and
# Campaign lead back to the mission list. The autotest reports each screen,
# outcome, press, thousandth frame and thousandth tick; each step waits for
# the report it brings, bounded by the program's frames and ticks (a busy
# machine only stretches them).
source "$(dirname "$0")/common.inc"
command -v python3 >/dev/null || fail "python3 is not installed"
xvfb_start 1024x768x24

# The world held from the start: it runs only the ticks the run gives it
# while the keep and the granary are placed (nobody walks onto their ground
# while a slow machine's clicks come), then the months the run gives it.
held_from_start
VALDREMARK_AUTOTEST="name=Tester,screens=1,words=1" timeout "$(time_left)" "$PROGRAM" 2>"$SCRATCH/stderr" &
GAME=$!
watch "$GAME"
trap 'kill "$GAME" 2>/dev/null; kill "$XVFB_PID" 2>/dev/null; wait 2>/dev/null || true' EXIT
# seen PATTERN WHAT [TICK] [COUNT]: the report's line (the COUNTth), waited
# for: a click's answer comes within a few frames of it, so 100,000 frames
# without it fail the step, as does passing TICK.
seen() { wait_for_lines "$SCRATCH/stderr" "$1" "${4:-1}" 100000 "${3:-0}" || fail "$2"; }
count() { grep -c "$1" "$SCRATCH/stderr" || true; }
tick_of() { sed -n "s/^$1.* tick \([0-9]*\).*/\1/p" "$SCRATCH/stderr" | head -n 1; }
seen '^autotest: screen 41 ' "the main menu did not show"

$DRIVE wait 0.5 click 262 264
seen '^autotest: screen 42 ' "Combat did not open the combat menu"
$DRIVE wait 0.5 click 262 264
seen '^autotest: screen 38 ' "Campaign did not open the mission list"
$DRIVE wait 0.5 click 512 164 pressed wait 0.3 click 802 554
seen '^autotest: screen 26 ' "the list's Start did not lead to the opening story"
$DRIVE wait 0.5 rclick 512 364
seen '^autotest: screen 28 ' "the story did not lead to the briefing"
$DRIVE wait 0.5 shot "$SCRATCH/briefing.png" click 832 579
seen '^autotest: screen 14 ' "the briefing's Start did not lead to the game"
# A page's buttons are clicked once the program reports the page standing
# still in the panel, as an eye waits to see them.
seen '^autotest: page 13 ' "the keeps' page did not show"
$DRIVE wait 0.3 click 233 579 pressed wait 0.3 click 412 314 pressed run 4
seen '^autotest: lord 1 buildings [1-9]' "the keep was not set down"
seen '^autotest: page 49 ' "the granary's page did not follow the keep"
$DRIVE wait 0.3 click 158 580 pressed wait 0.3 click 240 250 pressed run 4
keep=$(sed -n 's/^autotest: lord 1 buildings \([0-9]*\) at tick .*/\1/p' "$SCRATCH/stderr" | head -n 1)
seen "^autotest: lord 1 buildings $((keep + 1)) at tick" "the granary was not set down"
granary=$(sed -n "s/^autotest: lord 1 buildings $((keep + 1)) at tick \([0-9]*\)/\1/p" "$SCRATCH/stderr" | head -n 1)
# The months then pass as fast as the machine computes them: to just past
# the word that the time has run out (the look at it), then on to the
# defeat screen, where the run ends.
$DRIVE rclick 600 200 move 500 300 key KP_Add key KP_Add key KP_Add key KP_Add key KP_Add key KP_Add key KP_Add \
  key KP_Add key KP_Add key KP_Add shot "$SCRATCH/town.png" until $((granary + 14900))
seen '^autotest: tick 1[0-9][0-9][0-9] on screen 14' "the world did not move"
# Warned, told and lost within the bounds checked below, or not at all.
seen '^autotest: message My lord, three months are left of the eighteen .* date 5/1067$' \
  "no warning in June 1067 that three months were left" $((granary + 12400))
seen '^autotest: message My lord, the eighteen months the king allowed have run out.* date 8/1067$' \
  "no word in September 1067 that the time had run out" $((granary + 14800))
$DRIVE shot "$SCRATCH/time_up.png" until $((granary + 18000))
seen '^autotest: outcome 2 ' "the mission was not lost by tick $((granary + 15600))" $((granary + 15600))
seen '^autotest: screen 30 ' "the lost mission did not reach the defeat screen"
lost=$(tick_of 'autotest: outcome 2')
shown=$(tick_of 'autotest: screen 30')
echo "the granary stood at tick $granary, lost at tick $lost, the defeat screen at tick $shown"
grep -q '^autotest: outcome 2 .* date 9/1067$' "$SCRATCH/stderr" ||
  fail "the mission was not lost at the end of September 1067: $(grep '^autotest: outcome 2' "$SCRATCH/stderr")"
told=$(tick_of 'autotest: message My lord, the eighteen months')
# Eighteen months of 800 ticks from the granary on, give or take the few
# weeks the calendar ran in the first frames, before the keeps' page held it,
# and the granary page's change; the defeat a month of 800 ticks after the
# word that the time had run out.
[ "$((told - granary))" -ge 13800 ] && [ "$((told - granary))" -le 14800 ] ||
  fail "the time ran out $((told - granary)) ticks after the granary stood"
[ "$((lost - told))" -eq 800 ] || fail "the mission was lost $((lost - told)) ticks after the time ran out"
# The outcome's countdown of 240 ticks runs while no portrait video plays:
# the adviser's word of a month before may still be speaking at the game's
# 90 ticks a second (some 20 seconds of speech and its portrait, 1,800
# ticks, at the most).
[ "$((shown - lost))" -ge 240 ] && [ "$((shown - lost))" -le 2040 ] ||
  fail "the defeat screen came $((shown - lost)) ticks after the loss"
$DRIVE wait 0.5 shot "$SCRATCH/defeat.png" click 500 400
seen '^autotest: screen 41 ' "the defeat screen's click did not lead to the main menu" 0 2
[ "$(count '^autotest: screen 41 ')" -eq 2 ] || fail "the defeat screen's click did not lead to the main menu"
$DRIVE wait 0.5 click 262 264
seen '^autotest: screen 42 ' "the main menu's Combat did not answer" 0 2
[ "$(count '^autotest: screen 42 ')" -eq 2 ] || fail "the main menu's Combat did not answer"
$DRIVE wait 0.5 click 262 264
seen '^autotest: screen 38 ' "Campaign did not lead back to the mission list" 0 2
[ "$(count '^autotest: screen 38 ')" -eq 2 ] || fail "Campaign did not lead back to the mission list"
$DRIVE wait 0.5 shot "$SCRATCH/list.png"
echo "campaign_lost: ok"
