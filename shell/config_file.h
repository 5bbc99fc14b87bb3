// The settings file save\saveconfig.dat and the three game fonts.
//
// The file is 44 decimal lines, each ended by CR LF: window mode, BGM off,
// BGM, SE and voice volume, message speed, automatic wait, the font's face
// name, mouse, hint line, input wait, last save slot, then for each of the
// 28 input actions "key pad-bit mouse-bit", then ConfigKeptNumber and the
// three kept flags. The maxima of GameConfig are not stored.
#pragma once

constexpr int CONFIG_FILE_LINES = 44;
constexpr int SAVE_SLOT_COUNT = 40;  // save\savedata00.sav .. savedata39.sav
constexpr int FONT_LIST_MAX = 64;    // faces the font choice cycles through at most

// Reads the settings file into GameConfig and the current bindings of the
// input actions. A missing file changes nothing; a line that is missing or
// holds no number leaves its field; every value is held within its range
// (volumes, speeds and the save slot clamped, flags 0/1, a binding no
// device can produce replaced by the action's default).
void ConfigLoad();
// Writes the settings file, making save\ first when it is missing. The old
// file is replaced only once the new one is completely written, so a failed
// write ("ConfigSave 書き込み失敗 ...") leaves it as it was.
void ConfigSave();

// Makes fontMain (16 px, thickness 6), fontLarge (32, 6) and fontSmall (12, 1)
// of GameConfig, outlined, from fontName; a name the machine lacks becomes
// "ＭＳ 明朝", which the font layer serves with its Japanese fallback face.
// Without any Japanese face: "GameFontChange フォントの読み込み失敗", and the
// handles keep their values.
void GameFontChange();
// Deletes the three fonts; the handles become -1.
void GameFontDelete();
// Moves fontName by step (+1 next, -1 previous) through the installed
// Japanese faces (at most the first 64), wrapping at both ends, and makes the
// fonts again. A name not in the list counts as the first face.
void GameFontNext(int step);
