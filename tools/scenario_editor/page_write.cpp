#include "tools/scenario_editor/page_write.h"

#include <cmath>
#include <cstdarg>
#include <cstring>
#include <string>

#include "battle/core/battle_text_file.h"
#include "platform/sjis.h"
#include "story/page_battle_view.h"
#include "story/page_reader.h"

namespace {

// One keyword line with its CR LF. A line the reader would cut is never
// made: every caller keeps its texts within SCENARIO_LINE_SIZE - 1 bytes.
void Line(std::FILE* file, const char* format, ...) __attribute__((format(printf, 2, 3)));
void Line(std::FILE* file, const char* format, ...) {
  char line[SCENARIO_LINE_SIZE + 64];
  va_list args;
  va_start(args, format);
  std::vsnprintf(line, sizeof line, format, args);
  va_end(args);
  std::fputs(line, file);
  std::fputs("\r\n", file);
}

double F(float value) { return BattleFiniteOr0(value); }

// A whole-pixel face position, as "%.0f" writes it and the reader reads it
// back, so that the next page compares with what the file holds.
float Whole(float value) { return std::isfinite(value) ? std::nearbyint(value) : 0.0f; }

bool InRange(int v, int low, int high) { return v >= low && v <= high; }

template <size_t N>
void Token(char (&text)[N], size_t maxBytes) {
  ScriptTextToken(text, N, maxBytes);
}

void WriteTexts(std::FILE* file, ScenarioPage& p, const ScenarioPage& q, PageWriteReport& report) {
  Token(p.name, SCENARIO_LINE_SIZE - 1 - std::strlen("name "));
  Token(p.mainText, SCRIPT_MAIN_TEXT_MAX);
  if (std::strcmp(p.name, q.name) != 0) {
    if (p.name[0] != '\0') Line(file, "name %s", p.name);
    else Line(file, "namedelete ");
  }
  if (std::strcmp(p.mainText, q.mainText) != 0) {
    report.mainChanged = true;
    if (p.mainText[0] != '\0') Line(file, "main %s", p.mainText);
    else Line(file, "maindelete ");
  }
  if (p.windowType != q.windowType) Line(file, "windowtype %d", p.windowType);
  if (p.namePlate != q.namePlate) Line(file, "windowname %d", p.namePlate ? 1 : 0);
}

void WriteBackAndSounds(std::FILE* file, ScenarioPage& p, const ScenarioPage& q) {
  if (std::strcmp(p.backPath, q.backPath) != 0) {
    if (p.backPath[0] != '\0') Line(file, "backload %s", p.backPath);
    else Line(file, "backdelete ");
  }
  if (p.backType != q.backType) Line(file, "backtype %d", p.backType);

  if (p.bgmCommand == BGM_COMMAND_PLAY && p.bgmPath[0] != '\0') {
    Line(file, "bgmplay %s", p.bgmPath);
  } else if (p.bgmCommand == BGM_COMMAND_STOP) {
    Line(file, "bgmstop ");
  }
  p.bgmPath[0] = '\0';
  p.bgmCommand = BGM_COMMAND_NONE;

  if (std::strcmp(p.loopPath, q.loopPath) != 0) {
    if (p.loopPath[0] != '\0') Line(file, "loopplay %s", p.loopPath);
    else Line(file, "loopstop ");
  }
  if (p.sePath[0] != '\0') Line(file, "soundplay %s", p.sePath);
  p.sePath[0] = '\0';
  if (p.voicePath[0] != '\0') Line(file, "voiceplay %s", p.voicePath);
  p.voicePath[0] = '\0';
  if (p.effect != EFFECT_NONE) Line(file, "effect %d", p.effect);
  p.effect = EFFECT_NONE;
}

// A slot counts as holding its face by its path: a face whose picture is
// missing keeps its moves, turns and effects in the script.
void WriteFaces(std::FILE* file, ScenarioPage& p, const ScenarioPage& q) {
  for (int n = 0; n < PAGE_FACE_COUNT; n++) {
    PageFace& f = p.face[n];
    const PageFace& g = q.face[n];
    f.targetX = Whole(f.targetX);
    f.targetY = Whole(f.targetY);
    if (std::strcmp(f.path, g.path) != 0) {
      if (f.path[0] != '\0')
        Line(file, "faceload %d %s %.0f %.0f", n, f.path, f.targetX, f.targetY);
      else Line(file, "facedelete %d", n);
    }
    if (f.path[0] == '\0') continue;
    if ((f.targetX != g.targetX || f.targetY != g.targetY) &&
        InRange(f.moveType, 0, FACE_MOVE_TYPE_MAX)) {
      Line(file, "facemove %d %d %.0f %.0f", n, f.moveType, f.targetX, f.targetY);
    }
    if (f.mirrored != g.mirrored) Line(file, "faceturn %d", n);
    if (f.effectKind != g.effectKind) {
      if (f.effectKind == FACE_EFFECT_NONE) {
        Line(file, "faceeffectend %d", n);
      } else if (f.effectKind <= FACE_EFFECT_KIND_MAX) {
        Line(file, "faceeffect %d %d %.0f %.0f %d", n, f.effectKind, F(f.effectOffsetX),
             F(f.effectOffsetY), f.effectMirrored ? 1 : 0);
      }
    }
  }
  if (p.speaker != q.speaker) {
    if (InRange(p.speaker, 0, PAGE_FACE_COUNT - 1)) Line(file, "speekface %d", p.speaker);
    else if (p.speaker == -1) Line(file, "speekdelete ");
  }
}

// An answer without a text would be refused by the reader and shown as an
// empty button by the player: the answers that have one are written,
// numbered again in their order, and the choice is left out when fewer
// than two of them remain.
void WriteChoice(std::FILE* file, ScenarioPage& p, PageWriteReport& report) {
  PageChoice& c = p.choice;
  if (c.lastIndex > 0 && c.lastIndex < PAGE_CHOICE_COUNT) {
    int kept[PAGE_CHOICE_COUNT];
    int count = 0;
    for (int i = 0; i <= c.lastIndex; i++) {
      char head[40];
      std::snprintf(head, sizeof head, "choicedata %d %d ", i, c.target[i]);
      Token(c.text[i], SCENARIO_LINE_SIZE - 1 - std::strlen(head));
      if (c.text[i][0] != '\0') kept[count++] = i;
    }
    report.choiceAnswers = c.lastIndex + 1;
    if (count >= 2) {
      report.choiceWritten = count;
      const int slot = InRange(c.resultSlot, -1, SCENARIO_RESULT_SLOT_MAX) ? c.resultSlot : -1;
      Line(file, "choice %d %d", count - 1, slot);
      for (int j = 0; j < count; j++)
        Line(file, "choicedata %d %d %s", j, c.target[kept[j]], c.text[kept[j]]);
    }
  }
  ChoiceClear(c);
}

void WriteSkipAndMorale(std::FILE* file, ScenarioPage& p) {
  if (p.skipTarget >= 0) Line(file, "pageskip %d", p.skipTarget);
  p.skipTarget = -1;
  if (InRange(p.moraleMember, 0, SCENARIO_ROSTER_MAX))
    Line(file, "morale %d %d", p.moraleMember, p.moraleAmount);
  p.moraleMember = -1;
  p.moraleAmount = 0;
}

bool SameAngles(const PageCameraAction& a, const PageCameraAction& b) {
  return a.yaw == b.yaw && a.pitch == b.pitch && a.roll == b.roll && a.distance == b.distance;
}

void WriteCameraAndAction(std::FILE* file, ScenarioPage& p, const ScenarioPage& q,
                          PageWriteReport& report) {
  PageCameraAction& c = p.camera;
  const PageCameraAction& d = q.camera;
  if (c.cameraType == CAMERA_FIXED) {
    const bool same = d.cameraType == CAMERA_FIXED && c.cellX == d.cellX && c.cellY == d.cellY &&
                      c.cellZ == d.cellZ && SameAngles(c, d);
    if (!same) {
      Line(file, "fixedcamera %d %d %d %f %f %f %f", c.cellX, c.cellY, c.cellZ, F(c.yaw),
           F(c.pitch), F(c.roll), F(c.distance));
    }
  } else if (c.cameraType == CAMERA_FOLLOW) {
    Token(c.followId, PAGE_ID_SIZE - 1);
    const bool same = d.cameraType == CAMERA_FOLLOW && std::strcmp(c.followId, d.followId) == 0 &&
                      SameAngles(c, d);
    // Without an id the line would not read back: the camera is left out,
    // once, on the page that set it.
    if (!same && c.followId[0] == '\0') {
      report.cameraDropped = true;
    } else if (!same) {
      Line(file, "idcamera %s %f %f %f %f", c.followId, F(c.yaw), F(c.pitch), F(c.roll),
           F(c.distance));
    }
  }

  if (c.actionKind > 0) {
    Line(file, "action %d %d", c.actionKind, c.actionParam);
    std::string values = "actval";
    for (int v : c.value) values += " " + std::to_string(v);
    Line(file, "%s", values.c_str());
    for (int i = 0; i < PAGE_ACTION_ID_COUNT; i++) {
      Token(c.id[i], PAGE_ID_SIZE - 1);
      if (c.id[i][0] != '\0') Line(file, "actid %d %s", i, c.id[i]);
    }
  }
  // As the reader does at a page's start: the action is finished and the
  // units' scene actions cleared, so the next page starts from rest.
  CameraActionRun(c, CAMERA_ACTION_FINISH);
  c.actionKind = c.actionParam = c.actionState = 0;
  for (char* id : c.id) id[0] = '\0';
  for (int& v : c.value) v = 0;
  PageBattleUnitsClear();
}

// The previous-page copy never owns the handles of the page it copies.
void CopyToPrevious(const ScenarioPage& p, ScenarioPage& q) {
  std::memcpy(static_cast<void*>(&q), &p, sizeof q);
  q.backImage = q.loopSound = q.seSound = q.voiceSound = -1;
  for (PageFace& f : q.face) f.image = -1;
}

}  // namespace

