/*
 * Reads a scenario script page by page into ScenarioCurrentPage. PageLoad clears the page's
 * one-shot items, plays the page's leftover closing effect, applies keyword lines up to the "next
 * " line, checks whether this is the closing page, then records the text in the backlog, places
 * the window, starts the camera action and plays the opening effect. Lines change only what they
 * name, so the name, text, faces, background, music and loop sound carry over from page to page.
 * PageSkip counts "next " lines to jump ahead, PageReload rebuilds handles and layouts from the
 * paths a page keeps, and PageFree deletes them.
 */
#include "story/page_reader.h"

#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "platform/file.h"
#include "platform/graphics.h"
#include "platform/kit.h"
#include "platform/sjis.h"
#include "platform/sound.h"
#include "shell/bgm_sound.h"
#include "shell/config.h"
#include "shell/error_log.h"
#include "shell/math_util.h"
#include "shell/ui/back_buffer.h"
#include "story/backlog.h"
#include "story/page_battle_view.h"
#include "story/page_draw.h"

ScenarioPage ScenarioCurrentPage;
ScenarioPage ScenarioPreviousPage;
ScenarioReaderRecord ScenarioReader;
ScenarioPlayStateRecord ScenarioPlayState = {-1, 0, 0, true, false, 0, false, 0, -1, false};

namespace {

// --- small helpers ---------------------------------------------------------------

void CopyCut(char* field, size_t size, const char* text) {
  // Copies at most size - 1 bytes, as SjisCutLength measures them, and always terminates, so size
  // must be at least 1.
  const size_t n = SjisCutLength(text, size - 1);
  std::memcpy(field, text, n);
  field[n] = '\0';
}

template <size_t N>
void CopyCut(char (&field)[N], const char* text) {
  CopyCut(field, N, text);
}

void ImageRelease(int& image) {
  // -1 marks an empty handle, and the handle is left at -1, so a second release deletes nothing.
  if (image != -1) ImageDelete(image);
  image = -1;
}

void SoundRelease(int& sound) {
  if (sound != -1) SoundDelete(sound);
  sound = -1;
}

bool StartsWith(const char* line, const char* prefix) {
  // Every prefix passed ends in a blank, so "next " does not match a longer word such as
  // "nextpage", nor a bare "next".
  return std::strncmp(line, prefix, std::strlen(prefix)) == 0;
}

// The editor writes back every page it reads: a picture or sound that is
// missing there is still reported, but its path stays in the page so that
// saving the script keeps the line that names it.
bool KeepMissingPaths() { return ScenarioPlayState.editorMode; }

// Resting depth of a face that does not speak.
float RestDepth(int slot) { return 2.0f + static_cast<float>(slot) * 0.01f; }

// --- reading lines -----------------------------------------------------------------

// Reads one line of the script into a SCENARIO_LINE_SIZE buffer: at most 399
// bytes, never half a two-byte character; what does not fit stays for the
// next read. The line end (CR LF or LF) is dropped, and so is a line end
// that follows a full buffer at once. SCRIPT_LINE_NONE when nothing was left.
int ReadScriptLine(int handle, char* line) {
  constexpr int kMax = SCENARIO_LINE_SIZE - 1;
  int len = 0;
  int result = SCRIPT_LINE_NONE;
  line[0] = '\0';
  for (;;) {
    // The position before each byte is kept so that a character that does not fit can be handed
    // back to the file.
    const int64_t before = FileTell(handle);
    const int c = FileReadChar(handle);
    if (c < 0) break;
    result = SCRIPT_LINE_WHOLE;
    if (c == '\n') break;
    // A CR is dropped wherever it appears, not only before an LF.
    if (c == '\r') continue;
    const bool lead = SjisIsLead(static_cast<unsigned char>(c));
    // With 398 bytes held, a lead byte needs two more and 400 > 399, so it waits for the next
    // line.
    if (len + (lead ? 2 : 1) > kMax) {
      // Full: the character waits for the next line, unless the line ends here.
      if (before >= 0) FileSeek(handle, before, 0);
      // The file is peeked once more: a line end that follows at once is consumed, anything else
      // is rewound and the line is marked cut if a byte remained.
      const int64_t at = FileTell(handle);
      int e = FileReadChar(handle);
      if (e == '\r') e = FileReadChar(handle);
      if (e != '\n') {
        if (at >= 0) FileSeek(handle, at, 0);
        if (e >= 0) result = SCRIPT_LINE_CUT;
      }
      break;
    }
    line[len++] = static_cast<char>(c);
    if (lead) {
      const int t = FileReadChar(handle);
      if (t < 0 || t == '\n') {
        len--;  // a lead byte cut off by the line's end is dropped
        break;
      }
      line[len++] = static_cast<char>(t);
    }
  }
  line[len] = '\0';
  return result;
}

bool NextLine(char* line) { return ScenarioLineRead(line) != SCRIPT_LINE_NONE; }

// At the end when no byte is left, not only once a read has failed: the
// page the file ends in must be seen as the closing page while it is read.
bool ScriptAtEnd() {
  const int handle = ScenarioReader.script;
  // Per the comment above, FileAtEnd may report only after a failed read, so the position is also
  // compared with the size.
  if (FileAtEnd(handle) != 0) return true;
  const int64_t at = FileTell(handle);
  const int64_t size = FileSize(handle);
  return at >= 0 && size >= 0 && at >= size;
}

// --- reading values ----------------------------------------------------------------

// The values of one keyword line, read in order as the line's format does:
// each skips the blanks before it and fails at the line's end or on a value
// of the wrong form.
class Values {
 public:
  explicit Values(const char* p) : p_(p) {}

