// The scenario editor: the script is copied aside and read page by page
// from the copy, each page shown as the player draws it under the editor's
// buttons, and written again through the script writer as the author moves
// on. What is written goes to a temporary file, which takes the script's
// place only when the author saves; closing the window keeps the script as
// it was.

#include <algorithm>
#include <cstdio>
#include <string>

#include "battle/driver/battle_main.h"
#include "platform/file.h"
#include "platform/font.h"
#include "platform/graphics.h"
#include "platform/kit.h"
#include "shell/config.h"
#include "shell/error_log.h"
#include "shell/math_util.h"
#include "shell/ui/cursor_graph.h"
#include "shell/ui/rich_string.h"
#include "shell/ui/system_graph.h"
#include "story/page_draw.h"
#include "story/page_reader.h"
#include "story/scenario_player.h"
#include "tools/kit/edit_io.h"
#include "tools/kit/edit_key.h"
#include "tools/kit/input_entry.h"
#include "tools/scenario_editor.h"
#include "tools/scenario_editor/page_write.h"
#include "tools/scenario_editor/scenario_edit_buttons.h"
#include "tools/scenario_editor/scenario_edit_state.h"

ScenarioEditState ScenarioEditor;

namespace {

const char kScriptFolder[] = "scenario\\script\\";
const char kScriptSuffix[] = ".sce";

void Message(const char* format, const char* value) {
  char text[256];
  std::snprintf(text, sizeof text, format, value);
  EditIo.messageWindow(text);
}

// The script copied to the copy file: false when the copy cannot be made.
bool CopyScript(const char* scriptPath) {
  std::string text;
  const bool found = FileReadAll(scriptPath, &text);
  std::FILE* copy = GameFileOpen(SCENARIO_EDIT_COPY, "wb");
  if (!copy) return false;
  if (!found) text = "\r\n";
  const bool written = std::fwrite(text.data(), 1, text.size(), copy) == text.size();
  if (std::fclose(copy) != 0 || !written) return false;
  if (found) Message("%sをロードしました", scriptPath);
  else EditIo.messageWindow("シナリオファイルが見つからないため@n新しいシナリオデータを作成します");
  return true;
}

// The written pages take the script's place; false (the script kept) when
// any of the writing failed.
bool OutputCommit(ScenarioEditState& e) {
  std::FILE* out = e.output;
  e.output = nullptr;
  bool ok = std::fflush(out) == 0 && std::ferror(out) == 0;
  ok = std::fclose(out) == 0 && ok;
  ok = ok && GameFileRename(e.outputPath, e.scriptPath) == 0;
  if (!ok) {
    GameFileRemove(e.outputPath);
    Message("%sを保存できませんでした", e.scriptPath);
  }
  return ok;
}

void OutputDrop(ScenarioEditState& e) {
  if (!e.output) return;
  std::fclose(e.output);
  e.output = nullptr;
  GameFileRemove(e.outputPath);
}

bool Start(ScenarioEditState& e) {
  e = ScenarioEditState{};
  if (InputStr(100, 100, 300, 20, SCENARIO_EDIT_PATH_SIZE, e.scriptPath, kScriptFolder,
               kScriptSuffix) != 1) {
    return false;
  }
  if (!ScenarioEditNameIsSafe(e.scriptPath, kScriptFolder, kScriptSuffix)) return false;
  std::snprintf(e.outputPath, sizeof e.outputPath, "%s.tmp", e.scriptPath);

  ScenarioReset();
  ScenarioBaseLoad();
  ScenarioPlayState.editorMode = true;
  BattleSetUp();
  if (!CopyScript(e.scriptPath)) {
    EditIo.messageWindow("ScenarioEdit tempファイルオープンエラー");
    ScenarioBaseFree();
    BattleTearDown();
    ScenarioPlayState.editorMode = false;
    return false;
  }
  e.copy = FileOpen(SCENARIO_EDIT_COPY);
  e.output = GameFileOpen(e.outputPath, "wb");
  if (e.copy == 0 || !e.output) {
    EditIo.messageWindow("ScenarioEdit 保存ファイルオープンエラー");
    if (e.copy != 0) FileClose(e.copy);
    OutputDrop(e);
    ScenarioBaseFree();
    BattleTearDown();
    ScenarioPlayState.editorMode = false;
    return false;
  }
  ScenarioReader.script = e.copy;
  e.page = &ScenarioCurrentPage;
  ScriptHeaderWrite(e.output);
  PageLoad(*e.page);
  ScenarioEditButtonsSet(e);
  return true;
}

void End(ScenarioEditState& e) {
  PageFree(*e.page);
  ScenarioBaseFree();
  BattleTearDown();
  ScenarioEditButtonsFree(e);
  FileClose(e.copy);
  ScenarioReader.script = 0;
  e.copy = 0;
  OutputDrop(e);
  ScenarioPlayState.editorMode = false;
  e.page = nullptr;
}

// A page made after the script's end (or inserted) starts as the page
// before it without its texts.
void EmptyTexts(ScenarioPage& p) {
  p.name[0] = '\0';
  p.mainText[0] = '\0';
  PageReload(p);
}

// The page-stepping and saving buttons; false for any other.
bool ScriptAct(ScenarioEditState& e, int n) {
  ScenarioPage& p = *e.page;
  switch (n) {
    case SCENARIO_BTN_SAVE:
      if (EditIo.confirmDialog("シナリオを保存して終了します@nよろしいですか？", 0) == 1) {
        while (!ScenarioReader.ended) {
          PageWrite(e.output);
          PageLoad(p);
        }
        PageWrite(e.output);
        ScriptTrailerWrite(e.output);
        e.saved = OutputCommit(e);
        e.quit = true;
      }
      return true;
    case SCENARIO_BTN_END:
      if (EditIo.confirmDialog("現在地点までのシナリオを保存して終了します@n"
                               "現在地点より先のシナリオがあった場合はすべて削除されます@n"
                               "よろしいですか？",
                               0) == 1) {
        PageWrite(e.output);
        ScriptTrailerWrite(e.output);
        e.saved = OutputCommit(e);
        e.quit = true;
      }
      return true;
    case SCENARIO_BTN_NEXT: {
      // The reader is ended once it has read the closing page: only a
      // step beyond that page makes a new one, and the closing page keeps
      // the texts it was read with.
      const bool beyond = ScenarioReader.ended;
      PageWrite(e.output);
      PageLoad(p);
      if (beyond) EmptyTexts(p);
      return true;
    }
    case SCENARIO_BTN_INSERT:
      PageWrite(e.output);
      EmptyTexts(p);
      ScenarioPlayState.pageIndex++;
      return true;
    case SCENARIO_BTN_DELETE:
      if (!ScenarioReader.ended) {
        PageLoad(p);
        ScenarioPlayState.pageIndex--;
      }
      return true;
    case SCENARIO_BTN_HIDE:
      e.buttonsHidden = WrapNext(e.buttonsHidden ? 1 : 0, 1) != 0;
      return true;
    default: return false;
  }
}

void Act(ScenarioEditState& e) {
  for (int n = 0; n < SCENARIO_EDIT_BUTTON_COUNT; n++) {
    if (!e.button[n].fired) continue;
    if (!ScriptAct(e, n)) ScenarioEditFieldAct(e, n);
    return;
  }
}

RichString gHelp;

void Draw(ScenarioEditState& e) {
  ScreenClear();
  ScenarioPage& p = *e.page;
  PageDraw(p);
  if (!e.buttonsHidden) {
    for (const EditBtn& b : e.button) EditBtnDisp(b, -1);
    const unsigned green = ColorToScreen(0, 255, 0);
    for (int n = 0; n < PAGE_FACE_COUNT; n++) {
      if (p.face[n].path[0] != '\0') EditBtnFrame(e.button[SCENARIO_BTN_FACE + n], green);
    }
    if (p.speaker >= 0 && p.speaker < PAGE_FACE_COUNT)
      EditBtnFrame(e.button[SCENARIO_BTN_SPEAKER + p.speaker], green);
    if (ScenarioReader.ended) {
      const EditBtn& hide = e.button[SCENARIO_BTN_HIDE];
      TextDrawFont(hide.x + 40, hide.y, "FileEnd", ColorToScreen(255, 255, 255),
                   GameConfig.fontMain);
    }
    for (const EditBtn& b : e.button) {
      if (!b.hover || b.help[0] == '\0') continue;
      StringInit(gHelp);
      StringSet(gHelp, b.help);
      HintBalloonDisp(gHelp, b.x + b.width / 2, b.y + b.height / 2);
    }
  }
  DrawSetBlend(BLEND_NONE, 255);
  DrawSetTint(255, 255, 255);
  for (int n = 0; n < PAGE_FACE_COUNT; n++) {
    const PageFace& f = p.face[n];
    if (f.path[0] == '\0' || SystemGraph.number[n] == -1) continue;
    ImageDrawRotatedF(ClampValue(20, f.x, 780), ClampValue(20, f.y, 580), 0.5, 0,
                      SystemGraph.number[n], 1);
  }
  MouseCursorDisp();
  ErrorLogDisp();
  ScreenPresent();
}

}  // namespace

int ScenarioEdit() {
  ScenarioEditState& e = ScenarioEditor;
  if (!Start(e)) return 0;
  while (!e.quit && MessageStep() == 0) {
    EditKeyUpdate();
    ScenarioEditButtonsUpdate(e);
    Act(e);
    ScenarioEditLabelsSet(e);
    Draw(e);
  }
  End(e);
  return 0;
}
