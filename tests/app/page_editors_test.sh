#!/usr/bin/env bash
# The scenario editor's page editors under game-replay on a copy of the
# sample game folder: page 1 of m01_start edited (main text, a face, a
# choice, the page action) and saved, the saved page checked line by line,
# then the test run plays the saved script over the map m01 to its end.
# The captures stay in OUT to be looked at.
#   page_editors_test.sh GAME_REPLAY GAMEDATA_DIR SCRIPT_DIR OUT
set -euo pipefail
source "$(dirname "$0")/tool_replay_folder.sh"
script=game/scenario/script/m01_start.sce

"$replay" --tool scenario-edit game "$scripts/page_editors_edit.replay"
page1=$(sed -n '/^next page:1/,/^next page:2/p' "$script" | tr -d '\r' | iconv -f CP932 -t UTF-8)
for want in "main 了解、第三機甲小隊、前進する。" \
  "choice 1 3" "choicedata 0 2 はい" "choicedata 1 3 いいえ" "action 8 0" "actid 0 e01"; do
  grep -qxF "$want" <<<"$page1" || { echo "no \"$want\" in page 1: $page1"; exit 1; }
done
# The face stands on the foot of the screen: 600 - 0.8 x half its height
# (the sample picture is 360 high).
grep -qxF 'faceload 5 scenario\face\kai.bmp 0 456' <<<"$page1" ||
  { echo "face 5 is not on the foot of the screen: $page1"; exit 1; }

"$replay" --tool scenario-test game "$scripts/page_editors_test.replay"
rm -rf "$out/game"
echo "page editors: ok"
