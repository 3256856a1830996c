# The message window of a networked game as a player meets it at 800 x 600
# under Xvfb, by real clicks and keys at a hand's pace. Two players on one
# machine (a display each, the game's window at 112,64 of 1024 x 768) host
# and join from the menus and start a game; the joiner presses Enter on the
# game view: the message window (20,20 of the layout, 768 x 240 in its
# frame) with its title at (20,25) and its typing line at (20,191) to
# (438,216). He types "hello" (it shows in the line), then presses taunt 3
# (96,152 of the window): the taunt's words reach the host's message line
# under the joiner's name, and his own; then Send (454,190 of the window):
# "hello" reaches the host too. The world runs on by itself (a networked
# game is never held); what is waited for is what the programs say.
source "$(dirname "$0")/common.inc"
command -v python3 >/dev/null || fail "python3 is not installed"
source "$(dirname "$0")/multiplayer.inc"
trap mp_cleanup EXIT
mp_start Hostly
mp_start Joiner
mp_running Hostly
mp_running Joiner
PORT=$((20000 + ($$ + 7919) % 20000))
host_from_menus Hostly $PORT
join_from_menus Joiner $PORT
wait_line Hostly '^autotest: net lobby slot=1 players=2$' || fail "the host did not see the joiner"
host_starts Hostly 2
for side in Hostly Joiner; do
  wait_line $side '^autotest: game view map=Four Keeps.map mode=3 ' ||
    { cp "$SCRATCH/stderr_$side" "$SCRATCH/stderr"; fail "$side did not reach the game view"; }
done
# light FILE X0 Y0 X1 Y1: the light (text-coloured) pixels of a box of the
# display in a look.
light() { python3 "$(dirname "$0")/shots.py" light "$SCRATCH/$1" "$2" "$3" "$4" "$5"; }
drive Hostly shot "$SCRATCH/a_before.png"
# The window's corner on the joiner's display: (20 + 112, 20 + 64).
drive Joiner shot "$SCRATCH/b_before.png" move 612 364 wait 0.5 key Return wait 1 type hello wait 0.5 \
  shot "$SCRATCH/b_window.png"
# The title (its letters 36 high from 25 below the window's top) and
# "hello" in the typing line, 6 pixels in.
title=$(light b_window.png 152 109 452 146)
typed=$(light b_window.png 158 275 260 300)
echo "the window's title: $title light pixels; the typed word: $typed"
[ "$title" -gt 300 ] || fail "the message window's title did not show (b_window.png)"
[ "$typed" -gt 15 ] || fail "the typed word did not show in the typing line (b_window.png)"
# Taunt 3 (96,152 of the window, 33 x 24), and a look at once (the typing
# line shows the taunt's words only in the frame it was chosen: the look
# seldom catches them). The taunt's words show on the joiner's own message
# line at once and on the host's when it arrives; a line shows for 10 s,
# so each is looked at as soon as its program says it has it.
drive Joiner click $((132 + 96 + 16)) $((84 + 152 + 12)) shot "$SCRATCH/b_taunt_chosen.png"
TAUNT='^autotest: net message slot=2 text=Is that a wall or a fence[?]$'
wait_line Joiner "$TAUNT" || { cp "$SCRATCH/stderr_Joiner" "$SCRATCH/stderr"; fail "the taunt is not on the joiner's line"; }
drive Joiner shot "$SCRATCH/b_taunt.png"
wait_line Hostly "$TAUNT" || { cp "$SCRATCH/stderr_Hostly" "$SCRATCH/stderr"; fail "the joiner's taunt did not reach the host"; }
drive Hostly shot "$SCRATCH/a_taunt.png"
# The message lines of both: the newest row, under the window, its words
# from x 152 of the display (after the name) on the rows 429 to 443.
for side in a b; do
  before=$(light ${side}_before.png 152 429 300 444)
  after=$(light ${side}_taunt.png 152 429 300 444)
  echo "light pixels of the message line ($side): $before before the taunt, $after after"
  [ "$after" -gt $((before + 150)) ] || fail "the taunt did not show on the message line (${side}_taunt.png)"
done
# Send (454,190 of the window, 110 x 26).
drive Joiner click $((132 + 454 + 55)) $((84 + 190 + 13)) wait 0.5
wait_line Hostly '^autotest: net message slot=2 text=hello$' ||
  { cp "$SCRATCH/stderr_Hostly" "$SCRATCH/stderr"; fail "the joiner's text did not reach the host"; }
drive Hostly wait 0.5 shot "$SCRATCH/a_hello.png"
drive Joiner shot "$SCRATCH/b_sent.png"
echo "chat_window: ok"
