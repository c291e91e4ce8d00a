#!/usr/bin/env bash
# A Carrowin build killed at every replacement of a device file in turn
# (WINCE_KILL_AT_REPLACE=N, N = 1, 2, ... until a run ends by itself), in two
# sequences of acts: a start, a move, Undo, the move again, the device's
# sleep, Restart, a move, New Game and the close;
# and a start, the last move of a won game, the device's sleep while its
# name is asked, its name, its best times and the next deal. After each
# kill the next start must show the game as it was before the act in
# progress or after it (after a won game: any new deal, never the won game
# again), each game counted once, each best time entered at most once, the
# seconds played up to the last act, and no message at all: a kill damages
# no file and makes no game unreadable. A kill right after each act, with
# no replacement in progress, must keep that act.
#   carrowin_kill_every_save.sh PROGRAM MAKER LINE WORK
# MAKER (carrowin_win_script) leaves the deal of the winning LINE saved in
# WORK/root and writes the script that wins it.
set -euo pipefail
program=$1 maker=$2 line=$3 work=$4
rm -rf "$work"
mkdir -p "$work"
"$maker" "$line" "$work" >"$work/maker.log" 2>&1
ruleset=$(sed -n 's/^ruleset *//p' "$line")
script=$work/script.txt
root=$work/root

fail() {
  echo "carrowin_kill_every_save: $*" >&2
  exit 1
}
# The moves of the winning script: the first, and the last (the one that wins).
first_move=$(grep -m1 -E '^(tap|drag) ' "$script")
last_at=$(grep -n -E '^(tap|drag) ' "$script" | tail -1 | cut -d: -f1)
last_move=$(sed -n "${last_at}p" "$script")

