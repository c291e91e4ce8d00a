#!/usr/bin/env bash
# A Carrowin program killed at three moments: while the name of a win is
# asked, right after New Game, and after a move and the device's sleep. Each
# next start shows the cards the player last saw (the game after the win: a
# new deal) with the seconds played, and every game is booked once in the
# statistics.
#   carrowin_kill.sh PROGRAM MAKER LINE WORK
# MAKER (carrowin_win_script) leaves the deal of the winning LINE saved in
# WORK/root and writes the script that wins it.
set -euo pipefail
program=$1 maker=$2 line=$3 work=$4
rm -rf "$work"
mkdir -p "$work"
"$maker" "$line" "$work" >"$work/maker.log" 2>&1
root=$work/root
ruleset=$(sed -n 's/^ruleset *//p' "$line")
game=$(sed -n 's/^game *//p' "$line")

fail() {
  echo "carrowin_kill: $*" >&2
  exit 1
}
# run NAME: plays $work/NAME.txt, which must end in a kill.
run() {
  local status=0
  "$program" --headless --root "$root" --script "$work/$1.txt" >"$work/$1.log" 2>&1 || status=$?
  [ "$status" = 137 ] || fail "$1: the program ended with $status, not killed (see $work/$1.log)"
}
# field DUMP KEY: the value of the dump's line "KEY value".
field() { sed -n "s/^$2 //p" "$work/$1"; }
# cards DUMP: the piles and their cards, as the player sees them.
cards() { grep '^pile ' "$work/$1"; }
# statistics: "played won" of the variant.
statistics() {
  local hex
  hex=$(grep -A1 -F "\\\\statistics\\\\$ruleset\"" "$root/registry.txt" | sed -n -E 's/^value "data" 4 hex( 8)?://p')
  [ -n "$hex" ] || { echo "none"; return; }
  echo "$((16#${hex:2:2}${hex:0:2})) $((16#${hex:6:2}${hex:4:2}))"
}
expect() {
  [ "$2" = "$3" ] || fail "$1: '$2', expected '$3'"
}

# 1. The saved deal won up to the name entry, then killed.
sed -n "1,\\#^dump $work/won.txt\$#p" "$work/script.txt" >"$work/win.txt"
echo kill >>"$work/win.txt"
run win
expect "the won game" "$(field won.txt won)" 1
expect "statistics after the win" "$(statistics)" "1 1"

# 2. The next start: not the won game again, booked once. Then New Game and
# a kill.
cat >"$work/new_game.txt" <<EOF
wait 200
dump $work/after_win.txt
tapcontrol 40004
pick New Game
wait 200
dump $work/new_deal.txt
kill
EOF
run new_game
expect "the game after the win" "$(field after_win.txt won)" 0
[ "$(field after_win.txt game)" != "$game" ] || fail "the won game $game came back after the kill"
[ "$(cards after_win.txt)" != "$(cards won.txt)" ] || fail "the won cards came back after the kill"
[ "$(field new_deal.txt game)" != "$(field after_win.txt game)" ] || fail "New Game dealt no new game"
expect "statistics after New Game" "$(statistics)" "2 1"

# 3. The new deal comes back; a tap on its stock (the pile of many cards all
# face down) is a move; then the device sleeps and the program is killed.
stock=$(grep -E '^pile [0-9]+ at [0-9]+ [0-9]+:( [^ ]+#){8,}$' "$work/new_deal.txt" | head -1 || true)
[ -n "$stock" ] || fail "no stock in $work/new_deal.txt"
# Its place on the field, which starts below the 52 pixels of the task bar.
read -r x y <<<"$(sed -E 's/^pile [0-9]+ at ([0-9]+) ([0-9]+):.*/\1 \2/' <<<"$stock")"
cat >"$work/move.txt" <<EOF
wait 200
dump $work/after_new.txt
tap $((x + 20)) $((y + 52 + 20))
wait 200
dump $work/moved.txt
wait 4000
suspend
dump $work/slept.txt
kill
EOF
run move
expect "the deal after New Game and a kill" "$(field after_new.txt game)" "$(field new_deal.txt game)"
[ "$(cards after_new.txt)" = "$(cards new_deal.txt)" ] || fail "the cards of the new deal changed across the kill"
expect "statistics after New Game and a kill" "$(statistics)" "2 1"
[ "$(cards moved.txt)" != "$(cards after_new.txt)" ] || fail "the tap on the stock at $x $y moved nothing"

# 4. The move comes back as it was seen, with the seconds played until the
# device went to sleep.
cat >"$work/last.txt" <<EOF
dump $work/after_move.txt
kill
EOF
run last
expect "the game after a move and a kill" "$(field after_move.txt game)" "$(field moved.txt game)"
expect "moves after a move and a kill" "$(field after_move.txt undo)" "$(field moved.txt undo)"
[ "$(cards after_move.txt)" = "$(cards moved.txt)" ] || fail "the cards after the move changed across the kill:
$(diff <(cards moved.txt) <(cards after_move.txt))"
seconds() { field "$1" clock | cut -d' ' -f1; }
[ "$(seconds slept.txt)" -ge 4 ] || fail "the clock did not run: $(seconds slept.txt)"
expect "seconds played after sleep and a kill" "$(seconds after_move.txt)" "$(seconds slept.txt)"
expect "statistics at the end" "$(statistics)" "2 1"
echo "carrowin_kill: every kill lost nothing the player saw, and each game was booked once"