  bool Int(int* out) {
    char* end = nullptr;
    const long v = std::strtol(p_, &end, 10);
    if (end == p_) return false;
    *out = v > INT_MAX ? INT_MAX : (v < INT_MIN ? INT_MIN : static_cast<int>(v));
    p_ = end;
    return true;
  }

  // Not a number or infinite fails; the rest is held within +-1e6, more than
  // any screen position, angle or camera distance needs.
  bool Float(float* out) {
    char* end = nullptr;
    const float v = std::strtof(p_, &end);
    if (end == p_ || !std::isfinite(v)) return false;
    *out = v > 1e6f ? 1e6f : (v < -1e6f ? -1e6f : v);
    p_ = end;
    return true;
  }

  // One blank-separated token (the whole line when it is a text holding no
  // blanks), cut to the field on a character boundary.
  bool Text(char* field, size_t size) {
    while (*p_ != '\0' && IsBlank(*p_)) p_++;
    if (*p_ == '\0') return false;
    // A token is held to one script line, the most a line can carry, before being cut to the
    // field.
    char token[SCENARIO_LINE_SIZE];
    size_t n = 0;
    while (*p_ != '\0' && !IsBlank(*p_) && n < sizeof token - 1) token[n++] = *p_++;
    token[n] = '\0';
    CopyCut(field, size, token);
    return true;
  }
  template <size_t N>
  bool Text(char (&field)[N]) {
    return Text(field, N);
  }

 private:
  static bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
  }
  const char* p_;
};

bool InRange(int v, int low, int high) { return v >= low && v <= high; }

// --- the keywords --------------------------------------------------------------------

// Each applies one line to the page: false (nothing changed) when its values
// do not read or lie outside their ranges, or its file does not load. The
// values start after the keyword's blank.
using KeywordApply = bool (*)(ScenarioPage& page, Values& v);

bool ApplyName(ScenarioPage& page, Values& v) {
  char name[PAGE_NAME_SIZE];
  // Read into a local first so that a failed line leaves the old name untouched.
  if (!v.Text(name)) return false;
  std::memcpy(page.name, name, sizeof name);
  StringInit(page.nameLayout);
  StringSet(page.nameLayout, page.name);
  return true;
}

bool ApplyNameDelete(ScenarioPage& page, Values&) {
  page.name[0] = '\0';
  StringInit(page.nameLayout);
  return true;
}

bool ApplyMain(ScenarioPage& page, Values& v) {
  char text[PAGE_MAIN_SIZE];
  if (!v.Text(text)) return false;
  std::memcpy(page.mainText, text, sizeof text);
  StringInit(page.mainLayout);
  StringSet(page.mainLayout, page.mainText);
  // The new text starts hidden in its layout.
  StringHideAll(page.mainLayout);
  return true;
}

bool ApplyMainDelete(ScenarioPage& page, Values&) {
  page.mainText[0] = '\0';
  StringInit(page.mainLayout);
  return true;
}

bool ApplyWindowType(ScenarioPage& page, Values& v) { return v.Int(&page.windowType); }

bool ApplyWindowName(ScenarioPage& page, Values& v) {
  int shown = 0;
  if (!v.Int(&shown)) return false;
  page.namePlate = shown != 0;
  return true;
}

bool ApplyBackLoad(ScenarioPage& page, Values& v) {
  char path[PAGE_BACK_PATH_SIZE];
  if (!v.Text(path)) return false;
  // The old image is released before the load, so a failed load leaves the page with no background
  // image while backPath still names the old file.
  ImageRelease(page.backImage);
  page.backImage = ImageLoad(path);
  // In editor mode the path is kept even though the load failed, and the false result still
  // reports the line.
  if (page.backImage == -1 && !KeepMissingPaths()) return false;
  std::memcpy(page.backPath, path, sizeof path);
  return page.backImage != -1;
}

bool ApplyBackDelete(ScenarioPage& page, Values&) {
  ImageRelease(page.backImage);
  page.backPath[0] = '\0';
  return true;
}

bool ApplyBackType(ScenarioPage& page, Values& v) { return v.Int(&page.backType); }

