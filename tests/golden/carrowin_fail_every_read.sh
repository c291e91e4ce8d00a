#!/usr/bin/env bash
# A Carrowin start whose storage fails one open or read in turn
# (WINCE_FAIL_READ_AT=N, N = 1, 2, ... until a start meets no Nth read; EIO,
# EMFILE and ENOMEM in turn), with a small and a large registry (past the
# size from which small changes go to the journal), each with and without a
# journal beside it: a read that fails once is no damage. The start shows
# the game the start with a sound storage shows, says nothing, sets nothing
# aside, and the next start shows what the second sound start shows, with
# the same registry file.
#   carrowin_fail_every_read.sh PROGRAM MAKER LINE WORK
# MAKER (carrowin_win_script) leaves the deal of LINE saved in WORK/root and
# writes the script that plays it; a few of its moves make the saved game.
set -euo pipefail
program=$1 maker=$2 line=$3 work=$4
rm -rf "$work"
mkdir -p "$work"
fail() {
  echo "carrowin_fail_every_read: $*" >&2
  exit 1
}
"$maker" "$line" "$work" >"$work/maker.log" 2>&1
cp -a "$work/root" "$work/dealt"
# The first six moves of the line, with the waits between them.
grep -v -E '^(#|dump)' "$work/script.txt" | head -12 >"$work/moves.txt"

# shows DUMP: what the player sees: everything the program's part of the
# dump holds (the game, its clock, the cards of every pile, any message).
shows() { sed -n '/^\[program\]/,$p' "$1"; }
# start ROOT DUMP [VAR=VALUE...]: a start that dumps what it shows and is
# killed; its status.
start() {
  local root=$1 dump=$2 status=0
  shift 2
  printf 'wait 200\ndump %s\nkill\n' "$dump" >"$work/start.txt"
  { env "$@" "$program" --headless --root "$root" --script "$work/start.txt" >"$dump.log" 2>&1; } 2>/dev/null ||
    status=$?
  echo "$status"
}

# sweep NAME ENV...: the root $work/NAME.base, started with ENV.
sweep() {
  local name=$1 base=$work/$1.base n status errors=(EIO EMFILE ENOMEM)
  shift
  # Two sound starts in a row: what each shows, and the registry after them.
  rm -rf "$work/root"
  cp -a "$base" "$work/root"
  [ "$(start "$work/root" "$work/$name.ref1" "$@")" = 137 ] || fail "$name: a sound start failed"
  [ "$(start "$work/root" "$work/$name.ref2" "$@")" = 137 ] || fail "$name: a sound second start failed"
  cp "$work/root/registry.txt" "$work/$name.ref.registry"
  ! grep -q '^message-box:' "$work/$name.ref1" || fail "$name: a sound start said something"
  for ((n = 1; ; ++n)); do
    [ "$n" -le 200 ] || fail "$name: more than 200 reads in a start"
    rm -rf "$work/root"
    cp -a "$base" "$work/root"
    status=$(start "$work/root" "$work/$name.fail" WINCE_FAIL_READ_AT="$n:${errors[n % 3]}" "$@")
    grep -q '^WINCE_FAIL_READ_AT: ' "$work/$name.fail.log" || break
    [ "$status" = 137 ] || fail "$name: read $n failing once ended the start with $status (see $work/$name.fail.log)"
    [ "$(shows "$work/$name.fail")" = "$(shows "$work/$name.ref1")" ] ||
      fail "$name: with read $n failing once the start shows
$(shows "$work/$name.fail")
not
$(shows "$work/$name.ref1")"
    [ "$(start "$work/root" "$work/$name.next" "$@")" = 137 ] || fail "$name: read $n: the next start failed"
    [ "$(shows "$work/$name.next")" = "$(shows "$work/$name.ref2")" ] ||
      fail "$name: read $n: the next start shows
$(shows "$work/$name.next")
not
$(shows "$work/$name.ref2")"
    cmp -s "$work/root/registry.txt" "$work/$name.ref.registry" ||
      fail "$name: read $n: the registry file after the next start differs from the sound starts'"
    ! compgen -G "$work/root/*.damaged.*" >/dev/null || fail "$name: read $n set a file aside: $(ls "$work/root")"
  done
  echo "$name: $((n - 1)) reads, each failing once, lost nothing"
}

# make NAME JOURNAL ENV...: plays the moves on the dealt game with ENV; with
# JOURNAL "journal" the run is killed after them, so that their changes wait
# in the journal, else it ends and takes them into the file.
make() {
  local name=$1 journal=$2
  shift 2
  rm -rf "$work/root"
  cp -a "$work/dealt.$size" "$work/root"
  { cat "$work/moves.txt"; [ "$journal" = journal ] && echo kill; } >"$work/play.txt"
  { env "$@" "$program" --headless --root "$work/root" --script "$work/play.txt" >"$work/$name.play.log" 2>&1; } \
    2>/dev/null || true
  if [ "$journal" = journal ]; then
    [ -f "$work/root/registry.journal" ] || fail "$name: no journal after the moves"
  else
    [ ! -e "$work/root/registry.journal" ] || fail "$name: a journal after the close"
  fi
  rm -rf "$work/$name.base"
  mv "$work/root" "$work/$name.base"
}

# The registry of the dealt game, and the same with BYTES more in a value
# of another key.
padded() {
  cp -a "$work/dealt" "$work/dealt.$1"
  {
    echo 'key "HKEY_USERS\\Padding"'
    printf 'value "data" 3 hex %d:' "$2"
    head -c "$2" /dev/zero | od -An -v -tx1 | tr -d ' \n'
    echo
  } >>"$work/dealt.$1/registry.txt"
}
cp -a "$work/dealt" "$work/dealt.small"
# A small registry's moves go to the journal only when the journal is used
# from the start (WINCE_REGISTRY_JOURNAL_FROM=0) and the moves are small
# beside the file.
padded small-padded 16384
padded large 81920
size=small
make small no-journal
sweep small
size=small-padded
make small-journal journal WINCE_REGISTRY_JOURNAL_FROM=0
sweep small-journal WINCE_REGISTRY_JOURNAL_FROM=0
size=large
make large no-journal
sweep large
make large-journal journal
sweep large-journal
