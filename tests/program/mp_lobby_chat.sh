# Two new users on one machine meet on the game setup screen and talk there,
# under Xvfb, by real clicks and keys at a hand's pace (the 800 x 600 layout
# at 112,64 of each 1024 x 768 display): the host hosts from the menus, the
# joiner joins 127.0.0.1; the joiner clicks the chat field (126,584), types
# "hello" and Enter; the host, Ready (480,624) first, does the same with "hi". Both lines show in
# the chat box of both ends (the rows above the field, x 126..626, y
# 520..580 of the display): the box gains white pixels on each end.
source "$(dirname "$0")/common.inc"
source "$(dirname "$0")/multiplayer.inc"
trap mp_cleanup EXIT
export VALDREMARK_LAN_BROADCAST=127.255.255.255
mp_start Hostly
mp_start Joiner
mp_running Hostly
mp_running Joiner
PORT=$((20000 + $$ % 20000))
host_from_menus Hostly $PORT
join_from_menus Joiner $PORT
wait_line Hostly '^autotest: net lobby slot=1 players=2$' || fail "the host did not see the joiner"
host0=$(drive Hostly wait 0.5 white 126 520 626 580)
join0=$(drive Joiner wait 0.5 white 126 520 626 580)
drive Joiner click 126 584 wait 0.3 type hello wait 0.3 key Return wait 1
drive Hostly click 480 624 wait 1 click 126 584 wait 0.3 type hi wait 0.3 key Return wait 1
host1=$(drive Hostly wait 0.5 shot "$SCRATCH/a_chat.png" white 126 520 626 580)
join1=$(drive Joiner wait 0.5 shot "$SCRATCH/b_chat.png" white 126 520 626 580)
echo "white pixels of the chat box: host $host0 -> $host1, joiner $join0 -> $join1"
[ "$join1" -gt $((join0 + 40)) ] || fail "the chat lines did not show on the joiner ($join0 -> $join1)"
[ "$host1" -gt $((host0 + 40)) ] || fail "the chat lines did not show on the host ($host0 -> $host1)"
echo "mp_lobby_chat: ok"