bool ApplyBgmPlay(ScenarioPage& page, Values& v) {
  char path[PAGE_BGM_PATH_SIZE];
  if (!v.Text(path)) return false;
  StopBgm();
  PlayBgmLoop(path);
  std::memcpy(page.bgmPath, path, sizeof path);
  // The play command is remembered so that PageReload can restart the music.
  page.bgmCommand = BGM_COMMAND_PLAY;
  return true;
}

bool ApplyBgmStop(ScenarioPage& page, Values&) {
  StopBgm();
  page.bgmPath[0] = '\0';
  page.bgmCommand = BGM_COMMAND_STOP;
  return true;
}

// Loads a page sound into its slot (the old one released first) at the
// volume, and starts it looping or once; the path is kept only on success.
bool PageSoundStart(Values& v, char* field, int& sound, int volume, int playType) {
  char path[PAGE_SOUND_PATH_SIZE];
  if (!v.Text(path)) return false;
  SoundRelease(sound);
  sound = SoundLoad(path, 3, -1);
  if (sound == -1 && !KeepMissingPaths()) return false;
  std::memcpy(field, path, sizeof path);
  // Only the editor gets past the first test with no sound; it keeps the path but still reports
  // the line.
  if (sound == -1) return false;
  SoundSetVolume(sound, volume);
  SoundPlay(sound, playType, 1);
  return true;
}

bool ApplyLoopPlay(ScenarioPage& page, Values& v) {
  return PageSoundStart(v, page.loopPath, page.loopSound, GameConfig.seVolume, SOUND_PLAY_LOOP);
}

bool ApplyLoopStop(ScenarioPage& page, Values&) {
  SoundRelease(page.loopSound);
  page.loopPath[0] = '\0';
  return true;
}

bool ApplySoundPlay(ScenarioPage& page, Values& v) {
  return PageSoundStart(v, page.sePath, page.seSound, GameConfig.seVolume, SOUND_PLAY_BACK);
}

bool ApplyVoicePlay(ScenarioPage& page, Values& v) {
  return PageSoundStart(v, page.voicePath, page.voiceSound, GameConfig.voiceVolume,
                        SOUND_PLAY_BACK);
}

bool ApplyEffect(ScenarioPage& page, Values& v) { return v.Int(&page.effect); }

// The slot number that starts every face line: 0..9.
bool FaceSlot(Values& v, int* slot) {
  return v.Int(slot) && InRange(*slot, 0, PAGE_FACE_COUNT - 1);
}

bool ApplyFaceLoad(ScenarioPage& page, Values& v) {
  int slot = 0;
  char path[PAGE_FACE_PATH_SIZE];
  float x = 0, y = 0;
  // All four values must read before anything on the face changes.
  if (!FaceSlot(v, &slot) || !v.Text(path) || !v.Float(&x) || !v.Float(&y)) return false;
  PageFace& f = page.face[slot];
  ImageRelease(f.image);
  f.image = ImageLoad(path);
  if (f.image == -1 && !KeepMissingPaths()) return false;
  std::memcpy(f.path, path, sizeof path);
  int w = 0, h = 0;
  if (f.image != -1) ImageGetSize(f.image, &w, &h);
  // A face kept without an image in editor mode gets half sizes of 0.
  f.halfW = static_cast<float>(w) / 2;
  f.halfH = static_cast<float>(h) / 2;
  // Position and target both take the new point, so the face appears there with no move to run.
  f.x = f.targetX = x;
  f.y = f.targetY = y;
  return f.image != -1;
}

bool ApplyFaceDelete(ScenarioPage& page, Values& v) {
  int slot = 0;
  if (!FaceSlot(v, &slot)) return false;
  ImageRelease(page.face[slot].image);
  // Only the image and path go; position, depth, mirror and effect stay for a later load into the
  // slot.
  page.face[slot].path[0] = '\0';
  return true;
}

bool ApplyFaceMove(ScenarioPage& page, Values& v) {
  int slot = 0, type = 0;
  float x = 0, y = 0;
  if (!FaceSlot(v, &slot) || !v.Int(&type) || !v.Float(&x) || !v.Float(&y)) return false;
  // The move only starts here; FaceMoveUpdate runs it after any pending depth change or turn.
  if (!InRange(type, 0, FACE_MOVE_TYPE_MAX)) return false;
  PageFace& f = page.face[slot];
  f.targetX = x;
  f.targetY = y;
  f.moveType = static_cast<unsigned char>(type);
  f.moving = true;
  return true;
}

bool ApplyFaceTurn(ScenarioPage& page, Values& v) {
  int slot = 0;
  if (!FaceSlot(v, &slot)) return false;
  PageFace& f = page.face[slot];
  f.mirrored = !f.mirrored;
  // The starting sign is chosen so that TurnStep sees s begin at +1 whichever way the face turns.
  f.turnScale = f.mirrored ? 1.0f : -1.0f;
  f.turning = true;
  return true;
}

