#!/bin/bash
# The tools write their outputs in one step. With every write failing (a file
# size limit of 0, its signal ignored, makes a write fail as a full disk
# would) each tool says so and fails, the output made before stays as it was,
# and no temporary file is left beside it.
#   failed_writes.sh SOLDB PDBTOOL IMGPACK SOURCE_DIR WORK SONGMAKE SFXSYNTH WINCE_RC SOUNDPLAY
set -u
soldb=$1 pdbtool=$2 imgpack=$3 source=$4 work=$5 songmake=$6 sfxsynth=$7 rc=$8 soundplay=$9
rm -rf "$work"
mkdir -p "$work/extract"
failures=0

# One tool run twice: once to make the output, once with writes failing.
check() {
  local name=$1 output=$2
  shift 2
  if ! "$@" >"$work/$name.log" 2>&1; then
    echo "$name: the first run failed: $(cat "$work/$name.log")"
    failures=$((failures + 1))
    return
  fi
  cp -r "$output" "$work/$name.before"
  # The messages come through a pipe, which the size limit does not touch.
  local said
  if said=$( (trap '' XFSZ; ulimit -f 0; exec "$@") 2>&1); then
    echo "$name: reported success with writes failing"
    failures=$((failures + 1))
  fi
  if [[ "$said" != *"cannot write"* ]]; then
    echo "$name: does not say what it could not write: $said"
    failures=$((failures + 1))
  fi
  if ! diff -r "$work/$name.before" "$output" >/dev/null; then
    echo "$name: the old output changed"
    failures=$((failures + 1))
  fi
  local left
  left=$(find "$(dirname "$output")" -name '*.tmp')
  if [ -n "$left" ]; then
    echo "$name: left behind: $left"
    failures=$((failures + 1))
  fi
}

check soldb_asm "$work/klondike.soldb" "$soldb" asm "$source/data/carrowin/klondike.txt" "$work/klondike.soldb"
check pdbtool_build "$work/Sample.pdb" "$pdbtool" build "$source/tools/pdbtool/test/sample.txt" "$work/Sample.pdb"
check pdbtool_extract "$work/extract" "$pdbtool" extract "$work/Sample.pdb" "$work/extract"
check imgpack_pln "$work/screen.pln" "$imgpack" pln "$work/screen.pln" --raw "$source/tests/platform/golden/program_screen.png"
check songmake "$work/title.s3m" "$songmake" "$source/data/sound/songs/title.score" "$work/title.s3m"
check sfxsynth "$work/chime.wav" "$sfxsynth" "$source/data/sound/effects/4000-chime.sfx" "$work/chime.wav"
printf 'STRINGTABLE\nBEGIN\n  1 "one"\nEND\n' >"$work/strings.rc"
mkdir -p "$work/rc"
check wince_rc "$work/rc" "$rc" "$work/strings.rc" "$work/rc/strings.cpp" "$work/rc/strings.d"
# The depfile alone failing fails the run too.
cp "$work/rc/strings.d" "$work/strings.d.before"
if said=$("$rc" "$work/strings.rc" "$work/rc/strings.cpp" "$work/no-such-folder/strings.d" 2>&1); then
  echo "wince_rc: reported success with its depfile unwritten"
  failures=$((failures + 1))
fi
[[ "$said" == *"cannot write $work/no-such-folder/strings.d"* ]] || {
  echo "wince_rc: does not say the depfile could not be written: $said"
  failures=$((failures + 1))
}
check soundplay "$work/capture.wav" "$soundplay" --capture "$work/capture.wav" "$work/chime.wav" 1

[ "$failures" -eq 0 ] && echo "every tool kept its old output"
exit $((failures != 0))
