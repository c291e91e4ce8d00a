#!/bin/bash
# What the tools do with files that are not what they expect:
# - an input that is no regular file (a pipe, a device, a folder) is refused
#   at once, naming it, by every reader: nothing waits on a pipe;
# - a file larger than the tools' size limit is refused at the limit, with a
#   message that says so, instead of being read until memory runs out;
# - an output is written over a regular file only: a symbolic link is
#   followed (and stays a link), a folder, a device or a pipe is refused,
#   left as it was, and no temporary file is left beside it;
# - an output that names the tool's own input is refused and the input kept;
# - smaller refusals say what they refuse.
#   odd_files.sh SOURCE_DIR WORK NAME=PROGRAM...
# with the programs of pdbtool, soldb, songmake, sfxsynth, imgpack, wince-rc,
# soundplay, artsheet, artpreview, backart, cardart, chromeart, fontart,
# solart and gamesolve.
set -u
source=$1 work=$2
shift 2
declare -A tool
for named in "$@"; do tool[${named%%=*}]=${named#*=}; done
rm -rf "$work"
mkdir -p "$work"
failures=0
fail() {
  echo "$*"
  failures=$((failures + 1))
}

score=$source/data/sound/songs/title.score
effect=$source/data/sound/effects/4000-chime.sfx
rules=$source/data/carrowin/klondike.txt
manifest=$source/tools/pdbtool/test/sample.txt
picture=$source/tests/platform/golden/program_screen.png
printf 'STRINGTABLE\nBEGIN\n  1 "one"\nEND\n' >"$work/strings.rc"
"${tool[sfxsynth]}" "$effect" "$work/chime.wav" || fail "sfxsynth cannot make the sound soundplay plays"

# One command a line: the tool and its arguments, IN standing for the input
# and OUT for the output.
commands=(
  "songmake $score OUT"
  "sfxsynth $effect OUT"
  "soldb asm $rules OUT"
  "pdbtool build $manifest OUT"
  "imgpack pln OUT --raw $picture"
  "wince-rc $work/strings.rc OUT"
  "wince-rc $work/strings.rc $work/strings.cpp OUT"
  "soundplay --capture OUT $work/chime.wav 1"
)

# Runs a command of the table with OUT replaced; its messages in $said.
run() {
  local line=${1//OUT/$2}
  local words
  read -r -a words <<<"$line"
  said=$(timeout 60 "${tool[${words[0]}]}" "${words[@]:1}" 2>&1)
}

# Inputs that are no file: every reader refuses each at once, naming it (the
# timeout ends a reader that waits on the pipe).
mkfifo "$work/pipe"
mkdir "$work/folder"
readers=(
  "pdbtool list IN"
  "pdbtool build IN $work/out.pdb"
  "pdbtool compile IN $work/form.bin"
  "soldb asm IN $work/rules.soldb"
  "soldb check IN"
  "songmake IN $work/song.s3m"
  "sfxsynth IN $work/effect.wav"
  "wince-rc IN $work/zero.cpp"
  "imgpack dct $work/zero.dct 75 IN"
  "imgpack pln $work/zero.pln --raw IN"
  "soundplay IN"
  "artsheet IN $work/sheet"
  "artpreview $work IN $work/preview"
  "backart IN IN $work/backs"
  "cardart IN IN $work/cards"
  "chromeart IN $work/chrome"
  "fontart IN $work $work/fonts"
  "solart vga IN $work/sol"
)
for line in "${readers[@]}"; do
  for input in "$work/pipe:a pipe" "/dev/zero:a device" "$work/folder:a folder"; do
    path=${input%%:*}
    said=$(timeout 10 "${tool[${line%% *}]}" $(echo "${line#* }" | sed "s#IN#$path#g") 2>&1)
    status=$?
    if [ "$status" -eq 0 ] || [ "$status" -eq 124 ]; then
      fail "$line on ${input#*:}: status $status"
    elif [[ "$said" != *"$path is ${input#*:}, not a file"* ]]; then
      fail "$line on ${input#*:}: not refused clearly: ${said:0:300}"
    fi
  done
done

# A file larger than the limit: each reader stops there and says so.
truncate -s $((64 * 1024 * 1024 + 1)) "$work/large"
large=(
  "pdbtool list $work/large"
  "pdbtool compile $work/large $work/form.bin"
  "soldb asm $work/large $work/rules.soldb"
  "songmake $work/large $work/song.s3m"
  "sfxsynth $work/large $work/effect.wav"
  "wince-rc $work/large $work/zero.cpp"
  "imgpack dct $work/zero.dct 75 $work/large"
  "soundplay $work/large"
)
for line in "${large[@]}"; do
  if run "$line" ""; then
    fail "$line: reported success"
  elif [[ "$said" != *"/large is larger than "*" bytes, the most read from one file"* ]]; then
    fail "$line: does not name the limit: ${said:0:300}"
  fi
done

# Output targets, each one made afresh in its own folder: what is at OUT,
# and the file that gets the bytes (none when refused, with the message).
targets=(link folder device pipe)
make_target() {
  local kind=$1 at=$2
  case $kind in
    link) echo old >"$(dirname "$at")/real" && ln -s real "$at" ;;
    folder) mkdir "$at" ;;
    device) ln -s /dev/null "$at" ;;
    pipe) mkfifo "$at" ;;
  esac
}
refusal() {
  case $1 in
    folder) echo "is a folder, not a file" ;;
    device) echo "is a device, not a file" ;;
    pipe) echo "is a pipe, not a file" ;;
  esac
}
index=0
for line in "${commands[@]}"; do
  for kind in "${targets[@]}"; do
    index=$((index + 1))
    folder=$work/target$index
    mkdir -p "$folder"
    out=$folder/out
    make_target "$kind" "$out"
    before=$(stat -c %F "$out")
    run "$line" "$out"
    status=$?
    name="$line ($kind)"
    if [ "$kind" = link ]; then
      [ "$status" -eq 0 ] || fail "$name: failed: $said"
      [ -L "$out" ] || fail "$name: the link was replaced"
      [ "$(cat "$folder/real")" != old ] || fail "$name: the linked file was not written"
    else
      [ "$status" -ne 0 ] || fail "$name: reported success"
      [[ "$said" == *"$(refusal "$kind")"* ]] || fail "$name: not refused clearly: $said"
    fi
    [ "$(stat -c %F "$out")" = "$before" ] || fail "$name: $before became $(stat -c %F "$out")"
    left=$(find "$folder" -mindepth 1 -not -name out -not -name real -not -path "$out/*")
    [ -z "$left" ] || fail "$name: left behind: $left"
  done
