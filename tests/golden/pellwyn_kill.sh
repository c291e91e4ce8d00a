#!/bin/bash
# Pellwyn killed at every replacement of a device file (WINCE_KILL_AT_REPLACE
# = 1, 2, ... until a run reaches its end) during a start, a move and the
# device's sleep, the winning move, New Game, Restart and a new player. After each kill
# the next start shows the game as the player saw it before the step or
# after it, with the statistics that go with that table (so no game is
# counted twice, or counted and back), shows no alert, and leaves no damaged
# file; once a run gets past a step, a kill keeps the step. The table is
# read from the cards, the deal, the moves and the statistics of the state
# dump; the seconds played stop at the device's sleep.
#   pellwyn_kill.sh PROGRAM WORK KLONDIKE_WIN_LINE DATA
# DATA is the folder of the build's data, which every start installs.
set -eu
program=$1 work=$2 line=$3 data=$4
source "$(dirname "$0")/pellwyn_script_lib.sh"
line=$(realpath "$line")
fresh_work "$work" pellwyn-kill

# table FILE: what the player sees and what is booked: the player chosen
# and how many are listed, the game's cards, deal, history and end, and the
# statistics. (A question the player was
# answering may come back open over it.)
table() {
  # A won game's end throws its cards off the table, and a won game comes
  # back with the table its end emptied: its cards are checked on their own.
  local piles='|pile'
  ! grep -q '^game\.won=1$' "$1" || piles=
  grep -E "^(player=|players=|game\.(type|deal${piles}|hand|undo|redo|won)=|statistics\.)" "$1" || true
}
# run ROOT SCRIPT N: SCRIPT on ROOT, killed at the Nth replacement (0: by
# the script's own last line); every run must end killed.
run() {
  local status=0
  # A shell of its own reports the kill, to nowhere.
  WINCE_KILL_AT_REPLACE=$3 bash -c '"$@" >run.log 2>&1' run "$program" --headless --root "$1" --script "$2" \
    2>/dev/null || status=$?
  [ "$status" = 137 ] || fail "$2 at replacement $3: ended with status $status, not killed" run.log
}
# next_start ROOT: the start after a kill: its state in check.txt, which
# shows no alert (no message box, no players' alert); no file was found
# damaged and the installed data is the build's.
printf 'wait 1500\ndump check.txt\nkill\n' > check-script.txt
next_start() {
  rm -f check.txt
  run "$1" check-script.txt 0
  grep -q '^screen=forms$' check.txt || fail "the start after the kill did not reach its forms" check.txt
  if grep -qE '^message-box|^forms=.* 1194( |$)' check.txt; then fail "an alert after the kill" check.txt; fi
  if find "$1" -name '*.damaged.*' | grep -q .; then fail "a file was taken for damaged after the kill" check.txt; fi
  local file
  for file in "$data"/*; do
    cmp -s "$file" "$1/Program Files/Pellwyn/${file##*/}" || fail "the installed ${file##*/} is not the build's" check.txt
  done
}

# sweep NAME BASE SCRIPT: SCRIPT dumps before.txt, takes its step, dumps
# op.txt and ends with a kill. First it runs whole on a copy of BASE: the
# next start shows op.txt's table (the step was saved while it was played).
# Then it runs killed at each replacement in turn: the next start shows
# before.txt's table or op.txt's, never before's once a kill has kept the
# step.
sweep() {
  local name=$1 base=$2 script=$3 n=1 kept=0 seen
  rm -rf whole
  cp -a "$base" whole
  run whole "$script" 0
  cp before.txt "$name-before.txt"
  cp op.txt "$name-op.txt"
  table "$name-before.txt" > "$name-before.table"
  table "$name-op.txt" > "$name-op.table"
  next_start whole
  table check.txt > seen.table
  cmp -s seen.table "$name-op.table" ||
    fail "$name: the start after a kill at its end lost the step: $(diff "$name-op.table" seen.table)" check.txt
  while :; do
    rm -rf killed op.txt
    cp -a "$base" killed
    run killed "$script" "$n"
    # Past the last replacement the run reaches its own end.
    [ ! -f op.txt ] || break
    next_start killed
    table check.txt > seen.table
    if cmp -s seen.table "$name-op.table"; then
      seen=after
      kept=1
    elif cmp -s seen.table "$name-before.table" && [ "$kept" = 0 ]; then
      seen=before
    else
      fail "$name, killed at replacement $n: neither the table before nor after the step$( [ $kept = 1 ] && echo ', after a kill that kept it'):
$(diff "$name-op.table" seen.table)" check.txt
    fi
    echo "$name: killed at replacement $n, the next start shows the table $seen"
    n=$((n + 1))
    [ "$n" -le 60 ] || fail "$name: more than 60 replacements" run.log
  done
}

