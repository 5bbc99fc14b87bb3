/*
 * Runs the map editor. MapEdit asks for a map name, and MapEditStart loads that .blo or builds a
 * new map and sets up the buttons. MapEditFrame then runs once per message step until quit, and
 * MapEditEnd tears down. Each frame updates keys, camera and battle, acts on fired buttons through
 * ButtonAct and rewrites the labels. It then hands world input to the block or placement editor by
 * mode and draws the world, overlays and help. ButtonsSet fills buttons by position from kButtons
 * while ButtonAct indexes them by MAP_BTN_ constants, so the two must stay in the same order.
 */
#include "tools/map_editor/map_edit.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "battle/core/battle_state.h"
#include "battle/core/battle_text_file.h"
#include "battle/driver/battle_frame.h"
#include "battle/driver/battle_main.h"
#include "battle/mission/pointed_thing.h"
#include "battle/terrain/block_map.h"
#include "battle/terrain/map_file.h"
#include "battle/units/unit.h"
#include "battle/units/unit_file.h"
#include "battle_ui/minimap/minimap.h"
#include "platform/font.h"
#include "platform/graphics.h"
#include "platform/kit.h"
#include "shell/battle_tables.h"
#include "shell/input_action.h"
#include "shell/math_util.h"
#include "tools/kit/edit_btn.h"
#include "tools/kit/edit_io.h"
#include "tools/kit/edit_key.h"
#include "tools/kit/input_entry.h"
#include "tools/map_editor.h"
#include "tools/map_editor/block_edit.h"
#include "tools/map_editor/edit_camera.h"
#include "tools/map_editor/map_edit.h"
#include "tools/map_editor/map_edit_place.h"

