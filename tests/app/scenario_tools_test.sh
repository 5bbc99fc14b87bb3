#!/usr/bin/env bash
# The scenario editor and its test run under game-replay on a copy of the
# sample game folder: the editor saves m01_start with page 1 in a balloon,
# leaving no temporary file, and the test run plays the saved script over
# the map m01 to its end. The captures stay in OUT to be looked at.
#   scenario_tools_test.sh GAME_REPLAY GAMEDATA_DIR SCRIPT_DIR OUT
set -euo pipefail
source "$(dirname "$0")/tool_replay_folder.sh"
script=game/scenario/script/m01_start.sce
before=$(cat "$script")

"$replay" --tool scenario-edit game "$scripts/scenario_edit.replay"
[ ! -e "$script.tmp" ] || { echo "the temporary file stayed"; exit 1; }
# Page 1 is the lines between "next page:1" and "next page:2".
page1=$(sed -n '/^next page:1/,/^next page:2/p' "$script" | tr -d '\r')
grep -qx "windowtype 1" <<<"$page1" || { echo "page 1 was saved as: $page1"; exit 1; }
tail -n 2 "$script" | tr -d '\r' | head -n 1 | grep -qx "scenarioend " ||
  { echo "the saved script has no end line"; exit 1; }
[ "$(grep -c '^next page:' "$script")" = "$(grep -c '^next page:' <<<"$before")" ] ||
  { echo "the page count changed"; exit 1; }

"$replay" --tool scenario-test game "$scripts/scenario_test.replay"
rm -rf "$out/game"
echo "scenario tools: ok"
