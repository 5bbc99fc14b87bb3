// What the unit list and the fort list share: the slide by battle mode, the
// modes their rows answer in, and their images drawn in passes (every card
// of a list holds the same pieces at places that never overlap another
// card's, so the pieces of one kind can be drawn together, ordered by
// image, and the batch breaks once per image instead of once per card).
#pragma once

#include <cstdint>

// The panel's x this frame: out to hiddenX at once when it is not shown or
// under a modal screen or the editor view; sliding out by 10 a frame under
// the screens that cover the battle (direct control, status, organize,
// fort command, map screen, cut-in); in toward restX by 10 otherwise, with
// *slidingIn set. True when the panel is drawn this frame.
bool ListPanelSlide(uint8_t shown, int32_t* x, int hiddenX, int restX, bool* slidingIn);
// Only free command uses the lists: in every other mode the hovered row is
// let go. True when the rows answer the mouse this frame.
bool ListPanelAnswers(uint8_t shown, int32_t* hovered);

struct PanelSprite {
  int image;
  float x, y;
  float scale;  // 0: unscaled, placed by its top-left corner; else centred on (x, y)
};

template <int N>
struct PanelSpritePass {
  PanelSprite sprite[N];
  int count = 0;
  // Nothing for a missing image (-1) or a full pass.
  void Add(int image, float x, float y, float scale) {
    if (image == -1 || count == N) return;
    sprite[count++] = PanelSprite{image, x, y, scale};
  }
};

// Draws the sprites ordered by image (equal images keep their order).
void PanelSpritesDraw(PanelSprite* sprites, int count);

template <int N>
void PanelSpritesDraw(PanelSpritePass<N>& pass) {
  PanelSpritesDraw(pass.sprite, pass.count);
  pass.count = 0;
}