bool ApplyFaceEffect(ScenarioPage& page, Values& v) {
  int slot = 0, kind = 0, mirrored = 0;
  float ox = 0, oy = 0;
  if (!FaceSlot(v, &slot) || !v.Int(&kind) || !v.Float(&ox) || !v.Float(&oy) || !v.Int(&mirrored))
    return false;
  // Kind 0, no effect, is refused; FACE_EFFECT_NONE is set only by faceeffectend.
  if (!InRange(kind, 1, FACE_EFFECT_KIND_MAX)) return false;
  PageFace& f = page.face[slot];
  f.effectKind = static_cast<unsigned char>(kind);
  f.effectOffsetX = ox;
  f.effectOffsetY = oy;
  f.effectMirrored = mirrored != 0;
  f.effectTimer = 0;
  f.effectMotionX = f.effectMotionY = 0;
  f.effectScale = 1.0f;
  f.effectAngle = 0;
  f.effectAlpha = f.effectBrightness = 255;
  f.effectStarting = true;
  return true;
}

bool ApplyFaceEffectEnd(ScenarioPage& page, Values& v) {
  int slot = 0;
  if (!FaceSlot(v, &slot)) return false;
  PageFace& f = page.face[slot];
  f.effectKind = FACE_EFFECT_NONE;
  f.effectOffsetX = f.effectOffsetY = 0;
  f.effectMotionX = f.effectMotionY = 0;
  f.effectAngle = 0;
  f.effectScale = 1.0f;
  f.effectMirrored = false;
  f.effectAlpha = f.effectBrightness = 255;
  f.effectStarting = false;
  return true;
}

bool ApplySpeekFace(ScenarioPage& page, Values& v) {
  int n = 0;
  if (!FaceSlot(v, &n)) return false;
  const int o = page.speaker;
  page.speaker = n;
  PageFace& fn = page.face[n];
  // Depth 0 is the front: full scale and brightness 255.
  fn.targetDepth = 0;
  fn.depthChanging = true;
  // A face named as speaker twice in a row gets no side-step and keeps its front depth.
  if (o >= 0 && o < PAGE_FACE_COUNT && o != n) {
    PageFace& fo = page.face[o];
    fo.targetDepth = RestDepth(o);
    fo.depthChanging = true;
    // The half-size boxes are tested at the faces' current positions, not their targets: with x
    // 300 and 400 and halfW 80 each, 100 < 160 overlaps, so the new speaker steps 30 px left, the
    // old one 30 px right, and they swap depths at the widest point.
    const bool overlap = std::fabs(fn.x - fo.x) < fn.halfW + fo.halfW &&
                         std::fabs(fn.y - fo.y) < fn.halfH + fo.halfH;
    if (overlap) {
      fn.stepCounter = fo.stepCounter = 10;
      fn.stepOffset = fo.stepOffset = 0;
      const bool newLeft = fn.x < fo.x;
      fn.stepDir = newLeft ? -1 : 1;
      fo.stepDir = newLeft ? 1 : -1;
    }
  }
  return true;
}

bool ApplySpeekDelete(ScenarioPage& page, Values&) {
  page.speaker = -1;
  for (int i = 0; i < PAGE_FACE_COUNT; i++) {
    PageFace& f = page.face[i];
    // Faces already at their resting depth, or heading for it, are not restarted.
    if (f.targetDepth != RestDepth(i)) {
      f.targetDepth = RestDepth(i);
      f.depthChanging = true;
    }
  }
  return true;
}

bool ApplyChoice(ScenarioPage& page, Values& v) {
  int last = 0, slot = 0;
  if (!v.Int(&last) || !v.Int(&slot)) return false;
  // The result slot may be -1, as ChoiceClear leaves it.
  if (!InRange(last, 0, PAGE_CHOICE_COUNT - 1) || !InRange(slot, -1, SCENARIO_RESULT_SLOT_MAX))
    return false;
  page.choice.lastIndex = last;
  page.choice.resultSlot = slot;
  return true;
}

bool ApplyChoiceData(ScenarioPage& page, Values& v) {
  int i = 0, target = 0;
  char text[PAGE_MAIN_SIZE];
  if (!v.Int(&i) || !v.Int(&target) || !v.Text(text)) return false;
  if (!InRange(i, 0, PAGE_CHOICE_COUNT - 1)) return false;
  PageChoice& c = page.choice;
  c.target[i] = target;
  std::memcpy(c.text[i], text, sizeof text);
  RichString& rs = c.layout[i];
  StringInit(rs);
  rs.maxWidth = PAGE_CHOICE_WIDTH;
  StringSet(rs, c.text[i]);
  // The full choice width is set after the text so that StringCenter works across the whole
  // choice.
  rs.width = PAGE_CHOICE_WIDTH;
  StringCenter(rs);
  return true;
}

