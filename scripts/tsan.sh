#!/usr/bin/env bash
# The programs' window paths under the thread sanitizer. Builds a tree of its
# own (build/tsan: clang, -fsanitize=thread, the multi-versioned functions
# built once, PELLWYN_TSAN), then, on a virtual X server with a window
# manager, drives Pellwyn and Carrowin Klondike as a player would: keys, a
# drag of the stylus, a resize to a scaled size and to a whole zoom of 2,
# full screen on and off, while the script takes screenshots of the window;
# then the X server is killed under the program, which must end with status 1
# and say why. The runtime's tests of its window and of the display's loss
# (SdlBackend.*, DisplayLoss.*) run under the sanitizer too. Any report of
# the sanitizer fails the run; no report is suppressed.
# It takes a while (a build of its own, the programs run several times
# slower): it is not part of scripts/test.sh.
#   scripts/tsan.sh [JOBS]     (JOBS: build jobs, 3 by default)
set -euo pipefail
cd "$(dirname "$0")/.."
for tool in clang++ Xvfb xdotool openbox xprop; do
  command -v "$tool" >/dev/null || { echo "$tool is not installed"; exit 1; }
done
build=build/tsan
cmake -S . -B "$build" -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
      -DCMAKE_BUILD_TYPE=Debug -DCMAKE_C_FLAGS_DEBUG="-O1 -g1" -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" \
      -DCMAKE_EXE_LINKER_FLAGS=-fuse-ld=lld -DCMAKE_SHARED_LINKER_FLAGS=-fuse-ld=lld \
      -DPELLWYN_TSAN=ON -DPELLWYN_WERROR=ON -DPELLWYN_TESTS=ON -DPELLWYN_BENCH=OFF >/dev/null
cmake --build "$build" -j "${1:-3}" --target pellwyn carrowin-klondike wince_tests
pellwyn=$PWD/$build/programs/pellwyn
carrowin=$PWD/$build/programs/carrowin-klondike
tests=$PWD/$build/tests/wince_tests
work=$PWD/$build/runs
rm -rf "$work"
mkdir -p "$work"
cd "$work"
# Every process of the run writes its reports to reports.PID.
export TSAN_OPTIONS="halt_on_error=0 second_deadlock_stack=1 log_path=$work/reports"
export WINCE_INSTANCE_NAMESPACE="tsan-$$"
pids=()
cleanup() { for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done; }
trap cleanup EXIT
fail() {
  echo "$1"
  shift
  for f in "$@"; do echo "== $f:"; cat "$f"; done
  exit 1
}
# until_true TEST...: waits for TEST, 60 s at most.
until_true() {
  local give_up=$((SECONDS + 60))
  until "$@"; do
    [ $SECONDS -lt $give_up ] || return 1
    sleep 0.2
  done
}

echo "runtime tests: SdlBackend.*, DisplayLoss.*"
"$tests" --gtest_filter='SdlBackend.*:DisplayLoss.*' > tests.txt 2>&1 || fail "the runtime's tests failed" tests.txt

# The screenshots go on for ten minutes at most (a guard against a hang); the
# program ends when its display goes.
for n in $(seq 2400); do printf 'wait 250\nscreenshot window.png\n'; done > script.txt

# window_path NAME PROGRAM TITLE WIDTH HEIGHT: the program's window on a
# server of its own, driven, then left by its server.
window_path() {
  local name=$1 program=$2 title=$3 width=$4 height=$5 xvfb window p status
  echo "$name: keys, a drag, resized, zoom 2, full screen, the display killed"
  rm -f display.txt
  Xvfb -displayfd 3 -screen 0 1920x1440x24 -nolisten tcp -noreset 3> display.txt > "xvfb-$name.txt" 2>&1 &
  xvfb=$!
  pids+=($xvfb)
  until_true test -s display.txt || fail "Xvfb did not start" "xvfb-$name.txt"
  export DISPLAY=":$(cat display.txt)"
  openbox > "wm-$name.txt" 2>&1 &
  pids+=($!)
  until_true sh -c "xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'" ||
    fail "openbox did not start" "wm-$name.txt"
  "$program" --root "root-$name" --zoom 1 --script script.txt > "$name.txt" 2>&1 &
  p=$!
  pids+=($p)
  window=$(xdotool search --sync --onlyvisible --name "^$title\$" | head -1)
  [ -n "$window" ] || fail "no window named $title" "$name.txt"
  sleep 2
  for key in Return Down Down Return Right Left Return; do xdotool key --window "$window" "$key"; sleep 0.3; done
  # A drag across the table, the pointer moving a few pixels at a time, and taps.
  xdotool mousemove --window "$window" $((width / 8)) $((height / 2)) mousedown 1
  for step in $(seq 40); do
    xdotool mousemove --window "$window" $((width / 8 + step * width / 80)) $((height / 2 + step * height / 160))
  done
  xdotool mouseup 1
  xdotool mousemove --window "$window" $((width / 16)) $((height / 6)) click 1
  sleep 1
  # Scaled by 1.5, then a whole zoom of 2, then full screen and back.
  xdotool windowsize "$window" $((width * 3 / 2)) $((height * 3 / 2))
  sleep 2
  xdotool windowsize "$window" $((width * 2)) $((height * 2))
  sleep 2
  xdotool key --window "$window" F11
  sleep 2
  xdotool key --window "$window" F11
  sleep 1
  xdotool key --window "$window" Down Down Return
  sleep 1
  kill "$xvfb"
  status=0
  wait "$p" || status=$?
  [ $status = 1 ] && grep -q 'connection to the display was lost' "$name.txt" ||
    fail "$name ended with $status when the display went away" "$name.txt"
}
window_path pellwyn "$pellwyn" Pellwyn 240 320
window_path carrowin "$carrowin" 'Carrowin Klondike' 480 640

reports=(reports.*)
[ -e "${reports[0]}" ] && fail "the thread sanitizer reported:" "${reports[@]}"
echo "ok: no report"
