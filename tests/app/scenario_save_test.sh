#!/usr/bin/env bash
# The scenario editor's saves under game-replay on a copy of the sample game
# folder: a word typed into page 1 of m01_start keeps the letter whose key
# started the typing, and a choice with an empty answer is saved with the
# answers that have a text; then a new script whose place is taken by a
# folder cannot be saved, and its pages stay in the temporary file that the
# editor names, and they stay as they are when the editor is opened on that
# script again and closed. The captures stay in OUT to be looked at.
#   scenario_save_test.sh GAME_REPLAY GAMEDATA_DIR SCRIPT_DIR OUT
set -euo pipefail
source "$(dirname "$0")/tool_replay_folder.sh"
folder=game/scenario/script

"$replay" --tool scenario-edit game "$scripts/scenario_edit_typing.replay"
[ ! -e "$folder/m01_start.sce.tmp" ] || { echo "the temporary file stayed"; exit 1; }
page1=$(sed -n '/^next page:1/,/^next page:2/p' "$folder/m01_start.sce" | tr -d '\r' |
  iconv -f CP932 -t UTF-8)
for want in "main abc第三機甲小隊、前進する。" "choice 1 -1" "choicedata 0 2 はい" \
  "choicedata 1 3 いいえ"; do
  grep -qxF "$want" <<<"$page1" || { echo "no \"$want\" in page 1: $page1"; exit 1; }
done

# A folder where the script goes: no one, root included, can put a file there.
mkdir -p "$folder/blocked.sce"
touch "$folder/blocked.sce/keep"
"$replay" --tool scenario-edit game "$scripts/scenario_edit_blocked.replay"
[ -d "$folder/blocked.sce" ] || { echo "the folder in the script's place went"; exit 1; }
kept=$(tr -d '\r' <"$folder/blocked.sce.tmp")
want=$(printf '%s\n' "K.T.R.V ver 2.0 " "scenariostart " "next page:1" "main test" "next page:2" \
  "maindelete " "next page:3" "scenarioend " "total page;2  total size;4byte")
[ "$kept" = "$want" ] || { echo "the temporary file holds: $kept"; exit 1; }
# Opened again and closed, twice: the kept pages are told of and stay byte
# for byte.
cp "$folder/blocked.sce.tmp" blocked.kept
for opening in 1 2; do
  "$replay" --tool scenario-edit game "$scripts/scenario_edit_reopen.replay"
  cmp -s blocked.kept "$folder/blocked.sce.tmp" ||
    { echo "opening $opening changed or removed the kept pages"; exit 1; }
done
rm -rf "$out/game"
echo "scenario saves: ok"