bool ApplyPageSkip(ScenarioPage& page, Values& v) { return v.Int(&page.skipTarget); }

bool ApplyMorale(ScenarioPage& page, Values& v) {
  int member = 0, amount = 0;
  // The member may be SCENARIO_ROSTER_MAX itself; the amount is taken as read.
  if (!v.Int(&member) || !v.Int(&amount) || !InRange(member, 0, SCENARIO_ROSTER_MAX)) return false;
  page.moraleMember = member;
  page.moraleAmount = amount;
  return true;
}

bool ApplyFixedCamera(ScenarioPage& page, Values& v) {
  int cx = 0, cy = 0, cz = 0;
  float yaw = 0, pitch = 0, roll = 0, distance = 0;
  // All seven values must read before the camera changes.
  if (!v.Int(&cx) || !v.Int(&cy) || !v.Int(&cz) || !v.Float(&yaw) || !v.Float(&pitch) ||
      !v.Float(&roll) || !v.Float(&distance)) {
    return false;
  }
  PageCameraAction& c = page.camera;
  c.cameraType = CAMERA_FIXED;
  c.cellX = cx;
  c.cellY = cy;
  c.cellZ = cz;
  c.yaw = yaw;
  c.pitch = pitch;
  c.roll = roll;
  c.distance = distance;
  return true;
}

bool ApplyIdCamera(ScenarioPage& page, Values& v) {
  char id[PAGE_ID_SIZE];
  float yaw = 0, pitch = 0, roll = 0, distance = 0;
  if (!v.Text(id) || !v.Float(&yaw) || !v.Float(&pitch) || !v.Float(&roll) || !v.Float(&distance))
    return false;
  PageCameraAction& c = page.camera;
  c.cameraType = CAMERA_FOLLOW;
  std::memcpy(c.followId, id, sizeof id);
  c.yaw = yaw;
  c.pitch = pitch;
  c.roll = roll;
  c.distance = distance;
  return true;
}

bool ApplyAction(ScenarioPage& page, Values& v) {
  int kind = 0, param = 0;
  if (!v.Int(&kind) || !v.Int(&param)) return false;
  page.camera.actionKind = kind;
  page.camera.actionParam = param;
  return true;
}

bool ApplyActVal(ScenarioPage& page, Values& v) {
  int values[PAGE_ACTION_VALUE_COUNT];
  // Exactly PAGE_ACTION_VALUE_COUNT integers must read, or none of the values change.
  for (int& value : values) {
    if (!v.Int(&value)) return false;
  }
  std::memcpy(page.camera.value, values, sizeof values);
  return true;
}

bool ApplyActId(ScenarioPage& page, Values& v) {
  int n = 0;
  char id[PAGE_ID_SIZE];
  if (!v.Int(&n) || !v.Text(id) || !InRange(n, 0, PAGE_ACTION_ID_COUNT - 1)) return false;
  std::memcpy(page.camera.id[n], id, sizeof id);
  return true;
}

bool ApplyAutoclick(ScenarioPage& page, Values& v) { return v.Int(&page.autoclickFrames); }

struct Keyword {
  const char* word;  // with its blank
  KeywordApply apply;
};

// Each word carries its trailing blank, so "name " cannot match "namedelete ..." and the table's
// order does not decide a match; keywords without values still need the blank.
const Keyword kKeywords[] = {
    {"name ", ApplyName},
    {"namedelete ", ApplyNameDelete},
    {"main ", ApplyMain},
    {"maindelete ", ApplyMainDelete},
    {"windowtype ", ApplyWindowType},
    {"windowname ", ApplyWindowName},
    {"backload ", ApplyBackLoad},
    {"backdelete ", ApplyBackDelete},
    {"backtype ", ApplyBackType},
    {"bgmplay ", ApplyBgmPlay},
    {"bgmstop ", ApplyBgmStop},
    {"loopplay ", ApplyLoopPlay},
    {"loopstop ", ApplyLoopStop},
    {"soundplay ", ApplySoundPlay},
    {"voiceplay ", ApplyVoicePlay},
    {"effect ", ApplyEffect},
    {"faceload ", ApplyFaceLoad},
    {"facedelete ", ApplyFaceDelete},
    {"facemove ", ApplyFaceMove},
    {"faceturn ", ApplyFaceTurn},
    {"faceeffect ", ApplyFaceEffect},
    {"faceeffectend ", ApplyFaceEffectEnd},
    {"speekface ", ApplySpeekFace},
    {"speekdelete ", ApplySpeekDelete},
    {"choice ", ApplyChoice},
    {"choicedata ", ApplyChoiceData},
    {"pageskip ", ApplyPageSkip},
    {"morale ", ApplyMorale},
    {"fixedcamera ", ApplyFixedCamera},
    {"idcamera ", ApplyIdCamera},
    {"action ", ApplyAction},
    {"actval ", ApplyActVal},
    {"actid ", ApplyActId},
    {"autoclick ", ApplyAutoclick},
};

