#!/bin/bash
# Pellwyn started while the storage fails one read: every open and read of a
# start fails in turn with EIO (WINCE_FAIL_READ_AT = 1, 2, ... until a run's
# stderr names no failed step), on a device with player A and a Klondike game
# in play; each read of the device's own data fails with EMFILE and ENOMEM
# too. A failed read is no damage: the start plays on (the read tried again)
# or ends with status 1; no file is set aside, and the next start with a
# sound storage shows everything the last good start showed: the players,
# the player chosen, the game, the statistics and the settings. (The
# installed data is the build's copy: a failed read of it is checked for the
# status and the files set aside only.)
# LIMIT (0: none) stops the EIO sweep after that many reads: a start makes
# hundreds (the installed sounds are read block by block), each one a run of
# the program, so the test command sweeps the first LIMIT, which hold the
# install, the registry, the settings and the player list.
#   pellwyn_read_fail.sh PROGRAM WORK KLONDIKE_WIN_LINE [LIMIT]
set -eu
program=$1 work=$2 line=$3 limit=${4:-0}
source "$(dirname "$0")/pellwyn_script_lib.sh"
line=$(realpath "$line")
fresh_work "$work" pellwyn-read-fail

# shown FILE: what a start shows of the device's data.
shown() {
  grep -E '^(player|players|game_type|game_options|look|game_rules|statistics\.[a-z]+|game\.(type|deal|pile|hand|undo|redo|won|seconds))=' "$1" || true
}
# start ROOT [N[:ERRNO]] [SCRIPT]: a start of ROOT, ended as the player ends
# it, with the Nth read failing; its stderr in start.log, its status in
# $status, the step that failed (empty for none) in $failed.
printf 'dump start.txt\n' > dump-script.txt
: > none-script.txt
start() {
  status=0
  WINCE_FAIL_READ_AT=${2:-0} "$program" --headless --root "$1" --script "${3:-dump-script.txt}" >start.log 2>&1 ||
    status=$?
  failed=$(sed -n 's/^WINCE_FAIL_READ_AT: [a-z]* [0-9]* (\(.*\)) fails.*/\1/p' start.log)
  failed=${failed#"$PWD/$1/"}
}

mkdir base
{
  first_player_keys
  printf 'wait 6000\n'
  start_game_keys
  sed -n '2,9p' "$line"
  printf 'wait 1000\n'
} > base.txt
"$program" --headless --root base --script base.txt >base.log 2>&1 || fail "the base run failed" base.log
rm -f start.txt
start base
[ "$status" = 0 ] || fail "a start of the base device failed" start.log
shown start.txt > good.shown
grep -q '^game\.undo=[1-9]' good.shown || fail "no game in play on the base device" good.shown

# try N ERRNO: the start with the Nth read failing; false once N is past the
# last read. The device's own data is then shown whole by the next start.
try() {
  rm -rf dev
  cp -a base dev
  start dev "$1:$2" none-script.txt
  [ -n "$failed" ] || return 1
  [ "$status" = 0 ] || [ "$status" = 1 ] || fail "$2 at read $1 ($failed): the start ended with status $status" start.log
  if find dev -name '*.damaged.*' | grep -q .; then fail "$2 at read $1 ($failed): a file was set aside" start.log; fi
  case $failed in
    "Program Files/"*) return 0 ;;
  esac
  own+=("$1")
  rm -f start.txt
  start dev
  [ "$status" = 0 ] || fail "$2 at read $1 ($failed): the next start failed" start.log
  shown start.txt > seen.shown
  cmp -s seen.shown good.shown || fail "$2 at read $1 ($failed): the next start lost data: $(diff good.shown seen.shown)" start.log
}

own=()
n=1
while try "$n" EIO; do
  n=$((n + 1))
  [ "$limit" = 0 ] || [ "$n" -le "$limit" ] || break
  [ "$n" -le 2000 ] || fail "more than 2000 reads in a start" start.log
done
[ "${#own[@]}" -gt 0 ] || fail "no read of the device's own data" start.log
echo "EIO: each of the first $((n - 1)) reads of a start failed in turn; ${#own[@]} of the device's own data"
for errno in EMFILE ENOMEM; do
  for n in "${own[@]}"; do try "$n" "$errno" || fail "$errno: no read $n" start.log; done
done
echo "ok: nothing lost, nothing set aside"