namespace {

constexpr int kNameSize = 65;  // so both paths fit their 80 bytes
// The prefix of both file paths; InputStr shows it before the typed name and PathAsk strips it off
// again.
constexpr const char* kMapFolder = "battle\\map\\";
constexpr unsigned kWhite = 0xFFFFFFFFu;

struct ButtonDesc {
  const char* bitmap;  // edit\editbtn_NAME.bmp
  int x, y;
  int mode;  // -1 every mode
  int key;   // keypad scan code, -1 none
  const char* help;
};

// Buttons tied to different modes share screen spots (500, 80 to 120), since each one carries the
// mode it is shown in.
const ButtonDesc kButtons[MAP_EDIT_BUTTONS] = {
    {"longbar", 20, 20, -1, -1, "bloファイル名を変更"},
    {"save", 260, 20, -1, -1, "bloファイルをセーブ"},
    {"load", 300, 20, -1, -1, "bloファイルをロード"},
    {"longbar", 20, 40, -1, -1, "uniファイル名を変更"},
    {"save", 260, 40, -1, -1, "uniファイルをセーブ"},
    {"load", 300, 40, -1, -1, "uniファイルをロード"},
    {"up", 40, 120, -1, 72, "カメラを前進させる"},
    {"down", 40, 160, -1, 80, "カメラを後退させる"},
    {"left", 20, 140, -1, 75, "カメラを左に移動"},
    {"right", 60, 140, -1, 77, "カメラを右に移動"},
    {"leftturn", 20, 120, -1, 71, "カメラを左回転"},
    {"rightturn", 60, 120, -1, 73, "カメラを右回転"},
    {"big", 20, 160, -1, 79, "カメラを近づける"},
    {"small", 60, 160, -1, 81, "カメラを離す"},
    {"normalbar", 20, 200, -1, -1, "カーソルタイプを変更"},
    {"normalbar", 20, 220, -1, -1, "ミニマップ更新"},
    {"quit", 20, 260, -1, -1, "マップエディタを終了"},
    {"mode_mapsize", 400, 20, -1, -1, "マップサイズ変更モード"},
    {"xmaxdec", 500, 80, MAP_EDIT_SIZE, -1, "X方向を縮小"},
    {"xmaxinc", 540, 80, MAP_EDIT_SIZE, -1, "X方向を拡張"},
    {"ymaxdec", 580, 80, MAP_EDIT_SIZE, -1, "Z方向を縮小"},
    {"ymaxinc", 620, 80, MAP_EDIT_SIZE, -1, "Z方向を拡張"},
    {"zmaxdec", 660, 80, MAP_EDIT_SIZE, -1, "Y方向を縮小"},
    {"zmaxinc", 700, 80, MAP_EDIT_SIZE, -1, "Y方向を拡張"},
    {"mode_block", 440, 20, -1, -1, "ブロック配置モード"},
    {"shortbar", 500, 80, MAP_EDIT_BLOCK, -1, "ブロック設置タイプ変更"},
    {"longbar", 500, 100, MAP_EDIT_BLOCK, -1, "ブロック番号"},
    {"shortbar", 500, 120, MAP_EDIT_BLOCK, -1, "ブロックの回転"},
    {"mode_stnum", 480, 20, -1, -1, "ブロック番号変更モード"},
    {"longbar", 500, 100, MAP_EDIT_STNUM, -1, "ブロック番号"},
    {"shortbar", 500, 120, MAP_EDIT_STNUM, -1, "ブロックの回転"},
    {"mode_keepout", 520, 20, -1, -1, "進入禁止区域設定モード"},
    {"mode_unit", 560, 20, -1, -1, "ユニット配置モード"},
    {"longbar", 500, 80, MAP_EDIT_UNIT, -1, "ユニットナンバー"},
    {"shortbar", 500, 100, MAP_EDIT_UNIT, -1, "ユニット所属"},
    {"normalbar", 500, 120, MAP_EDIT_UNIT, -1, "ユニットID"},
    {"mode_fort", 600, 20, -1, -1, "拠点配置モード"},
    {"mode_object", 640, 20, -1, -1, "オブジェクト配置モード"},
    {"longbar", 500, 80, MAP_EDIT_OBJECT, -1, "オブジェクトナンバー"},
    {"shortbar", 500, 100, MAP_EDIT_OBJECT, -1, "オブジェクト所属"},
    {"longbar", 500, 120, MAP_EDIT_OBJECT, -1, "オブジェクトID"},
    {"mode_player", 680, 20, -1, -1, "プレイヤーユニット配置箇所指定モード"},
    {"shortbar", 500, 80, MAP_EDIT_PLAYER, -1, "プレイヤーユニットナンバー"},
    {"shortbar", 500, 100, MAP_EDIT_PLAYER, -1, "プレイヤーユニット向き"},
    {"reset", 340, 40, -1, -1, "全てのユニットを消去"},
};

// Which button sets each mode, and the mode's help line.
struct ModeDesc {
  int mode;
  int button;
  const char* help;
};

// ModeFind and ButtonAct's default case both search this table. A mode not listed gets no green
// frame and an empty help line.
const ModeDesc kModes[] = {
    {MAP_EDIT_SIZE, MAP_BTN_MODE_SIZE, ""},
    {MAP_EDIT_BLOCK, MAP_BTN_MODE_BLOCK,
     "@s005ブロックを設置　@s006ブロックを消去"
     "　@s003Ｃ一列コピー　@s003Ｖ一列ペースト"
     "　@s003１～９＋@s005ブロックを高所へ設置"
     "　@s008ブロックタイプを変更"},
    {MAP_EDIT_STNUM, MAP_BTN_MODE_STNUM,
     "@s005ブロック番号を指定"
     "　@s003Ｃ一列コピー　@s003Ｖ一列ペースト"
     "　@s007ブロック番号をコピー @s008ブロックタイプ番号を変更"},
    {MAP_EDIT_KEEPOUT, MAP_BTN_MODE_KEEPOUT, "@s005進入禁止指定　@s006進入禁止解除"},
    {MAP_EDIT_UNIT, MAP_BTN_MODE_UNIT, "地面@s005設置　ユニット@s005編集　@s006消去"},
    {MAP_EDIT_FORT, MAP_BTN_MODE_FORT, "地面@s005設置　拠点@s005編集　@s006消去"},
    {MAP_EDIT_OBJECT, MAP_BTN_MODE_OBJECT, "地面@s005設置　オブジェクト@s005編集　@s006消去"},
    {MAP_EDIT_PLAYER, MAP_BTN_MODE_PLAYER, "@s005設置　@s006消去　@s008プレイヤーキャラ番号を変更"},
};

// C++ % keeps the dividend's sign, so a negative frame is moved into 0..period-1: -3 % 40 gives
// -3, which becomes 37.
int FramePhase(int frame, int period) {
  const int r = frame % period;
  return r < 0 ? r + period : r;
}

const ModeDesc* ModeFind(int mode) {
  for (const ModeDesc& m : kModes)
    if (m.mode == mode) return &m;
  return nullptr;
}

// snprintf cuts the text at 399 bytes. The format must take exactly one %s.
std::string Format(const char* format, const char* path) {
  char text[400];
  std::snprintf(text, sizeof text, format, path);
  return text;
}

void Message(const std::string& text) { EditIo.messageWindow(text.c_str()); }
// Only a dialog result of 1 counts as yes.
bool Ask(const std::string& text) { return EditIo.confirmDialog(text.c_str(), 0) == 1; }

// A file the editor cannot open is found out before anything is thrown away.
bool CanOpen(const char* path) { return BattleTextReader(path).IsOpen(); }

void NewMap() {
  BlockMapRecord& m = BlockMap;
  // A new map is full size with the maxima at the last index. Every cell is empty except the
  // bottom layer of cubes, and there is no keep-out.
  m.maxX = MAP_SIZE_X - 1;
  m.maxY = MAP_SIZE_Y - 1;
  m.maxZ = MAP_SIZE_Z - 1;
  std::memset(m.shape, SHAPE_EMPTY, sizeof m.shape);
  std::memset(m.stnum, 0, sizeof m.stnum);
  std::memset(m.turn, 0, sizeof m.turn);
  std::memset(m.highlight, 0, sizeof m.highlight);
  std::memset(m.keepout, 0, sizeof m.keepout);
  for (int x = 0; x < MAP_SIZE_X; x++) {
    for (int z = 0; z < MAP_SIZE_Z; z++) m.shape[x][0][z] = SHAPE_CUBE;
  }
  for (int n = 0; n < 3; n++) BlockBaseGhLoad(n);
}

void ButtonsSet(MapEditState& s) {
  for (int i = 0; i < MAP_EDIT_BUTTONS; i++) {
    const ButtonDesc& d = kButtons[i];
    EditBtn& b = s.buttons[i];
    char path[64];
    std::snprintf(path, sizeof path, "edit\\editbtn_%s.bmp", d.bitmap);
    EditBtnSet(b, path, d.x, d.y);
    b.mode = d.mode;
    b.key = d.key;
    EditBtnHelpSet(b, d.help);
  }
}

// Asks for a file name by the button's box, into `path` as prefix + name +
// suffix; a name that would leave the map folder is refused and `path` kept.
void PathAsk(const EditBtn& b, char* path, const char* suffix) {
  // PathAsk works on a copy, so a cancelled or refused entry leaves path as it was.
  char entered[MAP_EDIT_PATH_SIZE];
  std::memcpy(entered, path, sizeof entered);
  if (!InputStr(b.x, b.y, b.width, b.height, MAP_EDIT_PATH_SIZE, entered, kMapFolder, suffix))
    return;
  const size_t prefix = std::strlen(kMapFolder), tail = std::strlen(suffix);
  // The name is the part between prefix and suffix: "battle\map\foo.blo" gives "foo".
  const std::string name(entered + prefix, std::strlen(entered) - prefix - tail);
  if (!MapEditNameAllowed(name.c_str())) {
    Message("ファイル名に使えない文字があります");
    return;
  }
  std::memcpy(path, entered, sizeof entered);
}

void MapSave(MapEditState& s) {
  if (Ask(Format("%s に@n現在の地形データをセーブします@nよろしいですか？", s.bloPath))) {
    if (BlockSave(s.bloPath)) Message(Format("%s に@n地形データをセーブしました", s.bloPath));
    else Message("セーブに失敗しました");
  }
  // Input 9 is consumed whether or not the author agreed.
  InputConsume(9);
}

void MapLoad(MapEditState& s) {
  if (Ask(Format(
          "%s から@n地形データをロードします@n（編集中のデータは消去されます）@nよろしいですか？",
          s.bloPath))) {
    if (CanOpen(s.bloPath) && BlockLoad(s.bloPath))
      Message(Format("%s から@nマップデータをロードしました", s.bloPath));
    else Message("ロードに失敗しました");
  }
  InputConsume(9);
}

void UnitsSave(MapEditState& s) {
  if (Ask(Format("%s に@n現在のユニットデータをセーブします@nよろしいですか？", s.uniPath))) {
    if (UnitSaveSave(s.uniPath, s.playerSlots))
      Message(Format("%s に@nユニットデータをセーブしました", s.uniPath));
    else Message("セーブに失敗しました");
  }
  InputConsume(9);
}

void UnitsLoad(MapEditState& s) {
  if (Ask(Format(
          "%s から@nユニットデータをロードします@n（編集中のデータは消去されます）@nよろしいですか？",
          s.uniPath))) {
    // Units are cleared only once the file is known to open, so a missing file keeps the current
    // units. A load that fails after opening has already cleared them.
    bool ok = CanOpen(s.uniPath);
    if (ok) {
      MapEditUnitsClear(s);
      ok = UnitLoadEdit(s.uniPath, s.playerSlots) != 0;
    }
    Message(ok ? Format("%s から@nユニットデータをロードしました", s.uniPath)
               : std::string("ロードに失敗しました"));
  }
  InputConsume(9);
}

void Quit(MapEditState& s) {
  if (EditIo.confirmDialog("マップエディタを終了します@nよろしいですか？", 0) == 1) s.quit = 1;
  InputConsume(9);
}

void BlockNumberAsk(MapEditState& s, const EditBtn& b) {
  s.blockNumber =
      InputNum(b.x, b.y, b.width, b.height, 0, BLOCK_STATUS_COUNT - 1, "", "", s.blockNumber);
}

void ButtonAct(MapEditState& s, int i) {
  EditBtn& b = s.buttons[i];
  switch (i) {
    case MAP_BTN_BLO_NAME: PathAsk(b, s.bloPath, ".blo"); break;
    case MAP_BTN_BLO_SAVE: MapSave(s); break;
    case MAP_BTN_BLO_LOAD: MapLoad(s); break;
    case MAP_BTN_UNI_NAME: PathAsk(b, s.uniPath, ".uni"); break;
    case MAP_BTN_UNI_SAVE: UnitsSave(s); break;
    case MAP_BTN_UNI_LOAD: UnitsLoad(s); break;
    case MAP_BTN_CURSOR: s.cursorType = WrapNext(s.cursorType, 2); break;
    case MAP_BTN_MINIMAP: MiniMapMake(); break;
    case MAP_BTN_QUIT: Quit(s); break;
    case MAP_BTN_X_SHRINK:
    // Axis 0 is x, 1 is y and 2 is z, as MapSizeStep takes them.
    case MAP_BTN_X_GROW: MapSizeStep(0, i == MAP_BTN_X_GROW ? 1 : -1); break;
    case MAP_BTN_Z_SHRINK:
    case MAP_BTN_Z_GROW: MapSizeStep(2, i == MAP_BTN_Z_GROW ? 1 : -1); break;
    case MAP_BTN_Y_SHRINK:
    case MAP_BTN_Y_GROW: MapSizeStep(1, i == MAP_BTN_Y_GROW ? 1 : -1); break;
    case MAP_BTN_PLACE_TYPE: s.placementType = s.placementType == 0 ? 1 : 0; break;
    case MAP_BTN_BLOCK_NUMBER:
    case MAP_BTN_STNUM_NUMBER: BlockNumberAsk(s, b); break;
    case MAP_BTN_BLOCK_TURN:
    // Block and number modes share one turn. The labels show it as one of four arrows through
    // blockTurn & 3.
    case MAP_BTN_STNUM_TURN: s.blockTurn = WrapNext(s.blockTurn, 3); break;
    case MAP_BTN_UNITS_CLEAR: MapEditUnitsClear(s); break;
    case MAP_BTN_UNIT_NUMBER:
    case MAP_BTN_UNIT_SIDE:
    case MAP_BTN_UNIT_ID:
    case MAP_BTN_OBJECT_NUMBER:
    case MAP_BTN_OBJECT_SIDE:
    case MAP_BTN_OBJECT_ID:
    case MAP_BTN_PLAYER_MEMBER:
    case MAP_BTN_PLAYER_DIR: MapEditPlaceButton(s, i); break;
    default:
      // Camera buttons map onto EditCameraButton's codes by offset, so they must stay consecutive
      // in forward, back, left, right, turn left, turn right, nearer, farther order.
      if (i >= MAP_BTN_CAM_FORWARD && i <= MAP_BTN_CAM_FARTHER) {
        EditCameraButton(i - MAP_BTN_CAM_FORWARD);
        // So a held keypad key moves the camera every frame.
        b.held = 0;
      } else {
        // Any other button selects a mode when a kModes row names it, and otherwise does nothing.
        for (const ModeDesc& m : kModes)
          if (m.button == i) s.mode = m.mode;
      }
      break;
  }
}

void LabelsWrite(MapEditState& s) {
  EditBtn* b = s.buttons;
  EditBtnLabelSet(b[MAP_BTN_BLO_NAME], s.bloPath);
  EditBtnLabelSet(b[MAP_BTN_UNI_NAME], s.uniPath);
  static const char* const kCursor[3] = {"カーソル:中央", "カーソル:交点", "カーソル:フリー"};
  // An out-of-range cursor type shows the first label.
  EditBtnLabelSet(b[MAP_BTN_CURSOR],
                  kCursor[s.cursorType >= 0 && s.cursorType < 3 ? s.cursorType : 0]);
  EditBtnLabelSet(b[MAP_BTN_MINIMAP], "ミニマップ更新");
  EditBtnLabelFormat(b[MAP_BTN_PLACE_TYPE], s.placementType == 0 ? "%d:四角" : "%d:フリー",
                     s.placementType);
  // An out-of-range block number is labelled as block 0.
  const int n = s.blockNumber >= 0 && s.blockNumber < BLOCK_STATUS_COUNT ? s.blockNumber : 0;
  static const char* const kTurn[4] = {"↑", "→", "↓", "←"};
  for (int i : {MAP_BTN_BLOCK_NUMBER, MAP_BTN_STNUM_NUMBER})
    EditBtnLabelFormat(b[i], "%d:%s %s", n, BlockStatus[n].name, BlockStatus[n].remark);
  for (int i : {MAP_BTN_BLOCK_TURN, MAP_BTN_STNUM_TURN})
    EditBtnLabelSet(b[i], kTurn[s.blockTurn & 3]);
  MapEditPlaceLabels(s);
}

// The chosen block's top (turned) and side pictures.
void ChosenBlockDraw(const MapEditState& s) {
  if (s.blockNumber < 0 || s.blockNumber >= BLOCK_STATUS_COUNT) return;
  const BlockStatusRecord& row = BlockStatus[s.blockNumber];
  DrawSetBlend(BLEND_NONE, 255);
  const int top = BlockImageGet(row.topImage), side = BlockImageGet(row.sideImage);
  // Turns 0..3 rotate the top picture by quarter turns, so turn 2 rotates it by pi.
  if (top != -1) ImageDrawRotated(600, 200, 1.0, s.blockTurn * 0.5 * 3.141592, top, 0, 0);
  if (side != -1) ImageDrawRotated(700, 200, 1.0, 0.0, side, 0, 0);
}

void Overlays(MapEditState& s) {
  DrawSetBlend(BLEND_NONE, 255);
  DrawSetTint(255, 255, 255);
  MapEditPlaceDraw(s);
  // d falls from 40 to 1 every 40 frames, so green and blue rise from 15 to 249 and the wire box
  // pulses from red toward white.
  const int d = 40 - FramePhase(BattleState.frame, 40);
  EditBoxDraw(0, 0, 0, BlockMap.maxX, BlockMap.maxY, BlockMap.maxZ,
              ColorToScreen(255, 255 - 6 * d, 255 - 6 * d));
  TextDrawFormat(20, 300, kWhite, "X:%d  Y:%d  Z:%d", PointedThing.cellX, PointedThing.cellY,
                 PointedThing.cellZ);
  // Box sizes count cells inclusively: start 2 and end 5 give 4.
  if (s.dragState > MAP_DRAG_NONE) {
    TextDrawFormat(20, 340, kWhite, "XBox:%.0f YBox:%.0f  ZBox:%.0f",
                   static_cast<double>(std::abs(s.dragStart[0] - s.dragEnd[0]) + 1),
                   static_cast<double>(std::abs(s.dragStart[1] - s.dragEnd[1]) + 1),
                   static_cast<double>(std::abs(s.dragStart[2] - s.dragEnd[2]) + 1));
  }
  for (const EditBtn& b : s.buttons) EditBtnDisp(b, s.mode);
  if (const ModeDesc* m = ModeFind(s.mode))
    EditBtnFrame(s.buttons[m->button], ColorToScreen(0, 255, 0));
  if (s.mode == MAP_EDIT_BLOCK || s.mode == MAP_EDIT_STNUM) ChosenBlockDraw(s);
  const ModeDesc* m = ModeFind(s.mode);
  StringSet(s.helpLine, m ? m->help : "");
  StringShowAll(s.helpLine);
  HintDispScroll(s.helpLine, s.helpScroll);
  // Gives the index of the button whose tooltip is due, or a negative value for none.
  const int tip = MapEditTooltipStep(s);
  if (tip >= 0) {
    StringSet(s.tooltip, s.buttons[tip].help);
    StringShowAll(s.tooltip);
    HintBalloonDisp(s.tooltip, s.buttons[tip].x, s.buttons[tip].y);
  }
}

}  // namespace