done

# An output that is the input: refused, and the input stays as it was.
same=(
  "songmake IN IN|$score"
  "sfxsynth IN IN|$effect"
  "soldb asm IN IN|$rules"
  "pdbtool build IN IN|$manifest"
  "pdbtool compile IN IN|$source/tools/pdbtool/test/form.bin"
  "imgpack pln IN --raw IN|$picture"
  "imgpack dct IN 75 IN|$picture"
  "soundplay --capture IN IN 1|$work/chime.wav"
)
for entry in "${same[@]}"; do
  line=${entry%|*}
  input=$work/same-$(basename "${entry#*|}")
  cp "${entry#*|}" "$input"
  run "${line//IN/$input}" ""
  status=$?
  [ "$status" -ne 0 ] || fail "$line: reported success"
  [[ "$said" == *"is the input"* ]] || fail "$line: does not say the output is its input: $said"
  cmp -s "$input" "${entry#*|}" || fail "$line: the input changed"
  # The same file under another name, through a link.
  ln -sf "$input" "$work/alias"
  line2=${line/IN/$work/alias}
  run "${line2//IN/$input}" ""
  [[ "$said" == *"is the input"* ]] || fail "$line through a link: not refused: $said"
  cmp -s "$input" "${entry#*|}" || fail "$line through a link: the input changed"
done

# Smaller refusals, each failing with what it says: a --capture without its
# file, binary bytes escaped in a message, a number in another syntax than
# the tools' one, a blob id given twice, numbers out of their range.
printf '\xff\x01x 1\n' >"$work/binary.sfx"
refusals=(
  "soundplay --capture|--capture wants the file to write"
  "sfxsynth $work/binary.sfx $work/binary.wav|bad '\\xff\\x01x'"
  "soldb deal $rules +5|game number '+5' is not a number"
  "imgpack blobset $work/twice.bst --direct 1:$picture 1:$picture|blob id 1 is given twice"
  "soldb deal $rules 4294967296|game number '4294967296' is not a number from 0 to 4294967295"
  "soldb solve $rules 1 0|WIDTH '0' is not a number from 1 to 4294967295"
  "artsheet $work/none.pdb $work/sheet 0|SCALE '0' is not a number from 1 to 8"
  "artsheet $work/none.pdb $work/sheet -3|SCALE '-3' is not a number from 1 to 8"
  "artsheet $work/none.pdb $work/sheet abc|SCALE 'abc' is not a number from 1 to 8"
  "artpreview $work $work/none.txt $work/preview 5|SCALE '5' is not a number from 1 to 4"
  "gamesolve klondike keys 0|FIRST_DEAL '0' is not a number from 1 to 9999999"
  "gamesolve klondike keys 1 x|DEALS 'x' is not a number from 1 to 9999999"
  "gamesolve klondike keys 1 1 4294967296|NODES '4294967296' is not a number from 1 to 4294967295"
)
for entry in "${refusals[@]}"; do
  line=${entry%%|*}
  if run "$line" ""; then
    fail "$line: reported success"
  elif [[ "$said" != *"${entry#*|}"* ]]; then
    fail "$line: does not say ${entry#*|}: $said"
  fi
done

[ "$failures" -eq 0 ] && echo "every tool refused what is not its to read or replace"
exit $((failures != 0))