# A first start on a new device: the data installed, the registry written,
# the player form.
mkdir empty
{ printf 'wait 100\ndump before.txt\nwait 900\ndump op.txt\nkill\n'; } > start.txt
sweep start empty start.txt

# The device with a player A and Klondike deal 1 played for eight moves;
# another with the same deal played to its last move.
last=$(grep -n '^drag' "$line" | tail -1 | cut -d: -f1)
{
  first_player_keys
  printf 'wait 6000\n'
  start_game_keys
  sed -n '2,17p' "$line"
  printf 'kill\n'
} > base.txt
run empty base.txt 0
cp -a empty base
# The moves played before the kill are there.
cp -a base played
next_start played
expect_line check.txt 'game.undo=14'
{
  printf 'wait 1000\n'
  sed -n "18,$((last - 1))p" "$line"
  printf 'kill\n'
} > near.txt
cp -a base near
run near near.txt 0

# A start of that device, a move and, four seconds later, the device's sleep.
printf 'wait 1000\ndump before.txt\ndump op.txt\nkill\n' > restart.txt
sweep restart base restart.txt
{
  # A key starts the game's clock.
  printf 'wait 1000\nkey press down\ndump before.txt\n'
  sed -n '18,19p' "$line"
  printf 'wait 4000\nsuspend\ndump op.txt\nkill\n'
} > move.txt
sweep move base move.txt
next_start whole
seconds() { sed -n 's/^game\.seconds=//p' "$1"; }
[ "$(seconds move-op.txt)" -ge 4 ] || fail "the clock did not run" move-op.txt
[ "$(seconds check.txt)" = "$(seconds move-op.txt)" ] || fail "the seconds played until the sleep were lost" check.txt

# The winning move: the table is won by the cards, booked once.
{
  printf 'wait 1000\ndump before.txt\n'
  sed -n "$last,\$p" "$line"
  printf 'wait 2000\ndump op.txt\nkill\n'
} > win.txt
sweep win near win.txt
expect_won_table klondike win-op.txt
expect_line win-before.txt 'statistics.all=played:0 won:0 lost:0'
expect_line win-op.txt 'statistics.all=played:1 won:1 lost:0'

# New Game (n, then Return on the question) gives the game up: booked as a
# loss once, with the next deal; Restart (d) deals the same cards again.
printf 'wait 1000\ndump before.txt\nkey press n\nwait 300\nkey press return\nwait 20000\ndump op.txt\nkill\n' > new.txt
sweep new base new.txt
expect_line new-op.txt 'statistics.all=played:1 won:0 lost:1'
expect_line new-op.txt 'game.deal=2'
printf 'wait 1000\ndump before.txt\nkey press d\nwait 300\nkey press return\nwait 20000\ndump op.txt\nkill\n' > restart-deal.txt
sweep replay base restart-deal.txt
expect_line replay-op.txt 'game.undo=0'
expect_line replay-op.txt 'game.deal=1'
# A new player made on the player list, from the title of a device with
# player A: the next start shows A chosen with the list as it was, or the
# new player chosen with the list that holds it; never the new player listed
# while A is still chosen (the player's file and the choice of player are
# two files).
mkdir title
{ first_player_keys; printf 'wait 6000\nkill\n'; } > title.txt
run title title.txt 0
{
  printf 'wait 1000\n'
  menu_item 9 -
  printf 'key press down\nkey press right\nkey press return\nwait 200\nchar B\n'
  repeat down 4
  printf 'dump before.txt\nkey press return\nwait 1000\ndump op.txt\nkill\n'
} > new-player.txt
sweep new-player title new-player.txt
expect_line new-player-before.txt 'player=A'
expect_line new-player-before.txt 'players=1'
expect_line new-player-op.txt 'player=B'
expect_line new-player-op.txt 'players=2'
echo "ok: every kill lost at most the step it stopped"
