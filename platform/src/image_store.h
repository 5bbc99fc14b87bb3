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
  // Drawn from the shared atlas (ImageJoinAtlas): the whole texture, or the
  // cells of a wide sheet one by one, placed there on first draw and again
  // after the context changed (atlasGen tells).
  bool atlasJoined = false;
  int atlasGen = 0;
  struct AtlasPlace {
    int srcX, srcY, w, h;  // the rectangle of the texture
    int page, x, y;        // where it sits; page -1: no room, drawn from its own texture
  };
  std::vector<AtlasPlace> atlasPlaces;
};

// Where the 2D layer samples an image: a GL name, that texture's size, and
// the place there of the image texture's pixel (0, 0).
struct ImageSource {
  unsigned tex = 0;
  int texW = 0, texH = 0, x = 0, y = 0;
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
// The image's own GL texture, or its place in the shared atlas when joined
// (needs a context).
ImageSource ImageViewSource(const ImageView& v);
// The framebuffer of a render-target texture (made on first use).
unsigned ImageTextureFbo(ImageTexture* t);
// Drops every GL object of the images (their pixels stay for the next context).
void ImageStoreReleaseGl();
