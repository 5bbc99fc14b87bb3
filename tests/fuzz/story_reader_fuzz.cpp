// Any bytes as a scenario script, read page by page as the player reads it
// (following its page skips and first answers): nothing may read or write
// out of bounds, and every field that indexes something must keep its
// range, every text field its terminating zero.

#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/file.h"
#include "platform/image_write.h"
#include "platform/kit.h"
#include "platform/script_driver.h"
#include "platform/sjis.h"
#include "platform/sound_write.h"
#include "shell/config.h"
#include "story/backlog.h"
#include "story/page_reader.h"

namespace {

// Aborts instead of returning, so any broken invariant becomes a crash the fuzzer keeps as a
// finding.
void Check(bool ok) {
  if (!ok) abort();
}

// The size N comes from the array type, so the search never looks past the field. For example,
// char[4] holding "abcd" has no zero and fails.
template <size_t N>
bool Terminated(const char (&s)[N]) {
  return std::memchr(s, 0, N) != nullptr;
}

// Both ends are inclusive, so In(-1, -1, 3) is true.
bool In(int v, int low, int high) { return v >= low && v <= high; }

void CheckPage(const ScenarioPage& p) {
  Check(Terminated(p.name) && Terminated(p.mainText) && Terminated(p.backPath) &&
        Terminated(p.bgmPath));
  Check(Terminated(p.loopPath) && Terminated(p.sePath) && Terminated(p.voicePath));
  // Besides the face slots 0 to PAGE_FACE_COUNT - 1, the speaker may be -1.
  Check(In(p.speaker, -1, PAGE_FACE_COUNT - 1));
  for (const PageFace& f : p.face) {
    Check(Terminated(f.path) && f.moveType <= FACE_MOVE_TYPE_MAX &&
          f.effectKind <= FACE_EFFECT_KIND_MAX);
  }
  const PageChoice& c = p.choice;
  // lastIndex must be at least 0 even on a page without a choice, and resultSlot may be -1.
  Check(In(c.lastIndex, 0, PAGE_CHOICE_COUNT - 1) &&
        In(c.resultSlot, -1, SCENARIO_RESULT_SLOT_MAX));
  for (const auto& t : c.text) Check(Terminated(t));
  // The upper bound here is SCENARIO_ROSTER_MAX itself, unlike the face and choice bounds, which
  // stop one below a count.
  Check(In(p.moraleMember, -1, SCENARIO_ROSTER_MAX));
  Check(Terminated(p.camera.followId));
  for (const auto& id : p.camera.id) Check(Terminated(id));
  // The backlog index lives in the shared play state, not in the page, but it is checked with
  // every page.
  Check(In(ScenarioPlayState.backlogNewest, -1, BACKLOG_COUNT - 1));
  for (const RichString* rs : {&p.mainLayout, &p.nameLayout})
    Check(In(rs->lastIndex, -1, RICH_LETTER_MAX - 1));
}

// mkdtemp overwrites the XXXXXX in place, so the array must be writable; Leave later removes the
// folder by the name it now holds.
char gFolder[] = "/tmp/story-reader-fuzz-XXXXXX";

// Runs at exit and shuts the kit down before deleting its folder. The error_code overload keeps a
// failed removal from throwing during exit.
void Leave() {
  KitEnd();
  std::error_code ec;
  std::filesystem::remove_all(gFolder, ec);
}

// The paths are relative, so this must run after the chdir into the temporary folder. It creates
// the files the seed scripts load. The 64 * 96 pixel buffer also covers the smaller 32 * 24
// bitmap.
void WriteAssets() {
  std::filesystem::create_directories("scenario/bmp");
  std::filesystem::create_directories("scenario/wav");
  std::vector<uint32_t> px(64 * 96, 0xFF8090A0);
  Check(BmpWriteFile("scenario/bmp/face.bmp", 64, 96, px.data(), 24));
  Check(BmpWriteFile("scenario/bmp/back.bmp", 32, 24, px.data(), 24));
  std::vector<int16_t> pcm(441, 1000);
  Check(WavWriteFile("scenario/wav/se.wav", pcm.data(), 441, 1, 22050, 16));
}

// The static flag makes setup run once per process. Options must be set before KitStart, and the
// cleanup is registered only once the start has succeeded.
void Enter() {
  static bool entered = false;
  if (entered) return;
  if (!mkdtemp(gFolder) || chdir(gFolder) != 0) abort();
  WriteAssets();
  KitOptions o;
  o.headless = true;
  o.virtualClock = true;
  o.noAudio = true;
  KitSetOptions(o);
  if (KitStart() != 0) abort();
  std::atexit(Leave);
  ConfigDefault();
  BacklogClear();
  entered = true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Enter();
  // The reader opens scripts by path, so each input is first written to a file; an empty input
  // gives an empty file.
  FILE* f = std::fopen("scenario/fuzz.sce", "wb");
  if (!f) abort();
  if (size) std::fwrite(data, 1, size, f);
  std::fclose(f);

  ScenarioReset();
  ScenarioReader.script = FileOpen("scenario\\fuzz.sce");
  // A handle of 0 counts as failure.
  Check(ScenarioReader.script != 0);
  PageLoad(ScenarioCurrentPage);
  // The 64-turn cap keeps a script whose skips loop back on themselves from hanging the run.
  for (int turn = 0; turn < 64 && !ScenarioReader.ended; turn++) {
    CheckPage(ScenarioCurrentPage);
    const ScenarioPage& p = ScenarioCurrentPage;
    const int before = ScenarioPlayState.pageIndex;
    // A lastIndex above 0 means at least two answers, and the turn cycles through them. For
    // example, with lastIndex 1, turn 5 takes target[5 % 2] = target[1].
    if (p.choice.lastIndex > 0) {
      PageSkip(p.choice.target[turn % (p.choice.lastIndex + 1)]);
    } else if (p.skipTarget != -1) {
      PageSkip(p.skipTarget);
    } else {
      PageLoad(ScenarioCurrentPage);
    }
    // The page is reloaded once, on turn 5, so the reload path is exercised too.
    if (turn == 5) PageReload(ScenarioCurrentPage);
    // Whichever branch ran, the page index may not move backwards.
    Check(ScenarioPlayState.pageIndex >= before);
  }
  CheckPage(ScenarioCurrentPage);
  PageFree(ScenarioCurrentPage);
  FileClose(ScenarioReader.script);
  // The handle is cleared so the next input starts from a closed script.
  ScenarioReader.script = 0;
  return 0;
}

// Scripts with every keyword, as the sample game and the script writer have them.
extern "C" void FuzzSeeds(std::vector<std::string>* seeds) {
  const char8_t* const scripts[] = {
      u8"K.T.R.V ver 2.0 \r\nscenariostart \r\nbackload scenario\\bmp\\back.bmp\r\nbacktype -1\r\nwindowtype 0\r\n"
      u8"windowname 1\r\neffect 1\r\nnext page:1\r\nname カイ\r\nmain 一行目@n二行目\r\n"
      u8"faceload 0 scenario\\bmp\\face.bmp 200 330\r\nfacemove 0 0 220 330\r\nspeekface 0\r\n"
      u8"soundplay scenario\\wav\\se.wav\r\nvoiceplay scenario\\wav\\se.wav\r\nnext page:2\r\n"
      u8"faceload 1 scenario\\bmp\\face.bmp 600 330\r\nfaceturn 1\r\nspeekface 1\r\nfaceeffect 1 2 10 -20 1\r\n"
      u8"windowtype 1\r\nmain どちらへ？\r\nchoice 1 0\r\nchoicedata 0 3 右\r\nchoicedata 1 4 左\r\nnext page:3\r\n"
      u8"faceeffectend 1\r\nmain 右。\r\npageskip 5\r\neffect 7\r\nnext page:4\r\nmain 左。\r\neffect 6\r\n"
      u8"next page:5\r\nspeekdelete \r\nfacedelete 0\r\nloopplay scenario\\wav\\se.wav\r\nmorale 2 30\r\n"
      u8"effect 5\r\nautoclick 60\r\nnext page:6\r\nloopstop \r\nnamedelete \r\nmaindelete \r\nbackdelete \r\n"
      u8"bgmstop \r\neffect 2\r\nnext page:7\r\nscenarioend \r\ntotal page;7  total size;0byte\r\n",
      u8"K.T.R.V ver 2.0 \r\nscenariostart \r\nbacktype 1\r\nidcamera p01 0.5 -0.6 0 900\r\nnext page:1\r\n"
      u8"main 前進。\r\naction 1 0\r\nactval 12 0 14 0 0 0 0 0 0 0\r\nactid 0 p0\r\nnext page:2\r\n"
      u8"fixedcamera 20 0 18 -2.4 -0.5 0 1100\r\naction 3 0\r\nactid 1 e01\r\nautoclick 180\r\neffect 3\r\n"
      u8"next page:3\r\neffect 4\r\nnext page:4\r\nscenarioend \r\n",
  };
  // u8 literals: plain ones are Shift-JIS already in the GCC builds, UTF-8 in clang's.
  for (const char8_t* s : scripts) seeds->push_back(Utf8ToSjis(reinterpret_cast<const char*>(s)));
}
