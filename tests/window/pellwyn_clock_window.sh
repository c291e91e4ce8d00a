#!/bin/bash
# A lost Clock deal played to its end by keys in Pellwyn's real window on a
# virtual X server. A headless start makes a player and deals Clock deal
# DEAL (as a player chooses it from the title's menu); the window resumes
# it, and one-touch play (Down, then Return, each pair sent once the table
# is at rest) plays it move by move. The deal runs out at its MOVES-th move
# with the four kings on the centre pile (deals 28 and 3 run out so): no
# "No moves left." before it, the game-over form once after it; the game
# clock stands still while the form is open (read against the device clock
# of the same dumps); Menu on the form counts the game once, lost; a start
# afterwards counts it no more.
#   pellwyn_clock_window.sh PROGRAM WORK DEAL MOVES
set -eu
here=$(dirname "$(realpath "$0")")
. "$here/own_display.sh"
. "$here/../golden/pellwyn_script_lib.sh"
for tool in Xvfb xdotool timeout; do
  command -v "$tool" >/dev/null || { echo "$tool is not installed"; exit 77; }
done
program=$(realpath "$1") deal=$3 moves=$4
fresh_work "$2" clock-window
export ASAN_OPTIONS=detect_leaks=0

# The deal, dealt headless on a new player's device folder; the game is
# left in play as the script ends.
{ first_player_keys; echo "wait 6000"; choose_deal_keys "$(game_type clock)" "$deal"; start_game_keys; } > script.txt
run_script "$program"

own_display 640x800x24
# The window dumps its state every 100 ms, ten minutes at most (a guard
# against a hang); End closes it once the checks are done.
for _ in $(seq 6000); do printf 'wait 100\ndump state.txt\n'; done > poll.txt
timeout -s KILL 900 "$program" --root root --script poll.txt > log.txt 2>&1 &
pid=$!
stop() { kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; }
fail() { echo "$1"; [ -z "${2:-}" ] || cat "$2"; stop; exit 1; }
# value KEY: the value of the line KEY=... in the newest dump.
value() { awk -v key="$1=" 'index($0, key) == 1 { print substr($0, length(key) + 1) }' state.txt; }
# shown TEST...: waits dump by dump until TEST holds, 60 s at most (a guard
# against a hang: a busy machine may be slow to pass an event on).
shown() {
  local give_up=$((SECONDS + 60))
  until [ -f state.txt ] && "$@"; do
    [ $SECONDS -lt $give_up ] && kill -0 "$pid" 2>/dev/null || return 1
    sleep 0.1
  done
}
at_rest() { [ "$(value game.still)" = 1 ] && [ "$(value game.hand)" = 0 ]; }
resumed() { at_rest && [ "$(value forms)" = "1190 1010" ]; }
shown resumed || fail "the window did not resume the game" log.txt
[ "$(value game.type) $(value game.deal) $(value game.undo)" = "8 $deal 0" ] ||
  fail "the window resumed another game than Clock deal $deal, unplayed" state.txt
window=$(xdotool search --sync --name '^Pellwyn$' | head -1)
xdotool windowfocus --sync "$window"

# The first arrow only shows the cursor (on the first hour); each Down after
# it rests on the one card that can play, and Return plays it.
xdotool key Down
cursor_shown() { [ "$(value game.cursor)" != -1,0 ]; }
shown cursor_shown || fail "Down did not show the cursor" state.txt
played=0
while [ $played -lt "$moves" ]; do
  undo=$(value game.undo)
  xdotool key Down Return
  moved() { at_rest && [ "$(value game.undo)" != "$undo" ]; }
  shown moved || fail "move $((played + 1)) was not played" state.txt
  played=$((played + 1))
  if [ $played -lt "$moves" ]; then
    [ "$(value forms)" = "1190 1010" ] || fail "the game ended at move $played, not $moves" state.txt
  fi
done
over() { [ "$(value forms)" = "1190 1010 1380" ]; }
shown over || fail "no \"No moves left.\" after move $moves" state.txt
cp state.txt over.txt
expect_line over.txt 'gadget=1380:20:gdtLbl value=0 text="No moves left."'
expect_line over.txt 'statistics.game=played:0 won:0 lost:0'
grep -qx 'game.pile=12 r: 13\.[0-3]u 13\.[0-3]u 13\.[0-3]u 13\.[0-3]u' over.txt ||
  fail "the four kings are not on the centre pile" over.txt
# The game clock, three seconds of the device's clock later.
seconds=$(value game.seconds) since=$(sed -n 's/^clock-ms: //p' over.txt)
later() { [ "$(sed -n 's/^clock-ms: //p' state.txt)" -ge $((since + 3000)) ]; }
shown later || fail "the device clock stood still" state.txt
[ "$(value game.seconds)" = "$seconds" ] && over ||
  fail "the clock of the lost game ran on from $seconds s, or the form closed" state.txt

# Menu (two down from Undo, which has the focus) leaves the game for the
# title: it is counted, lost, once.
xdotool key Down Down Return
left() { [ "$(value statistics.game)" = "played:1 won:0 lost:1" ] && value forms | grep -q '^1190 1000'; }
shown left || fail "Menu on the game-over form did not count the game once" state.txt
# The trophies of a first game over come as alerts on the title: Return
# closes each.
forms_count() { value forms | wc -w; }
for _ in 1 2 3; do
  [ "$(value forms)" != "1190 1000" ] || break
  count=$(forms_count)
  xdotool key Return
  closed() { [ "$(forms_count)" -lt "$count" ]; }
  shown closed || fail "Return did not close the alert" state.txt
done
[ "$(value forms)" = "1190 1000" ] || fail "the title is not left bare" state.txt
[ "$(value statistics.game)" = "played:1 won:0 lost:1" ] || fail "the alerts changed the statistics" state.txt
xdotool key End
status=0
wait "$pid" || status=$?
[ $status = 3 ] && grep -q 'the program ended before it' log.txt || fail "End ended the window with $status" log.txt

# Started again, the lost game is not counted a second time.
printf 'wait 1000\ndump again.txt\n' > script.txt
run_script "$program"
expect_line again.txt 'statistics.game=played:1 won:0 lost:1'
expect_line again.txt 'forms=1190 1000'
echo ok