bool MapEditNameAllowed(const char* name) {
  // Refuses an empty name, "..", path separators, ':', and blank or control bytes outside two-byte
  // characters.
  if (!name || !name[0]) return false;
  if (std::strstr(name, "..")) return false;
  // Byte by byte over Shift-JIS: a trail byte may equal '\\', so skip pairs.
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(name); *p; p++) {
    // These are the Shift-JIS lead-byte ranges; the byte after a lead byte is skipped without
    // checks.
    const bool lead = (*p >= 0x81 && *p <= 0x9F) || (*p >= 0xE0 && *p <= 0xFC);
    if (lead) {
      if (!p[1]) return false;
      p++;
      continue;
    }
    if (*p == '\\' || *p == '/' || *p == ':' || *p <= ' ') return false;
  }
  return true;
}

void MapEditUnitsClear(MapEditState& s) {
  // The units' models go with them; UnitInit alone would only forget them.
  UnitDeleteAll();
  UnitInit();
  MapEditPlayerSlotsClear(s);
}

int MapEditTooltipStep(MapEditState& s) {
  return EditBtnTooltipStep(s.buttons, MAP_EDIT_BUTTONS, s.tooltipTimer, MAP_EDIT_TOOLTIP_SHOW);
}

// Always returns 1. A .blo that fails to load starts a new map instead, and the editor opens in
// size mode.
int MapEditStart(MapEditState& s, const char* name) {
  MapEditStateInit(s, name);
  BattleInitOnce();
  BattleSetUp();
  if (BlockLoad(s.bloPath)) {
    Message(Format("%s@nをロードしました", s.bloPath));
  } else {
    Message(Format("%s@nが見つからないので@n新しいマップを作成します", s.bloPath));
    NewMap();
  }
  MiniMapMake();
  s.mode = MAP_EDIT_SIZE;
  ButtonsSet(s);
  return 1;
}

