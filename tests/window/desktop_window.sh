#!/bin/bash
# The programs on a desktop as a player meets them:
# - without a display they say that no window can be opened and end;
# - headless, SIGTERM and SIGINT close them as closing the window does (the
#   script then ends early: status 3);
# - on a virtual X server of 1366x768 with a window manager (openbox), the
#   first window takes the largest whole zoom whose window with its frame fits
#   the work area, a zoom larger than the screen keeps the title bar on it, and
#   a second start brings the running window back from the task bar to the
#   front;
# - a window destroyed from outside closes its program as a lost display
#   does;
# - when the X server goes away under two running programs, each is closed as
#   a user would close it and ends with status 1 and a word, its threads
#   stopped, and the next start on its folder is not refused.
#   desktop_window.sh PELLWYN CARROWIN WORK
set -eu
for tool in Xvfb xdotool xprop xwininfo openbox timeout; do
  command -v "$tool" >/dev/null || { echo "$tool is not installed"; exit 77; }
done
pellwyn=$(realpath "$1") carrowin=$(realpath "$2") work=$3
rm -rf "$work"
mkdir -p "$work"
cd "$work"
export WINCE_INSTANCE_NAMESPACE="desktop-window-$$"
export ASAN_OPTIONS=detect_leaks=0
# Every program runs under a guard that ends it after two minutes; a signal
# sent to the guard reaches the program, and its status is the program's.
guard() { timeout -s KILL 120 "$@"; }
pids=()
# What the test started is ended with it, however it ends: nothing is left
# running (a guard that is told to end ends its program).
cleanup() { for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done; }
trap cleanup EXIT
# launch LOG PROGRAM ARGUMENTS...: starts the program in the background under
# the guard (the guard's process id in $p), which passes a signal on to the
# program alone (without --foreground it would send it twice: to the program
# and to its process group).
launch() {
  local log=$1
  shift
  timeout --foreground -s KILL 120 "$@" > "$log" 2>&1 &
  p=$!
  pids+=($p)
}
fail() {
  echo "$1"
  shift
  for f in "$@"; do echo "== $f:"; cat "$f"; done
  exit 1
}
# until_true TEST...: waits for TEST, 30 s at most.
until_true() {
  local give_up=$((SECONDS + 30))
  until "$@"; do
    [ $SECONDS -lt $give_up ] || return 1
    sleep 0.1
  done
}
# clean LOG: nothing in the log of a program's end that it should not say.
clean() { ! grep -E 'did not stop|runtime error|Sanitizer|terminate|Resource deadlock' "$1"; }

# Without a display: no DISPLAY at all, or one that names no server.
for how in unset none; do
  if [ $how = unset ]; then
    status=0; env -u DISPLAY -u WAYLAND_DISPLAY "$(command -v timeout)" -s KILL 120 "$pellwyn" --root none \
      > no-display-$how.txt 2>&1 || status=$?
  else
    status=0; env -u WAYLAND_DISPLAY DISPLAY=:99999 "$(command -v timeout)" -s KILL 120 "$pellwyn" --root none \
      > no-display-$how.txt 2>&1 || status=$?
  fi
  [ $status = 1 ] && grep -q 'cannot open a window' no-display-$how.txt ||
    fail "without a display ($how) the program ended with $status" no-display-$how.txt
done

# Headless, a signal closes the program: Pellwyn by SIGTERM, Carrowin by
# SIGINT, each while its script waits two hours of virtual time at a time.
{ echo "dump started.txt"; for _ in $(seq 200); do echo "wait 7200000"; done; } > long.txt
for run in "pellwyn TERM" "carrowin INT"; do
  read -r name sig <<< "$run"
  program=$pellwyn
  [ "$name" = carrowin ] && program=$carrowin
  rm -f started.txt
  launch "headless-$name.txt" "$program" --headless --root "headless-$name" --script long.txt
  until_true test -f started.txt || fail "$name did not start" "headless-$name.txt"
  kill -"$sig" $p
  status=0; wait $p || status=$?
  [ $status = 3 ] && grep -q 'the program ended before it' "headless-$name.txt" && clean "headless-$name.txt" ||
    fail "SIGTERM or SIGINT did not close $name headless (status $status)" "headless-$name.txt"
done

# (-noreset: see own_display.sh.)
Xvfb -displayfd 3 -screen 0 1366x768x24 -nolisten tcp -noreset 3> display.txt > xvfb-log.txt 2>&1 &
xvfb=$!
pids+=($xvfb)
until_true test -s display.txt || fail "Xvfb did not start" xvfb-log.txt
export DISPLAY=":$(cat display.txt)"
openbox > wm-log.txt 2>&1 &
pids+=($!)
until_true sh -c "xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'" ||
  fail "openbox did not start" wm-log.txt

