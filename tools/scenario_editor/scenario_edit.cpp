// The scenario editor: the script is copied aside and read page by page
// from the copy, each page shown as the player draws it under the editor's
// buttons, and written again through the script writer as the author moves
// on. What is written is kept in memory; a save writes it into a temporary
// file, which then takes the script's place. Closing the window keeps the
// script as it was; a save that fails keeps the pages and the temporary
// file, and the editor stays open so that the author can save again. A
// temporary file kept that way is told of when the editor opens the script
// again and stays as it is until the next save replaces it.

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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
#include "tools/scenario_editor/sub_editor_frame.h"

ScenarioEditState ScenarioEditor;

namespace {

const char kScriptFolder[] = "scenario\\script\\";
const char kScriptSuffix[] = ".sce";

void Message(const char* format, const char* value) {
  char text[512];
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

// The system's own words for the last failure, when it left any.
std::string Reason() {
  const int code = errno;
  return code != 0 ? std::string("（") + std::strerror(code) + "）" : std::string();
}

// The written pages into the temporary file, which then takes the script's
// place. On a failure the author is told which step failed and what is on
// disk: a temporary file that could not be written whole is removed, one
// written whole stays with every page; the pages stay in memory.
bool OutputCommit(ScenarioEditState& e) {
  std::fflush(e.output);
  errno = 0;
  std::FILE* out = GameFileOpen(e.outputPath, "wb");
  bool written = out != nullptr;
  if (out) {
    written = std::fwrite(e.outputBytes, 1, e.outputSize, out) == e.outputSize;
    written = std::fflush(out) == 0 && std::ferror(out) == 0 && written;
    written = std::fclose(out) == 0 && written;
  }
  char text[512];
  if (!written) {
    const std::string reason = Reason();
    // Opened and cut, then not written whole: what is left is no script.
    char left[160] = "";
    if (out) {
      std::snprintf(left, sizeof left,
                    GameFileRemove(e.outputPath) == 0
                        ? "@n書きかけの%sは削除しました"
                        : "@n書きかけの%sが残っています（不完全です）",
                    e.outputPath);
    }
    std::snprintf(text, sizeof text,
                  "%sに書き込めませんでした%s%s@n%sはまだ保存されていません@n"
                  "編集したページは残っています（保存ボタンでもう一度保存できます）",
                  e.outputPath, reason.c_str(), left, e.scriptPath);
  } else {
    errno = 0;
    if (GameFileRename(e.outputPath, e.scriptPath) == 0) return true;
    std::snprintf(text, sizeof text,
                  "%sを置き換えられませんでした%s@n全ページを%sに残しました@n"
                  "（保存ボタンでもう一度保存できます）",
                  e.scriptPath, Reason().c_str(), e.outputPath);
  }
  ErrorReport(text);
  EditIo.messageWindow(text);
  return false;
}

void OutputDrop(ScenarioEditState& e) {
  if (e.output) std::fclose(e.output);
  e.output = nullptr;
  std::free(e.outputBytes);
  e.outputBytes = nullptr;
  e.outputSize = 0;
}

// The script name, asked again while it is one that cannot be used.
bool AskScript(ScenarioEditState& e) {
  for (;;) {
    if (InputStr(100, 100, 300, 20, SCENARIO_EDIT_PATH_SIZE, e.scriptPath, kScriptFolder,
                 kScriptSuffix) != 1) {
      return false;
    }
    if (SubEditorPathIsSafe(e.scriptPath, kScriptFolder, kScriptSuffix)) return true;
  }
}

// Whether a save will be able to write beside the script: tried once at
// the start, so that nothing is edited that could not be kept. A file in
// the temporary file's place (`kept`: the pages of a save that did not
// finish) is opened to add to, which neither cuts nor changes it; else the
// temporary file is made afresh, failing rather than opening one made
// meanwhile, and removed again.
bool OutputCanBeMade(const ScenarioEditState& e, bool* kept) {
  *kept = GameFileExists(e.outputPath);
  std::FILE* probe = GameFileOpen(e.outputPath, *kept ? "ab" : "wbx");
  if (!probe) return false;
  std::fclose(probe);
  if (!*kept) GameFileRemove(e.outputPath);
  return true;
}

bool Start(ScenarioEditState& e) {
  e = ScenarioEditState{};
  e.unplayedPage = -1;
  if (!AskScript(e)) return false;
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
  bool kept = false;
  if (e.copy != 0 && OutputCanBeMade(e, &kept))
    e.output = open_memstream(&e.outputBytes, &e.outputSize);
  if (e.copy == 0 || !e.output) {
    EditIo.messageWindow("ScenarioEdit 保存ファイルオープンエラー");
    if (e.copy != 0) FileClose(e.copy);
    OutputDrop(e);
    ScenarioBaseFree();
    BattleTearDown();
    ScenarioPlayState.editorMode = false;
    return false;
  }
  if (kept) {
    Message(
        "保存が終わらなかったときの全ページが@n%sに残っています@n"
        "次に保存するとこのファイルは置き換えられます@n"
        "（残しておくには別の場所へ移してください）",
        e.outputPath);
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

void Note(std::string& notes, const std::string& line) {
  if (!notes.empty()) notes += "@n";
  notes += line;
}

// A main text is played on a page between the set-up page 0 and the
// closing page; one that is replaced, or reaches the closing page, before
// such a page showed it is never seen in play.
void TextLost(ScenarioEditState& e) {
  if (e.unplayedPage < 0) return;
  char line[160];
  if (e.unplayedPage == 0) {
    std::snprintf(line, sizeof line, "0ページ（準備のページ）の本文はプレイ中に表示されません");
  } else {
    std::snprintf(line, sizeof line, "%dページ（最後のページ）の本文はプレイ中に表示されません",
                  e.unplayedPage);
  }
  Note(e.lostTexts, line);
  e.unplayedPage = -1;
}

// The page shown, through the script writer; `closing`: no page follows it.
void WritePage(ScenarioEditState& e, bool closing) {
  const int index = ScenarioPlayState.pageIndex;
  const PageWriteReport r = PageWrite(e.output);
  if (r.mainChanged) {
    TextLost(e);
    e.unplayedPage = e.page->mainText[0] != '\0' ? index : -1;
  }
  if (index >= 1 && !closing) e.unplayedPage = -1;
  if (closing) TextLost(e);
  if (r.cameraDropped) {
    char line[160];
    std::snprintf(line, sizeof line, "%dページのID追跡カメラは追跡IDがないため保存しません", index);
    Note(e.lostCameras, line);
  }
  if (r.choiceWritten < r.choiceAnswers) {
    char line[200];
    if (r.choiceWritten == 0) {
      std::snprintf(line, sizeof line,
                    "%dページの選択肢は文章のある答えが２つに満たないため保存しません", index);
    } else {
      std::snprintf(line, sizeof line, "%dページの選択肢は文章のない答えを除いて%d択で保存します",
                    index, r.choiceWritten);
    }
    Note(e.notes, line);
  }
}

// The end lines, once: what the pages came to is told before the save.
void Finish(ScenarioEditState& e) {
  ScriptTrailerWrite(e.output);
  e.written = true;
  if (!e.lostTexts.empty()) {
    Note(e.notes, e.lostTexts);
    Note(e.notes, "本文を表示するにはその後ろにページを追加してください");
    e.lostTexts.clear();
  }
  if (!e.lostCameras.empty()) {
    Note(e.notes, e.lostCameras);
    Note(e.notes, "カメラを残すには「アクション編集」でカメラの追跡IDを指定してください");
    e.lostCameras.clear();
  }
}

void Save(ScenarioEditState& e) {
  if (!e.notes.empty()) {
    EditIo.messageWindow(e.notes.c_str());
    e.notes.clear();
  }
  e.saved = OutputCommit(e);
  e.quit = e.saved;
}

// A page made after the script's end (or inserted) starts as the page
// before it without its texts.
void EmptyTexts(ScenarioPage& p) {
  p.name[0] = '\0';
  p.mainText[0] = '\0';
  PageReload(p);
}

const char kSaveAll[] = "シナリオを保存して終了します@nよろしいですか？";

// The page-stepping and saving buttons; false for any other.
bool ScriptAct(ScenarioEditState& e, int n) {
  ScenarioPage& p = *e.page;
  switch (n) {
    case SCENARIO_BTN_SAVE:
      if (EditIo.confirmDialog(kSaveAll, 0) == 1) {
        if (!e.written) {
          while (!ScenarioReader.ended) {
            WritePage(e, false);
            PageLoad(p);
          }
          WritePage(e, true);
          Finish(e);
        }
        Save(e);
      }
      return true;
    case SCENARIO_BTN_END:
      // Once the pages are written, both buttons save them again.
      if (EditIo.confirmDialog(e.written
                                   ? kSaveAll
                                   : "現在地点までのシナリオを保存して終了します@n"
                                     "現在地点より先のシナリオがあった場合はすべて削除されます@n"
                                     "よろしいですか？",
                               0) == 1) {
        if (!e.written) {
          WritePage(e, true);
          Finish(e);
        }
        Save(e);
      }
      return true;
    case SCENARIO_BTN_HIDE:
      e.buttonsHidden = WrapNext(e.buttonsHidden ? 1 : 0, 1) != 0;
      return true;
    default: break;
  }
  // The pages are written up to the end lines: nothing more can go in.
  if (e.written) return true;
  switch (n) {
    case SCENARIO_BTN_NEXT: {
      // The reader is ended once it has read the closing page: only a
      // step beyond that page makes a new one, and the closing page keeps
      // the texts it was read with.
      const bool beyond = ScenarioReader.ended;
      WritePage(e, false);
      PageLoad(p);
      if (beyond) EmptyTexts(p);
      return true;
    }
    case SCENARIO_BTN_INSERT:
      WritePage(e, false);
      EmptyTexts(p);
      ScenarioPlayState.pageIndex++;
      return true;
    case SCENARIO_BTN_DELETE:
      if (!ScenarioReader.ended) {
        PageLoad(p);
        ScenarioPlayState.pageIndex--;
      }
      return true;
    default: return false;
  }
}

void Act(ScenarioEditState& e) {
  for (int n = 0; n < SCENARIO_EDIT_BUTTON_COUNT; n++) {
    if (!e.button[n].fired) continue;
    if (!ScriptAct(e, n)) ScenarioEditFieldAct(e, n);
    // What the writer could not keep as it stood, told as the page is left.
    if (!e.quit && !e.notes.empty()) {
      EditIo.messageWindow(e.notes.c_str());
      e.notes.clear();
    }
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
    const EditBtn& hide = e.button[SCENARIO_BTN_HIDE];
    if (ScenarioReader.ended) {
      TextDrawFont(hide.x + 40, hide.y, "FileEnd", ColorToScreen(255, 255, 255),
                   GameConfig.fontMain);
    }
    if (e.written) {
      TextDrawFont(hide.x + 40, hide.y + 20, "未保存：保存ボタンでもう一度保存",
                   ColorToScreen(255, 100, 100), GameConfig.fontMain);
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