// One line of a page; a line that begins with no keyword is ignored.
void ApplyLine(ScenarioPage& page, const char* line) {
  for (const Keyword& k : kKeywords) {
    const size_t n = std::strlen(k.word);
    if (std::strncmp(line, k.word, n) != 0) continue;
    Values v(line + n);
    // A bad line is reported with its line number and then skipped; reading goes on with the next
    // line.
    if (!k.apply(page, v)) PageLoadError();
    return;
  }
}

// --- effects when pages change ----------------------------------------------------------

void CaptureCurrentPage() {
  // Draws ScenarioCurrentPage onto a cleared screen and captures it with BufferCapture, which the
  // fades and BufferDisp then use.
  ScreenClear();
  PageDraw(ScenarioCurrentPage);
  BufferCapture();
}

void ClosingEffect(ScenarioPage& page) {
  switch (page.effect) {
    case EFFECT_BLACK_OUT:
      CaptureCurrentPage();
      FadeOut();
      break;
    case EFFECT_WHITE_OUT:
      CaptureCurrentPage();
      FadeOutWhite();
      break;
    case EFFECT_CAPTURE: CaptureCurrentPage(); break;
    default: break;
  }
  // Runs before the new page's lines are read, so page.effect still holds the last page's effect;
  // clearing it makes every effect last one page unless a line sets it again.
  page.effect = EFFECT_NONE;
}

// From the screen the page before captured (effect 6) to the new page.
void CrossFade() {
  ScreenClear();
  PageDraw(ScenarioCurrentPage);
  // The freshly read page is drawn and copied into an image, which is laid with rising alpha over
  // the captured previous screen.
  const int image = ImageMake(800, 600);
  if (image != -1) ScreenCopyToImage(0, 0, 800, 600, image);
  int a = 0;
  // The fade stops early when MessageStep returns nonzero; if ImageMake failed, only the captured
  // screen is shown until alpha reaches 255.
  while (MessageStep() == 0) {
    a = static_cast<int>(Approach(static_cast<float>(a), 255, 8));
    ScreenClear();
    BufferDisp();
    DrawSetBlend(BLEND_ALPHA, a);
    DrawSetTint(255, 255, 255);
    if (image != -1) ImageDraw(0, 0, image, 0);
    ScreenPresent();
    if (a == 255) break;
  }
  DrawSetBlend(BLEND_NONE, 255);
  if (image != -1) ImageDelete(image);
}

void OpeningEffect(const ScenarioPage& page) {
  switch (page.effect) {
    case EFFECT_BLACK_IN:
      CaptureCurrentPage();
      FadeIn();
      break;
    case EFFECT_WHITE_IN:
      CaptureCurrentPage();
      FadeInWhite();
      break;
    case EFFECT_CROSS_FADE: CrossFade(); break;
    case EFFECT_SHAKE_ONCE:
    // The shake counter is set on ScenarioCurrentPage.
    case EFFECT_SHAKE_ON: ScenarioCurrentPage.effectCounter = PAGE_SHAKE_FRAMES; break;
    default: break;
  }
}

// The one-shot items of a page, cleared before its lines are read.
void PageStart(ScenarioPage& page) {
  page.sePath[0] = '\0';
  SoundRelease(page.seSound);
  page.voicePath[0] = '\0';
  SoundRelease(page.voiceSound);
  ChoiceClear(page.choice);
  // The previous page's camera action is finished before its fields are cleared.
  CameraActionRun(page.camera, CAMERA_ACTION_FINISH);
  PageCameraAction& c = page.camera;
  c.actionKind = c.actionParam = c.actionState = 0;
  for (char* id : c.id) id[0] = '\0';
  for (int& value : c.value) value = 0;
  PageBattleUnitsClear();
  // The name, text, faces, background, music and loop sound are not touched here and carry over.
  page.autoclickFrames = page.autoclickCounter = 0;
  page.skipTarget = -1;
  page.moraleMember = -1;
  page.moraleAmount = 0;
}

// No page follows: the file ends here or its next line is "scenarioend ".
// The line looked at is not counted.
bool NoPageFollows() { return ScriptAtEnd() || ScenarioNextIsEnd(); }

// The closing page is the one whose next-page line is followed by
// "scenarioend ", or that the file ends in.
void EndTest() {
  // Called just after the page's "next " line, so the peek looks at the line after it.
  if (NoPageFollows()) ScenarioReader.ended = true;
}

void ReloadSound(const char* path, int& sound, int playType) {
  SoundRelease(sound);
  if (path[0] == '\0') return;
  sound = SoundLoad(path, 3, -1);
  // A missing sound is reported and left at -1; the others still reload.
  if (sound == -1) {
    ErrorReportFormat("PageReload %sが見つからない", path);
    return;
  }
  SoundPlay(sound, playType, 1);
}

}  // namespace

