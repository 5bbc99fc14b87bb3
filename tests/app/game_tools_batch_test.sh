#!/usr/bin/env bash
# game-tools --batch on a copy of the sample game folder: the three
# converters write their output files and print their messages; on a folder
# without sources the text converter says so and the run still ends with 0.
#   game_tools_batch_test.sh GAME_TOOLS GAMEDATA_DIR
set -euo pipefail
tools=$1
data=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$data" "$work/game"
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy

out=$("$tools" --batch --data "$work/game" text-convert)
for f in sample_band sample_balloon; do
  [ -s "$work/game/scenario/text/$f.sce" ] || { echo "no scenario/text/$f.sce"; exit 1; }
done
grep -q "sample_band" <<<"$out" || { echo "text-convert printed: $out"; exit 1; }

"$tools" --batch --data "$work/game" book-convert >/dev/null
[ -s "$work/game/scenario/book/sample_book.txt" ] || { echo "no scenario/book/sample_book.txt"; exit 1; }

"$tools" --batch --data "$work/game" voice-assign >/dev/null
ls "$work/game/scenario/add/"*.sce >/dev/null 2>&1 || { echo "no voiced script in scenario/add"; exit 1; }

cp -r "$data" "$work/bare"
rm -rf "$work/bare/scenario/text"
out=$("$tools" --batch --data "$work/bare" text-convert)
[ -n "$out" ] || { echo "text-convert on a folder without sources printed nothing"; exit 1; }
echo "game-tools batch: ok"
