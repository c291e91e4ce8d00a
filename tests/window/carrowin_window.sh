#!/bin/bash
# Carrowin Klondike in a real window on a virtual X server, driven as a
# player would: the window, named and with its icon, is resized to 700x900, where the 480x640 screen is
# scaled by 1.40625 and a border of 12 pixels stands left and right of it.
# A click on the border does nothing; a click near the stock card's far
# corner (a point that is on no stock at all were the click not scaled back)
# deals from the stock. Then F11 makes the window fill the display, and
# F11 again gives it back its size. A window manager runs on the server, as
# on any desktop: full screen is asked of it.
#   carrowin_window.sh PROGRAM WORK
set -eu
. "$(dirname "$0")/own_display.sh"
for tool in Xvfb xdotool xprop xwininfo openbox; do
  command -v "$tool" >/dev/null || { echo "$tool is not installed"; exit 77; }
done
program=$(realpath "$1") work=$2
rm -rf "$work"
mkdir -p "$work"
cd "$work"
export WINCE_INSTANCE_NAMESPACE="carrowin-window-$$"
own_display 1280x1024x24
openbox > wm-log.txt 2>&1 &
wm=$!
# A window made while the window manager is still starting can wait for an
# answer that never comes: the program starts once the manager is up.
for _ in $(seq 300); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
  kill -0 "$wm" 2>/dev/null || break
  sleep 0.1
done
xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' || { echo "openbox did not start"; cat wm-log.txt; exit 1; }

# The program dumps its state and its window every 200 ms for two minutes at
# most (a guard against a hang); it is closed once the checks are done.
for n in $(seq 600); do printf 'wait 200\ndump state-%d.txt\nscreenshot window-%d.png\n' "$n" "$n"; done > script.txt
ASAN_OPTIONS=detect_leaks=0 "$program" --root root --script script.txt > log.txt 2>&1 &
pid=$!
stop() {
  kill "$pid" "$wm" 2>/dev/null || true
  wait "$pid" "$wm" 2>/dev/null || true
}
fail() { echo "$1"; [ -z "${2:-}" ] || cat "$2"; stop; exit 1; }

# latest: the number of the newest complete step (its successor's dump is
# there), 0 before the first.
latest() { local n=1; while [ -f "state-$((n + 1)).txt" ]; do n=$((n + 1)); done; echo $((n - 1)); }
# settle: step becomes the number of a step begun after everything done so
# far. (It sets step rather than printing it: a failure inside a command
# substitution would end only the substitution.)
settle() {
  local from give_up=$((SECONDS + 120))
  from=$(latest)
  until [ "$(latest)" -gt $((from + 1)) ]; do
    [ $SECONDS -lt $give_up ] && kill -0 "$pid" 2>/dev/null || fail "the program stopped" log.txt
    sleep 0.1
  done
  step=$(latest)
}
# size PNG: its width and height.
size() { od -An -tu1 -j16 -N8 "$1" | awk '{ print $1*16777216 + $2*65536 + $3*256 + $4 "x" $5*16777216 + $6*65536 + $7*256 + $8 }'; }
# picture_is WxH: the current step's picture has that size.
picture_is() { [ "$(size "window-$step.png")" = "$1" ]; }
# shown TEST...: waits step by step until TEST holds, 30 s at most (a busy
# machine or window manager may take a while to pass an event on); step is
# then the step that showed it.
shown() {
  local give_up=$((SECONDS + 30))
  settle
  until "$@"; do
    [ $SECONDS -lt $give_up ] || return 1
    settle
  done
}
# stock N: the cards of the stock (pile 0) in step N's dump.
stock() { sed -n 's/^pile 0 at [0-9]* [0-9]*://p' "state-$1.txt"; }

settle
# 80 % of the display's 1024 rows holds the 640 of zoom 1, not the 1280 of zoom 2.
[ "$(size "window-$step.png")" = 480x640 ] || fail "the first window is $(size "window-$step.png"), not 480x640"
window=$(xdotool search --sync --name '^Carrowin Klondike$' | head -1)
[ -n "$window" ] || fail "no window named Carrowin Klondike"
# It carries the program's icon too.
xprop -id "$window" _NET_WM_ICON | grep -q 'Icon (128 x 128)' || fail "the window has no icon of its own"
xdotool windowsize "$window" 700 900
# A request made while the window manager is still placing the new window can
# be lost: it is made again until the picture has the new size.
resize_seen() { picture_is 700x900 || { xdotool windowsize "$window" 700 900; false; }; }
shown resize_seen || fail "the window was not resized: $(size "window-$step.png")"
before=$(stock "$step")
[ -n "$before" ] || fail "no stock in the dump" "state-$step.txt"

# On the left border, level with the stock.
xdotool mousemove --window "$window" 5 130 click 1
settle
[ "$(stock "$step")" = "$before" ] || fail "a click on the border dealt from the stock" "state-$step.txt"

# Device pixel 54,122, near the stock card's lower right corner (it covers
# 7-56 across, 57-126 down): window pixel 12 + 54.5 * 1.40625, 122.5 * 1.40625.
xdotool mousemove --window "$window" 88 172 click 1
dealt() { after=$(stock "$step"); [ "${#after}" -lt "${#before}" ]; }
shown dealt || fail "a click on the stock did not deal" "state-$step.txt"

# outer: the X window's own size, as the display shows it.
outer() { xwininfo -id "$window" | awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { print w "x" h }'; }
# window_is WxH: the X window and the program's picture both have that size.
window_is() { picture_is "$1" && [ "$(outer)" = "$1" ]; }
# F11: the window fills the display; F11 again: it is as it was.
xdotool key F11
shown window_is 1280x1024 || fail "F11 left the window at $(outer), its picture at $(size "window-$step.png")"
xdotool key F11
shown window_is 700x900 || fail "the second F11 left the window at $(outer), its picture at $(size "window-$step.png")"
stop
echo ok