// --- clearing ---------------------------------------------------------------------------

void PageFaceClear(PageFace& face) {
  // Zeroes the face, then sets the fields whose resting value is not zero.
  std::memset(&face, 0, sizeof face);
  face.image = -1;
  face.scale = 1.0f;
  face.alpha = face.brightness = 255;
  face.stepDir = 1;
  face.effectScale = 1.0f;
  face.effectAngle = 1.0f;
  face.effectAlpha = face.effectBrightness = 255;
}

void ChoiceClear(PageChoice& choice) {
  choice.lastIndex = 0;
  for (int i = 0; i < PAGE_CHOICE_COUNT; i++) {
    choice.text[i][0] = '\0';
    StringInit(choice.layout[i]);
    choice.layout[i].maxWidth = PAGE_CHOICE_WIDTH;
    choice.target[i] = 0;
  }
  // -1 is the same result slot ApplyChoice accepts for a choice with no slot.
  choice.resultSlot = -1;
}

void CameraActionClear(PageCameraAction& block) { std::memset(&block, 0, sizeof block); }

// Handles are set to -1 without deleting them; PageFree is the call that deletes them.
void PageClear(ScenarioPage& page) {
  page.name[0] = '\0';
  page.mainText[0] = '\0';
  StringInit(page.nameLayout);
  StringInit(page.mainLayout);
  page.windowType = WINDOW_BAND;
  page.namePlate = true;
  page.speaker = -1;
  page.backPath[0] = '\0';
  page.backType = BACK_NOTHING;
  page.backImage = -1;
  page.bgmPath[0] = '\0';
  page.bgmCommand = BGM_COMMAND_NONE;
  page.loopPath[0] = '\0';
  page.loopSound = -1;
  page.sePath[0] = '\0';
  page.seSound = -1;
  page.voicePath[0] = '\0';
  page.voiceSound = -1;
  page.effect = EFFECT_NONE;
  page.effectCounter = 0;
  for (PageFace& f : page.face) PageFaceClear(f);
  ChoiceClear(page.choice);
  page.skipTarget = -1;
  page.moraleMember = -1;
  page.moraleAmount = 0;
  CameraActionClear(page.camera);
  page.autoclickFrames = 0;
  page.autoclickCounter = 0;
}

void ScenarioReset() {
  // Script 0 is the value PageLoad and PageSkip test for a script that is not open.
  ScenarioReader.script = 0;
  ScenarioReader.ended = false;
  for (int& h : ScenarioReader.windowImage) h = -1;
  for (int& h : ScenarioReader.faceEffectImage) h = -1;
  ScenarioReader.baseSound = -1;
  PageClear(ScenarioCurrentPage);
  PageClear(ScenarioPreviousPage);
  ScenarioPlayStateRecord& s = ScenarioPlayState;
  s.pageIndex = -1;
  s.totalSize = 0;
  s.lineNumber = 0;
  s.windowShown = true;
  s.autoMode = false;
  s.autoTimer = 0;
  s.skipMode = false;
  s.skipTimer = 0;
  s.editorMode = false;
}

// --- reading pages ------------------------------------------------------------------------

int ScenarioLineRead(char* line) {
  // Every piece read counts, a cut line's remainder too, so lineNumber is the count PageLoadError
  // reports.
  const int result = ReadScriptLine(ScenarioReader.script, line);
  if (result != SCRIPT_LINE_NONE) ScenarioPlayState.lineNumber++;
  return result;
}

bool ScenarioNextIsEnd() {
  // Peeks without counting the line: ReadScriptLine is called directly and the position is
  // restored.
  const int64_t at = FileTell(ScenarioReader.script);
  char line[SCENARIO_LINE_SIZE];
  ReadScriptLine(ScenarioReader.script, line);
  if (at >= 0) FileSeek(ScenarioReader.script, at, 0);
  return StartsWith(line, "scenarioend ");
}

void PageLoadError() {
  ErrorReportFormat("PageLoad データエラー %d行目", ScenarioPlayState.lineNumber);
}

void PageLoad(ScenarioPage& page) {
  if (ScenarioReader.script == 0) {
    ErrorReport("PageLoad ファイルオープンに失敗している");
    return;
  }
  // Once ended, a call only advances pageIndex and leaves the page as it was.
  if (ScriptAtEnd()) ScenarioReader.ended = true;
  if (ScenarioReader.ended) {
    ScenarioPlayState.pageIndex++;
    return;
  }
  PageStart(page);
  ClosingEffect(page);

  char line[SCENARIO_LINE_SIZE];
  // A page ends at its "next " line or at the end of the file.
  while (NextLine(line)) {
    if (StartsWith(line, "next ")) break;
    ApplyLine(page, line);
  }
  EndTest();

  // The closing page's text is not pushed, since EndTest has already set ended for it.
  if (!ScenarioReader.ended && page.mainText[0] != '\0')
    BacklogPush(page.mainText, page.name, page.voicePath);
  // The window is placed only after the text and window type are final.
  MessageWindowPlace(page);
  CameraActionRun(page.camera, CAMERA_ACTION_START);
  // The opening effect comes last because the fades and the cross-fade draw the fully read page.
  OpeningEffect(page);
  ScenarioPlayState.pageIndex++;
}

