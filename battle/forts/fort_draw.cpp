// A fort on screen: its model with the green glow of a repair, its number
// in the editor view, and its label (capture rewards, name, durability bar
// that flashes after a hit).

#include <cstring>

#include "battle/core/battle_state.h"
#include "battle/driver/battle_camera.h"
#include "battle/forts/fort.h"
#include "model/model.h"
#include "platform/draw3d.h"
#include "platform/font.h"
#include "platform/graphics.h"
#include "shell/config.h"
#include "shell/ui/system_graph.h"
#include "shell/ui/widgets.h"

namespace {

constexpr int kLabelImage = 37;  // BattleDispImages: the label's plate
constexpr int kFundsLetter = 9;  // SystemGraph letters
constexpr int kMedalLetter = 10;
constexpr int kSoldierPiece = 17;     // SystemGraph number pieces
constexpr int kMedalIconsShown = 40;  // enough to pass the screen's edge

// An index outside BattleDispImages gives -1 instead of reading past the array.
int DispImage(int n) { return n >= 0 && n < BATTLE_DISP_IMAGES ? BattleDispImages[n] : -1; }

unsigned int SideColour(int side) {
  switch (side) {
    case 1: return ColorToScreen(0, 255, 255);
    case 2: return ColorToScreen(255, 0, 160);
    case 3: return ColorToScreen(160, 255, 0);
    default: return ColorToScreen(255, 255, 255);
  }
}

// Rewards are laid out left to right from 20 px left of and 5 px below the label point: funds,
// then soldiers, each moving x by 10, then medal icons 16 px apart. For example, with funds and 3
// medals the medals are centred at sx-2, sx+14 and sx+30.
void DrawRewards(const FortRecord& f, float sx, float sy) {
  float x = sx - 20.0f, y = sy + 5.0f;
  if (f.captureFunds > 0) {
    NumberDisp(NUMBER_KIND_DIGITS, f.captureFunds, x, y, 0.5f, 0.0f, 0.8f, 1.0f, 1, 1);
    NumberDisp(NUMBER_KIND_LETTER, kFundsLetter, x, y, 0.5f, 0.0f, 0.8f, 1.0f, 1, 1);
    x += 10.0f;
  }
  if (f.captureSoldiers > 0) {
    NumberDisp(NUMBER_KIND_DIGITS, f.captureSoldiers, x, y, 0.5f, 0.0f, 0.8f, 1.0f, 1, 1);
    NumberDisp(NUMBER_KIND_SPECIAL, kSoldierPiece, x, y, 0.5f, 0.0f, 0.8f, 1.0f, 1, 1);
    x += 10.0f;
  }
  // A row of medal icons; a count from a damaged map draws no more than fit.
  const int medals = f.captureMedals < kMedalIconsShown ? f.captureMedals : kMedalIconsShown;
  for (int i = 0; i < medals; i++) {
    const int cx = static_cast<int>(x + 8.0f), cy = static_cast<int>(y + 8.0f);
    ImageDrawRotated(cx, cy, 0.5, 0.0, SystemGraph.letter[kMedalLetter], 1);
    x += 16.0f;
  }
}

void FortLabelDrawOne(const FortRecord& f) {
  // Only forts in use whose position is on screen within a 120 margin get a label, and it is
  // placed 200 units above the fort.
  if (f.inUse <= 0 || !WorldPosOnScreen(f.pos.x, f.pos.y, f.pos.z, 120.0f, 120.0f)) return;
  const Vec3 s = WorldToScreen(f.pos.x, f.pos.y + 200.0f, f.pos.z);
  const int sx = static_cast<int>(s.x), sy = static_cast<int>(s.y);
  DrawSetBlend(BLEND_NONE, 255);
  DrawSetTint(255, 255, 255);
  // Rewards are shown only on forts that are not the player's; FortCapture zeroes each reward when
  // it pays it.
  if (f.side != 1) DrawRewards(f, s.x, s.y);
  // The name field may come from a file: drawn only up to its size.
  char name[FORT_NAME_SIZE + 1];
  std::memcpy(name, f.name, FORT_NAME_SIZE);
  name[FORT_NAME_SIZE] = '\0';
  TextDrawFont(sx - 20, sy - 15, name, ColorToScreen(255, 255, 255), GameConfig.fontSmall);
  ImageDraw(sx - 45, sy - 14, DispImage(kLabelImage), 1);
  // A maximum below 1, or one that is not a number, draws no bar, so the division below never uses
  // it.
  if (!(f.hpMax >= 1.0f)) return;
  float share = f.hp / f.hpMax;
  // The share is clamped to 0..1 before scaling. For example, hp 250 of 1000 gives 0.25, a 10 px
  // fill, and the other 30 px black.
  share = share > 0.0f ? (share < 1.0f ? share : 1.0f) : 0.0f;
  const int x = sx - 20, y = sy, fill = static_cast<int>(40.0f * share);
  BoxDraw(x, y, x + fill, y + 4, SideColour(f.side), 1);
  BoxDraw(x + fill, y, x + 40, y + 4, ColorToScreen(0, 0, 0), 1);
  // While hitFlash counts down from the 60 that FortDamage sets, white covers the bar on four
  // frames of every eight.
  if (f.hitFlash > 0 && f.hitFlash % 8 < 4)
    BoxDraw(x, y, x + 40, y + 4, ColorToScreen(255, 255, 255), 1);
}

}  // namespace

void FortDraw() {
  for (FortRecord& f : FortTable) {
    if (f.inUse <= 0 || !WorldPosOnScreen(f.pos.x, f.pos.y, f.pos.z, 500.0f, 500.0f)) continue;
    LightingSet(1);
    // The glow only counts down while the fort is on screen. Green emissive is 0.01 per frame
    // left, so 100 frames give 1.0, fading to 0.01.
    if (f.repairGlow >= 1) {
      ModelSetEmissiveScale(f.model,
                            ColorF{0.0f, static_cast<float>(f.repairGlow) * 0.01f, 0.0f, 1.0f});
      f.repairGlow--;
    } else {
      ModelSetEmissiveScale(f.model, ColorF{0.0f, 0.0f, 0.0f, 1.0f});
    }
    const Matrix m = MatrixMultiply(MatrixMultiply(MatrixScale(1, 1, 1), MatrixRotateY(f.dir)),
                                    MatrixTranslate(f.pos.x, f.pos.y, f.pos.z));
    ModelSetMatrix(f.model, m);
    ModelDraw(f.model);
    // The editor number is drawn only for indices that have a SystemGraph number image.
    if (BattleState.mode == MODE_EDITOR && f.index >= 0 && f.index < SYSTEM_NUMBER_COUNT) {
      const Vec3 s = WorldToScreen(f.pos.x, f.pos.y, f.pos.z);
      ImageDraw(static_cast<int>(s.x), static_cast<int>(s.y), SystemGraph.number[f.index], 1);
    }
  }
}

void FortLabelDraw() {
  const int mode = BattleState.mode;
  // Labels are hidden in cut-in and modal modes, but the flash below still counts down on each
  // call, so a hit during those modes may have finished flashing before labels return.
  if (mode != MODE_CUT_IN && mode != MODE_MODAL) {
    for (const FortRecord& f : FortTable) FortLabelDrawOne(f);
  }
  for (FortRecord& f : FortTable) {
    if (f.hitFlash > 0) f.hitFlash--;
  }
}