void ScriptTextToken(char* text, size_t size, size_t maxBytes) {
  if (!text || size == 0) return;
  const size_t limit = maxBytes < size - 1 ? maxBytes : size - 1;
  std::string out;
  for (const char* s = text; *s != '\0';) {
    const unsigned char c = static_cast<unsigned char>(*s);
    if (SjisIsLead(c) && s[1] != '\0') {
      out.append(s, 2);
      s += 2;
    } else if (SjisIsLead(c)) {
      s++;  // a lead byte without its second byte would join the next value
    } else if (c <= ' ' || c == 0x7F) {
      out += "\x81\x40";
      s++;
    } else {
      out += static_cast<char>(c);
      s++;
    }
  }
  const size_t n = SjisCutLength(out, limit);
  std::memcpy(text, out.data(), n);
  text[n] = '\0';
}

void ScriptHeaderWrite(std::FILE* file) {
  Line(file, "K.T.R.V ver 2.0 ");
  Line(file, "scenariostart ");
}

PageWriteReport PageWrite(std::FILE* file) {
  PageWriteReport report;
  ScenarioPage& p = ScenarioCurrentPage;
  const ScenarioPage& q = ScenarioPreviousPage;
  WriteTexts(file, p, q, report);
  WriteBackAndSounds(file, p, q);
  WriteFaces(file, p, q);
  WriteChoice(file, p, report);
  WriteSkipAndMorale(file, p);
  WriteCameraAndAction(file, p, q, report);
  if (p.autoclickFrames > 0) Line(file, "autoclick %d", p.autoclickFrames);
  p.autoclickFrames = p.autoclickCounter = 0;
  Line(file, "next page:%d", ScenarioPlayState.pageIndex + 1);
  CopyToPrevious(p, ScenarioPreviousPage);
  ScenarioPlayState.totalSize += static_cast<int>(std::strlen(p.mainText));
  return report;
}

void ScriptTrailerWrite(std::FILE* file) {
  Line(file, "scenarioend ");
  Line(file, "total page;%d  total size;%dbyte", ScenarioPlayState.pageIndex,
       ScenarioPlayState.totalSize);
}
