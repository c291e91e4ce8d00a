#!/bin/bash
# Carrowin Klondike in a real window on a virtual X server, dragged as a hand
# on a mouse drags it: the pointer carries a card with a motion event every
# millisecond and lets go. Twice the card is let go beside its own pile and
# goes back; then it is let go beside a foundation and lands there, and a tap
# on the stock deals: the game counts both moves. How soon the card comes to
# rest and how many pictures a glide shows depend on the machine's speed, so
# no bound is set on them here; the window's pictures are counted, on the
# virtual clock, in tests/wince/window_pictures_test.cpp, and timed against
# earlier code in bench/run_peers.py (window_input).
#   carrowin_drag.sh PROGRAM MAKER LINE PROBE WORK
set -eu
. "$(dirname "$0")/own_display.sh"
for tool in Xvfb xdotool; do
  command -v "$tool" >/dev/null || { echo "$tool is not installed"; exit 77; }
done
program=$(realpath "$1") maker=$(realpath "$2") line=$(realpath "$3") probe=$(realpath "$4") work=$5
rm -rf "$work"
mkdir -p "$work"
cd "$work"
export WINCE_INSTANCE_NAMESPACE="carrowin-drag-$$"

own_display 1280x1024x24

# The line's deal, saved in deal/root; its script names where the cards are:
# the first drag takes a column's card to a foundation, the first tap is the
# stock.
"$maker" "$line" "$PWD/deal" > maker-log.txt 2>&1 || { cat maker-log.txt; exit 1; }
read -r _ px py tx ty < <(grep -m1 '^drag ' deal/script.txt)
read -r _ sx sy < <(grep -m1 '^tap ' deal/script.txt)

# The window dumps the game every 200 ms for two minutes at most (a guard
# against a hang).
for n in $(seq 600); do printf 'wait 200\ndump state-%d.txt\n' "$n"; done > window-script.txt
ASAN_OPTIONS=detect_leaks=0 "$program" --root deal/root --script window-script.txt > log.txt 2>&1 &
pid=$!
fail() {
  echo "$1"
  cat log.txt
  kill "$pid" 2>/dev/null || true
  exit 1
}
window=$(xdotool search --sync --name '^Carrowin Klondike$' | head -1)
[ -n "$window" ] || fail "no window named Carrowin Klondike"
# The first window shows the 480x640 screen at zoom 1: window pixels are
# device pixels.
# The play comes to rest when the table (all but the bottom 80 rows, where
# the clock ticks) has shown the same for a while.
table=560
"$probe" settle "$window" $table || fail "the deal never came to rest"

# drag VIA_X VIA_Y TO_X TO_Y WATCH_X WATCH_Y: the card dragged through VIA
# and let go at TO, until the table is at rest.
drag() {
  "$probe" drag "$window" $table "$px" "$py" "$1" "$2" "$3" "$4" 300 $(($5 - 30)) $(($6 - 35)) 60 70 > /dev/null ||
    fail "the drag did not come to rest"
}
drag 350 400 $((px + 9)) $((py + 7)) "$px" "$py"
drag 250 450 $((px + 9)) $((py + 7)) "$px" "$py"
drag 300 300 $((tx + 8)) $((ty + 6)) "$tx" "$ty"
"$probe" glide "$window" $table "$sx" "$sy" 0 $((sy - 40)) 300 80 > /dev/null || fail "the stock's card never came to rest"

# The latest dump holds both moves: the card on its foundation and the stock's.
latest() { local n=1; while [ -f "state-$((n + 1)).txt" ]; do n=$((n + 1)); done; echo "state-$n.txt"; }
moves=0
for _ in $(seq 50); do
  moves=$(sed -n 's/^undo //p' "$(latest)")
  [ "${moves:-0}" -ge 2 ] && break
  sleep 0.1
done
[ "${moves:-0}" -ge 2 ] || fail "the drag and the tap made $moves moves, not 2"
kill -TERM "$pid"
wait "$pid" || true
echo ok