void MapEditFrame(MapEditState& s) {
  BattleState.mode = MODE_EDITOR;
  EditKeyUpdate();
  // The camera update comes after EditKeyUpdate and before BattleUpdate, as its header requires.
  EditCameraUpdate();
  BattleUpdate();
  for (EditBtn& b : s.buttons) EditBtnUpdate(b, s.mode);
  // All buttons are updated with the old mode before any acts, so a mode change by one button does
  // not change which buttons fired this frame.
  for (int i = 0; i < MAP_EDIT_BUTTONS; i++) {
    if (s.buttons[i].fired) ButtonAct(s, i);
  }
  LabelsWrite(s);
  // Size mode takes no world input. The range check relies on UNIT through PLAYER being
  // consecutive mode numbers.
  if (s.mode == MAP_EDIT_BLOCK || s.mode == MAP_EDIT_STNUM || s.mode == MAP_EDIT_KEEPOUT)
    BlockEditInput(s);
  else if (s.mode >= MAP_EDIT_UNIT && s.mode <= MAP_EDIT_PLAYER) MapEditPlaceInput(s);
  ScreenClear();
  // The highlight is written just before drawing, from the cell the pointer found this frame.
  BlockHighlightWrite(s, PointedThing.cellX, PointedThing.cellY, PointedThing.cellZ);
  BattleDraw();
  Overlays(s);
  BattleCursorDisp();
  ScreenPresent();
  ScreenLogClear();
}

void MapEditEnd(MapEditState& s) {
  BattleTearDown();
  for (EditBtn& b : s.buttons) EditBtnFree(b);
}

int MapEdit() {
  DrawSetBlend(BLEND_NONE, 255);
  DrawSetTint(255, 255, 255);
  TextDraw(200, 240, "ファイル名を入力してください", kWhite);
  TextDraw(200, 260, "（battle\\map\\○○○.blo）", kWhite);
  char name[kNameSize] = "";
  for (;;) {
    // A cancel leaves before anything is loaded. A refused name is cleared and asked for again.
    if (!InputStr(200, 300, 300, 20, kNameSize, name, "", "")) return 0;
    if (MapEditNameAllowed(name)) break;
    Message("ファイル名に使えない文字があります");
    name[0] = '\0';
  }
  // Large (two laid-out texts and 45 buttons): off the stack.
  auto s = std::make_unique<MapEditState>();
  MapEditStart(*s, name);
  // The loop ends on quit or when MessageStep returns non-zero; either way MapEditEnd runs.
  while (MessageStep() == 0) {
    MapEditFrame(*s);
    if (s->quit) break;
  }
  MapEditEnd(*s);
  return 0;
}
