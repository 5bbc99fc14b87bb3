#!/usr/bin/env bash
# game-tools --batch on a copy of the sample game folder: the three
# converters write their output files, print what they did and end with 0,
# reporting nothing; on a folder without sources the text converter reports
# it on standard error and the run ends with 1.
#   game_tools_batch_test.sh GAME_TOOLS GAMEDATA_DIR
set -euo pipefail
tools=$1
data=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$data" "$work/game"
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy

out=$("$tools" --batch --data "$work/game" text-convert 2>"$work/err")
[ ! -s "$work/err" ] || { echo "text-convert reported: $(cat "$work/err")"; exit 1; }
for f in sample_band sample_balloon; do
  [ -s "$work/game/scenario/text/$f.sce" ] || { echo "no scenario/text/$f.sce"; exit 1; }
done
grep -q "sample_band" <<<"$out" || { echo "text-convert printed: $out"; exit 1; }

"$tools" --batch --data "$work/game" book-convert >/dev/null 2>"$work/err"
[ ! -s "$work/err" ] || { echo "book-convert reported: $(cat "$work/err")"; exit 1; }
[ -s "$work/game/scenario/book/sample_book.txt" ] || { echo "no scenario/book/sample_book.txt"; exit 1; }

"$tools" --batch --data "$work/game" voice-assign >/dev/null 2>"$work/err"
[ ! -s "$work/err" ] || { echo "voice-assign reported: $(cat "$work/err")"; exit 1; }
ls "$work/game/scenario/add/"*.sce >/dev/null 2>&1 || { echo "no voiced script in scenario/add"; exit 1; }

cp -r "$data" "$work/bare"
rm -rf "$work/bare/scenario/text"
status=0
"$tools" --batch --data "$work/bare" text-convert >/dev/null 2>"$work/err" || status=$?
[ "$status" = 1 ] || { echo "text-convert without sources ended with $status"; exit 1; }
grep -qx "TextConvert ディレクトリのオープンに失敗" "$work/err" || { echo "text-convert without sources reported: $(cat "$work/err")"; exit 1; }
echo "game-tools batch: ok"
