#!/bin/bash
# The install as a player gets it: `cmake --install` of the build under a
# scratch prefix puts the four programs in bin, Pellwyn's data in
# share/pellwyn, a menu entry for each program that desktop-file-validate
# passes, and the icons in the icon theme. Run from there, with nothing of
# the build or the source tree beside them, the programs win a game each
# (Pellwyn's pyramid, and each Carrowin build its Klondike or Spider game,
# through the same scripted lines as the build's own win tests), and a
# program started with no device folder named keeps the player's files
# under $XDG_DATA_HOME/wince/NAME.
#   install_tree.sh CMAKE BUILD SOURCE WORK KLONDIKE_MAKER SPIDER_MAKER SPIDER_QVGA_MAKER
set -eu
cmake=$1 build=$2 source=$3 work=$4 klondike_maker=$5 spider_maker=$6 spider_qvga_maker=$7
rm -rf "$work"
mkdir -p "$work"
cd "$work"
export WINCE_INSTANCE_NAMESPACE="install-tree-$$"
# The prefix is moved after the install: the programs must find what they
# need from where they are, not from where they were put.
"$cmake" --install "$build" --prefix "$work/first" > install.txt ||
  { echo "the install failed"; cat install.txt; exit 1; }
mv first prefix
prefix=$work/prefix

fail() { echo "$1"; exit 1; }
programs="pellwyn carrowin-klondike carrowin-spider carrowin-spider-qvga"
for program in $programs; do
  [ -x "prefix/bin/$program" ] || fail "no program bin/$program"
done
for database in Pellwyn PellwynCards PellwynChrome PellwynFonts PellwynPlay PellwynTables PellwynTrophies; do
  [ -f "prefix/share/pellwyn/$database.pdb" ] || fail "no share/pellwyn/$database.pdb"
done
for size in 16 22 24 32 48 64 128 256; do
  for icon in pellwyn carrowin; do
    [ -f "prefix/share/icons/hicolor/${size}x${size}/apps/$icon.png" ] ||
      fail "no icon share/icons/hicolor/${size}x${size}/apps/$icon.png"
  done
done

# entry_key FILE KEY: the value of KEY in a menu entry.
entry_key() { sed -n "s/^$2=//p" "$1"; }
for program in $programs; do
  entry=prefix/share/applications/$program.desktop
  [ -f "$entry" ] || fail "no menu entry share/applications/$program.desktop"
  desktop-file-validate "$entry" || fail "$entry does not validate"
  [ "$(entry_key "$entry" Categories)" = "Game;CardGame;" ] || fail "$entry: not in the card games"
  [ -n "$(entry_key "$entry" Comment)" ] || fail "$entry: no comment"
  # The entry starts the program where the install put it.
  [ "$(entry_key "$entry" Exec)" = "$work/first/bin/$program" ] || fail "$entry: Exec is not the installed program"
  icon=$(entry_key "$entry" Icon)
  [ -f "prefix/share/icons/hicolor/48x48/apps/$icon.png" ] || fail "$entry: no icon '$icon' in the theme"
done
for program in pellwyn carrowin-klondike; do
  [ "$(entry_key "prefix/share/applications/$program.desktop" Name)" != "" ] || fail "$program: no name"
done

line=$source/tests/golden/wins/pyramid.txt
deal=$(sed -n '1s/^# deal \([0-9]*\):.*/\1/p' "$line")
bash "$source/tests/golden/pellwyn_win.sh" "$prefix/bin/pellwyn" pyramid "$deal" "$line" "$work/pellwyn-win" ||
  fail "the installed Pellwyn did not win its game"
# carrowin_win PROGRAM MAKER LINE: the installed Carrowin build wins the line.
carrowin_win() {
  "$cmake" -DMAKER="$2" -DPROGRAM="$prefix/bin/$1" -DLINE="$source/tests/carrowin_wins/$3.line" \
           -DWORK="$work/$1-win" -P "$source/tests/carrowin_wins/carrowin_win.cmake" ||
    fail "the installed $1 did not win"
}
carrowin_win carrowin-klondike "$klondike_maker" klondike
carrowin_win carrowin-spider "$spider_maker" spider
carrowin_win carrowin-spider-qvga "$spider_qvga_maker" spider_two_suits

# Without --root or WINCE_ROOT the player's files go to the XDG data folder.
cd "$work"
printf 'wait 1000\nkey press back\n' > back.txt
env -u WINCE_ROOT XDG_DATA_HOME="$work/xdg" "$prefix/bin/pellwyn" --headless --script back.txt 2>/dev/null ||
  [ $? -eq 3 ]
[ -f "xdg/wince/pellwyn/My Documents/Pellwyn/Pellwyn-Settings.pdb" ] ||
  fail "the player's settings are not under \$XDG_DATA_HOME/wince/pellwyn"
echo ok