# window_of TITLE: the X window of that title, once it is shown.
window_of() { xdotool search --sync --onlyvisible --name "^$1\$" | head -1; }
# fits WINDOW: its frame lies in the 1366x768 screen; frame_top WINDOW: the
# row of its frame's top edge.
geometry() {
  local x y w h extents
  x=$(xwininfo -id "$1" | awk '/Absolute upper-left X:/ { print $4 }')
  y=$(xwininfo -id "$1" | awk '/Absolute upper-left Y:/ { print $4 }')
  w=$(xwininfo -id "$1" | awk '/Width:/ { print $2 }')
  h=$(xwininfo -id "$1" | awk '/Height:/ { print $2 }')
  extents=$(xprop -id "$1" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
  echo "$x $y $w $h $extents"
}
framed() { xprop -id "$1" _NET_FRAME_EXTENTS | grep -q '= '; }

# A window destroyed from outside (no request to close it reaches the
# program) is lost as a display that goes away is: the program is closed,
# says so and ends with status 1, its threads stopped.
launch destroyed.txt "$pellwyn" --root destroyed
xdotool windowclose "$(window_of Pellwyn)"
status=0; wait $p || status=$?
[ $status = 1 ] && grep -q 'connection to the display was lost' destroyed.txt && clean destroyed.txt ||
  fail "Pellwyn ended with $status when its window was destroyed" destroyed.txt

launch pellwyn.txt "$pellwyn" --root pellwyn
first=$p
pw=$(window_of Pellwyn)
until_true framed "$pw" || fail "openbox put no frame round Pellwyn's window" pellwyn.txt
read -r x y w h left right top bottom <<< "$(geometry "$pw")"
[ "$w"x"$h" = 480x640 ] || fail "the first window is ${w}x${h}, not 480x640 (zoom 2)"
[ $((x - left)) -ge 0 ] && [ $((y - top)) -ge 0 ] && [ $((x + w + right)) -le 1366 ] &&
  [ $((y + h + bottom)) -le 768 ] || fail "the first window with its frame is not within the screen: $x $y $w $h"

launch carrowin.txt "$carrowin" --root carrowin --zoom 2
second=$p
cw=$(window_of 'Carrowin Klondike')
until_true framed "$cw" || fail "openbox put no frame round Carrowin's window" carrowin.txt
read -r x y w h left right top bottom <<< "$(geometry "$cw")"
[ "$w"x"$h" = 960x1280 ] || fail "--zoom 2 made a window of ${w}x${h}"
[ $((y - top)) -ge 0 ] && [ $((x - left)) -ge 0 ] || fail "the title bar of a window larger than the screen is off it: $x $y"

# Pellwyn goes to the task bar, Carrowin has the focus; Pellwyn started again
# on its folder refuses to run beside it and brings it back to the front.
hidden() { xprop -id "$1" _NET_WM_STATE | grep -q _NET_WM_STATE_HIDDEN; }
xdotool windowminimize "$pw"
until_true hidden "$pw" || fail "Pellwyn's window was not minimised"
xdotool windowactivate "$cw" 2>/dev/null || true
until_true sh -c "[ \"\$(xdotool getactivewindow)\" = $cw ]" || fail "Carrowin's window did not take the focus"
status=0; guard "$pellwyn" --root pellwyn > again.txt 2>&1 || status=$?
[ $status = 1 ] && grep -q 'already running' again.txt || fail "the second start ended with $status" again.txt
front() { ! hidden "$pw" && [ "$(xdotool getactivewindow)" = "$pw" ]; }
until_true front || fail "the running Pellwyn did not come to the front (state: $(xprop -id "$pw" _NET_WM_STATE))"

# The X server goes away under both.
kill "$xvfb"
for run in "$first pellwyn $pellwyn" "$second carrowin $carrowin"; do
  read -r p name program <<< "$run"
  status=0; wait "$p" || status=$?
  [ $status = 1 ] && grep -q 'connection to the display was lost' "$name.txt" && clean "$name.txt" ||
    fail "$name ended with $status when the display went away" "$name.txt"
  # Nothing of it runs any more: a start on its folder is not refused.
  status=0; guard "$program" --headless --root "$name" > "$name-after.txt" 2>&1 || status=$?
  [ $status = 0 ] || fail "a start after $name's end ended with $status" "$name-after.txt"
done
echo ok
