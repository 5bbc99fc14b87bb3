# Sourced by the tool replay scripts: takes their arguments
# (GAME_REPLAY GAMEDATA_DIR SCRIPT_DIR OUT), makes OUT/game a fresh copy of
# the sample game folder without its saves, and enters OUT headless.
replay=$1
data=$2
scripts=$3
out=$4
rm -rf "$out"
mkdir -p "$out"
cp -r "$data" "$out/game"
rm -rf "$out/game/save"
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
cd "$out"
