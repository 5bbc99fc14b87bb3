// The image handles' table, as the 2D layer (and a 3D layer) sees it. Not
// for game code.
#pragma once

#include <cstdint>
#include <vector>

// The pixels shared by one loaded file (all cells of ImageLoadDiv share one).
struct ImageTexture {
  int w = 0, h = 0;
  std::vector<uint32_t> pixels;  // ARGB, top row first
  bool renderTarget = false;
  bool ignoreAlpha = false;  // a copy of the screen: drawn opaque whatever its alpha
  bool gpuNewer = false;     // drawn into or copied to on the GPU since the last read
  bool uploaded = false;
  unsigned tex = 0, fbo = 0;  // GL names, 0 until first needed
  int handles = 0;            // handles that show a part of it
};

// A handle's rectangle inside its texture.
struct ImageView {
  ImageTexture* tex = nullptr;
  int x = 0, y = 0, w = 0, h = 0;
};

// False for a bad or deleted handle.
bool ImageLookup(int image, ImageView* view);
// The texture's GL name, made and filled on first use (needs a context).
unsigned ImageTextureGl(ImageTexture* t);
// The framebuffer of a render-target texture (made on first use).
unsigned ImageTextureFbo(ImageTexture* t);
// Drops every GL object of the images (their pixels stay for the next context).
void ImageStoreReleaseGl();