# registry_data KIND: the hex bytes of the variant's KIND ("statistics",
# "bestScores") in the registry file of $root, empty when there are none.
registry_data() {
  grep -A1 -F "\\\\$1\\\\$ruleset\"" "$root/registry.txt" | sed -n -E 's/^value "data" 4 hex( [0-9]+)?://p'
}
# counts: "played won entered", the last the best times entered.
counts() {
  local stats best entered=0 i
  stats=$(registry_data statistics)
  best=$(registry_data bestScores)
  for ((i = 0; i < ${#best}; i += 72)); do
    [ "${best:i+64:8}" = 00000000 ] || entered=$((entered + 1))
  done
  if [ -z "$stats" ]; then
    echo "0 0 $entered"
  else
    echo "$((16#${stats:2:2}${stats:0:2})) $((16#${stats:6:2}${stats:4:2})) $entered"
  fi
}
# state DUMP: what the player sees of the game: its number, moves, whether it
# is won, and the cards of every pile.
state() { grep -E '^(game|undo|won|pile) ' "$1"; }
field() { sed -n "s/^$2 //p" "$1"; }
# seconds DUMP: the seconds the game's clock shows.
seconds() { sed -n -E 's/^clock ([0-9]+).*/\1/p' "$1"; }
# shown DUMP COUNTS: the game of DUMP for a message.
shown() {
  echo "counts ${2//./ } (played won entered), $(seconds "$1") seconds"
  state "$1" | head -4
}

# next_start WHAT: the start after a kill: its dump in $name.check; it says
# nothing and finds no damaged file.
next_start() {
  local status=0
  printf 'wait 200\ndump %s\nkill\n' "$work/$name.check" >"$work/check.txt"
  { "$program" --headless --root "$root" --script "$work/check.txt" >"$work/check.log" 2>&1; } 2>/dev/null || status=$?
  [ "$status" = 137 ] || fail "$name: $1: the next start ended with $status (see $work/check.log)"
  ! grep -q '^message-box:' "$work/$name.check" ||
    fail "$name: $1: the next start said: $(grep '^message-box:' "$work/$name.check")"
  ! compgen -G "$root/registry.txt.damaged.*" >/dev/null || fail "$name: $1 damaged the registry file"
}
# kept K...: whether the next start ($name.check, counts $seen) shows the
# state after one of the acts K: its cards and counts (a won game counted
# and gone: a new deal), at most a second short of its clock. A won game is
# never back.
kept() {
  local k check=$work/$name.check
  [ "$(field "$check" won)" = 0 ] || return 1
  for k in "$@"; do
    [ "$k" -le "$last" ] && [ "$seen" = "${expected[k]//./ }" ] || continue
    if [ "$(state "$check")" = "$(state "$work/$name.ref.$k")" ]; then
      [ "$(seconds "$check")" -ge $(($(seconds "$work/$name.ref.$k") - 1)) ] && return 0
    elif [[ "$ends" == *" $k "* || ("$k" -gt 0 && "$ends" == *" $((k - 1)) "*) ]] &&
      [ "$(field "$check" undo)" = 0 ]; then
      return 0  # the won game counted and gone: a new deal
    fi
  done
  return 1
}

# sweep NAME ACTS STEPS COUNTS ENDS: ACTS is a script (without dumps) whose
# acts are separated by lines "step"; the state after act k is dumped as
# step k (step 0: the start). COUNTS gives the counts expected after each
# act (played won entered, one word of three numbers joined by dots); ENDS
# the acts that end a won game (then any new deal may follow).
sweep() {
  local name=$1 acts=$2 expected=($3) ends=" $4 " base=$work/$1.base
  rm -rf "$base"
  cp -a "$root" "$base"
  # The acts with a dump after each.
  local k=0 text
  {
    echo "wait 200"
    echo "dump $work/$name.step.0"
    while IFS= read -r text; do
      if [ "$text" = step ]; then
        k=$((k + 1))
        echo "wait 200"
        echo "dump $work/$name.step.$k"
      else
        echo "$text"
      fi
    done <<<"$acts"
  } >"$work/$name.txt"
  local last=$k
  # The run nothing stops: the states after each act.
  "$program" --headless --root "$root" --script "$work/$name.txt" >"$work/$name.log" 2>&1 ||
    fail "$name: the program ended with $? (see $work/$name.log)"
  for ((k = 0; k <= last; ++k)); do mv "$work/$name.step.$k" "$work/$name.ref.$k"; done
  [ "$(counts)" = "${expected[last]//./ }" ] || fail "$name: counts $(counts) after the acts, not ${expected[last]}"
  # Then a kill at every replacement.
  local n status done_k seen match
  for ((n = 1; ; ++n)); do
    [ "$n" -le 60 ] || fail "$name: more than 60 replacements"
    rm -rf "$root" "$work/$name".step.*
    cp -a "$base" "$root"
    status=0
    # (The shell's word on the kill goes nowhere.)
    { WINCE_KILL_AT_REPLACE=$n "$program" --headless --root "$root" --script "$work/$name.txt" \
      >"$work/$name.kill.log" 2>&1; } 2>/dev/null || status=$?
    [ "$status" = 0 ] && break
    [ "$status" = 137 ] || fail "$name: kill $n: the program ended with $status (see $work/$name.kill.log)"
    # The last act done before the kill; the kill came during the next.
    done_k=-1
    while [ -f "$work/$name.step.$((done_k + 1))" ]; do done_k=$((done_k + 1)); done
    [ "$done_k" -ge 0 ] || done_k=0  # killed during the start: the state before it is step 0
    next_start "kill $n (after act $done_k)"
    seen=$(counts)
    kept "$done_k" $((done_k + 1)) ||
      fail "$name: kill $n during act $((done_k + 1)): the next start shows
$(shown "$work/$name.check" "$seen")
before the act:
$(shown "$work/$name.ref.$done_k" "${expected[done_k]}")"
  done
  echo "$name: $((n - 1)) kills, each followed by a start that lost at most the act in progress"
  # A kill right after each act, when no replacement is in progress: the
  # next start shows that act.
  for ((k = 1; k <= last; ++k)); do
    rm -rf "$root" "$work/$name".step.*
    cp -a "$base" "$root"
    { sed "/^dump .*\.step\.$k\$/q" "$work/$name.txt"; echo kill; } >"$work/$name.after.txt"
    status=0
    { "$program" --headless --root "$root" --script "$work/$name.after.txt" >"$work/$name.kill.log" 2>&1; } 2>/dev/null ||
      status=$?
    [ "$status" = 137 ] || fail "$name: the acts up to $k ended with $status (see $work/$name.kill.log)"
    next_start "kill after act $k"
    seen=$(counts)
    kept "$k" || fail "$name: a kill after act $k: the next start shows
$(shown "$work/$name.check" "$seen")
after the act:
$(shown "$work/$name.ref.$k" "${expected[k]}")"
  done
  echo "$name: a kill right after each of its $last acts kept it"
}

# The acts of a game: a move, Undo, the move again, five seconds and the
# device's sleep, Restart, the same move, New Game; then the close.
sweep acts "$first_move
step
tapcontrol 40002
step
$first_move
step
wait 5000
suspend
step
tapcontrol 40004
pick Restart Game
step
$first_move
step
tapcontrol 40004
pick New Game
step" "0.0.0 0.0.0 0.0.0 0.0.0 0.0.0 1.0.0 1.0.0 2.0.0" ""

# The won game: the line played up to its last move without a kill, then the
# last move, the device's sleep while the name is asked, the name and the
# best times, and the next deal.
rm -rf "$root"
"$maker" "$line" "$work" >"$work/maker.log" 2>&1
sed -n "1,$((last_at - 1))p" "$script" | grep -v '^dump ' >"$work/prefix.txt"
"$program" --headless --root "$root" --script "$work/prefix.txt" >"$work/prefix.log" 2>&1 ||
  fail "the line up to its last move ended with $? (see $work/prefix.log)"
sweep win "$last_move
step
suspend
step
tapcontrol 1007
char Stylus
key press softkey1
step
key press softkey1
step" "0.0.0 1.1.0 1.1.0 1.1.1 1.1.1" "1 2"
echo "carrowin_kill_every_save: every kill lost at most the act in progress, counted nothing twice and told nothing"
