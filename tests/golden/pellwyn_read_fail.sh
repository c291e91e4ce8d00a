#!/bin/bash
# Pellwyn started while the storage fails one read: one start names every
# open and read it makes (WINCE_FAIL_READ_AT=list), then each chosen step
# fails once in turn (WINCE_FAIL_READ_AT=N:ERRNO) on a device with player A
# and a Klondike game in play: every read of the device's own data, with
# EIO, EMFILE and ENOMEM in turn, and reads of the installed data spread over
# the start. A failed read is no damage: the start plays on (the read tried
# again) or ends with status 1; no file is set aside, and the next start
# with a sound storage shows everything the last good start showed: the
# players, the player chosen, the game, the statistics and the settings.
# (The installed data is the build's copy: a failed read of it is checked for
# the status and the files set aside only.)
# LIMIT (0: all) is how many reads of the installed data fail: a start makes
# hundreds (the installed sounds are read block by block), each one a run of
# the program.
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

# try N ERRNO: the start with the Nth read failing. The device's own data is
# then shown whole by the next start.
try() {
  rm -rf dev
  cp -a base dev
  start dev "$1:$2" none-script.txt
  [ -n "$failed" ] || fail "$2 at read $1: no read failed" start.log
  [ "$status" = 0 ] || [ "$status" = 1 ] || fail "$2 at read $1 ($failed): the start ended with status $status" start.log
  if find dev -name '*.damaged.*' | grep -q .; then fail "$2 at read $1 ($failed): a file was set aside" start.log; fi
  case $failed in
    "Program Files/"*) return 0 ;;
  esac
  rm -f start.txt
  start dev
  [ "$status" = 0 ] || fail "$2 at read $1 ($failed): the next start failed" start.log
  shown start.txt > seen.shown
  cmp -s seen.shown good.shown || fail "$2 at read $1 ($failed): the next start lost data: $(diff good.shown seen.shown)" start.log
}

# The steps of a start: "N PATH" a line, the path below the root.
rm -rf dev
cp -a base dev
WINCE_FAIL_READ_AT=list "$program" --headless --root dev --script none-script.txt >start.log 2>&1 ||
  fail "the listing start failed" start.log
sed -n 's/^WINCE_FAIL_READ_AT: [a-z]* \([0-9]*\) (\(.*\)) is read$/\1 \2/p' start.log | sed "s| $PWD/dev/| |" > steps.txt
own=($(grep -v ' Program Files/' steps.txt | cut -d' ' -f1))
installed=($(grep ' Program Files/' steps.txt | cut -d' ' -f1))
[ "${#own[@]}" -gt 0 ] || fail "no read of the device's own data" steps.txt
[ "${#installed[@]}" -gt 0 ] || fail "no read of the installed data" steps.txt

errnos=(EIO EMFILE ENOMEM)
i=0
for n in "${own[@]}"; do
  try "$n" "${errnos[i % 3]}"
  i=$((i + 1))
done
# The installed data's reads: LIMIT of them spread evenly, the first and the
# last among them.
count=${#installed[@]}
[ "$limit" != 0 ] && [ "$limit" -lt "$count" ] || limit=$count
for ((k = 0; k < limit; k++)); do
  idx=$(( limit > 1 ? k * (count - 1) / (limit - 1) : 0 ))
  try "${installed[idx]}" "${errnos[k % 3]}"
done
echo "each of ${#own[@]} reads of the device's own data and $limit of the $count of the installed data failed once in turn"
echo "ok: nothing lost, nothing set aside"