int PageSkip(int n) {
  ScenarioReaderRecord& r = ScenarioReader;
  if (r.script == 0) {
    ErrorReport("PageSkip ファイルオープンに失敗している");
    return 0;
  }
  if (ScriptAtEnd()) {
    ErrorReport("PageSkip ファイルの終端に達している");
    r.ended = true;
    return 0;
  }
  if (r.ended) {
    ErrorReport("PageSkip ファイルロードが終了している");
    return 0;
  }
  int& index = ScenarioPlayState.pageIndex;
  // pageIndex is the index of the page last loaded, so only a later page can be asked for.
  if (n <= index) {
    ErrorReport("PageSkip 現在のページより前が指定された");
    return 0;
  }
  // From index 2 asking for 5: the first "next " ends page 3 (index 3), the second ends page 4
  // (index 4 = n - 1) and stops, and PageLoad then reads page 5 and raises the index to 5. Lines
  // of the skipped pages are not applied.
  if (n > index + 1) {
    char line[SCENARIO_LINE_SIZE];
    while (NextLine(line)) {
      if (StartsWith(line, "next ")) {
        if (++index >= n - 1) break;
      } else if (StartsWith(line, "scenarioend ")) {
        ErrorReport("PageSkip 指定されたページ数が見つからない");
        r.ended = true;
        return 0;
      }
    }
    // The search may stop at the closing page's next-page line: the page
    // asked for would lie behind the last one.
    if (NoPageFollows()) {
      ErrorReport("PageSkip 指定されたページ数が見つからない");
      r.ended = true;
      return 0;
    }
  }
  PageLoad(ScenarioCurrentPage);
  return 1;
}

void PageReload(ScenarioPage& page) {
  // The text starts hidden again, as a newly read page's does.
  StringInit(page.mainLayout);
  StringSet(page.mainLayout, page.mainText);
  StringHideAll(page.mainLayout);
  StringInit(page.nameLayout);
  StringSet(page.nameLayout, page.name);

  // The background is reloaded from its path; a missing file is reported and left at -1.
  ImageRelease(page.backImage);
  if (page.backPath[0] != '\0') {
    page.backImage = ImageLoad(page.backPath);
    if (page.backImage == -1) ErrorReportFormat("PageReload %sが見つからない", page.backPath);
  }

  if (page.bgmCommand == BGM_COMMAND_PLAY) {
    StopBgm();
    PlayBgmLoop(page.bgmPath);
  } else if (page.bgmCommand == BGM_COMMAND_STOP) {
    StopBgm();
  }

  // Each sound that has a path starts again from the beginning.
  ReloadSound(page.loopPath, page.loopSound, SOUND_PLAY_LOOP);
  ReloadSound(page.sePath, page.seSound, SOUND_PLAY_BACK);
  ReloadSound(page.voicePath, page.voiceSound, SOUND_PLAY_BACK);

  for (int i = 0; i < PAGE_FACE_COUNT; i++) {
    PageFace& f = page.face[i];
    ImageRelease(f.image);
    if (f.path[0] == '\0') continue;
    f.image = ImageLoad(f.path);
    if (f.image == -1) ErrorReportFormat("PageReload %sが見つからない", f.path);
    // Every loaded face is put at rest, whoever spoke: slot 0 gets depth 2.00, brightness 215 and
    // scale 0.92.
    f.depth = f.targetDepth = RestDepth(i);
    f.brightness = static_cast<unsigned char>(static_cast<int>(255 - f.depth * 20));
    f.scale = 1 - f.depth * 0.04f;
    int w = 0, h = 0;
    if (f.image != -1) ImageGetSize(f.image, &w, &h);
    f.halfW = static_cast<float>(w) / 2;
    f.halfH = static_cast<float>(h) / 2;
  }
  MessageWindowPlace(page);
}

void PageFree(ScenarioPage& page) {
  ImageRelease(page.backImage);
  SoundRelease(page.loopSound);
  SoundRelease(page.seSound);
  SoundRelease(page.voiceSound);
  // The one-shot sound paths are cleared but the loop and face paths stay, so PageReload restarts
  // the loop and reloads the faces but not the sound effect or voice.
  page.sePath[0] = '\0';
  page.voicePath[0] = '\0';
  for (PageFace& f : page.face) ImageRelease(f.image);
}
