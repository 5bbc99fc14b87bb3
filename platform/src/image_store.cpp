// Image handles: loading, cutting into cells, blank images, screen copies,
// sizes and pixels. Pixels live in memory and, once drawn with a context,
// in a GL texture as well; without a context (headless) images still load
// and keep their sizes.

#include <epoxy/gl.h>

#include <memory>
#include <vector>

#include "platform/graphics.h"
#include "platform/image_decode.h"
#include "platform/src/draw2d_internal.h"
#include "platform/src/image_store.h"
#include "platform/src/kit_internal.h"

namespace {

// One handle. tex null marks a free slot, gen is bumped each time the slot is taken so older
// handles to it stop matching, and x, y, w, h is the handle's rectangle in the texture.
struct ImageSlot {
  std::shared_ptr<ImageTexture> tex;  // null: free
  uint16_t gen = 0;
  int x = 0, y = 0, w = 0, h = 0;
};

constexpr int kMaxImages = 65536;
// Handle layout: tag bit 28, 12 generation bits at 16..27, and the slot in the low 16 bits. Slot 5
// with gen 3 gives 0x10030005.
constexpr int kHandleTag = 0x10000000;

std::vector<ImageSlot> gSlots;
// Slot index where the search for a free slot starts, set just past the last slot taken.
int gFreeHint = 0;

int MakeHandle(int slot) { return kHandleTag | ((gSlots[slot].gen & 0xFFF) << 16) | slot; }

// Refuses values whose bits 28..30 are not the tag (so -1 fails), slots past the table, free slots
// and generation mismatches.
ImageSlot* SlotOf(int image) {
  if ((image & 0x70000000) != kHandleTag) return nullptr;
  int slot = image & 0xFFFF;
  if (slot >= static_cast<int>(gSlots.size())) return nullptr;
  ImageSlot& s = gSlots[slot];
  if (!s.tex || (s.gen & 0xFFF) != ((image >> 16) & 0xFFF)) return nullptr;
  return &s;
}

// Scans all slots round-robin from gFreeHint, appends a slot only when none is free, and returns
// -1 once 65536 slots are in use. Each handle adds one to the texture's handle count.
int NewHandle(const std::shared_ptr<ImageTexture>& tex, int x, int y, int w, int h) {
  int n = static_cast<int>(gSlots.size());
  int slot = -1;
  for (int i = 0; i < n; i++) {
    int k = (gFreeHint + i) % n;
    if (!gSlots[k].tex) {
      slot = k;
      break;
    }
  }
  if (slot < 0) {
    if (n >= kMaxImages) return -1;
    gSlots.emplace_back();
    slot = n;
  }
  gFreeHint = slot + 1;
  ImageSlot& s = gSlots[slot];
  s.tex = tex;
  s.gen = static_cast<uint16_t>(s.gen + 1);
  s.x = x, s.y = y, s.w = w, s.h = h;
  tex->handles++;
  return MakeHandle(slot);
}

// Without a context only the names are cleared. uploaded goes false so the next ImageTextureGl
// uploads the pixels again.
void ReleaseGl(ImageTexture* t) {
  if (!t->tex && !t->fbo) return;
  if (Kit().hasGl) {
    // Batched draws may still sample this texture or draw into it.
    Graphics2DFlushInternal();
    if (t->fbo) glDeleteFramebuffers(1, &t->fbo);
    if (t->tex) glDeleteTextures(1, &t->tex);
  }
  t->tex = t->fbo = 0;
  t->uploaded = false;
}

// Brings the memory copy up to date with what the GPU drew.
void ReadBack(ImageTexture* t) {
  // Only a texture the GPU changed since the last read is copied. Pending batched draws are
  // flushed first so their result is in what is read.
  if (!t->gpuNewer || !t->tex || !Kit().hasGl) return;
  Graphics2DFlushInternal();
  glBindTexture(GL_TEXTURE_2D, t->tex);
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glGetTexImage(GL_TEXTURE_2D, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, t->pixels.data());
  t->gpuNewer = false;
}

// Gives the texture's room in the shared atlas back; it draws from its own
// texture from now on.
void LeaveAtlas(ImageTexture* t) {
  // Places pinned under an older atlas generation are already gone, so only current ones are
  // unpinned.
  if (t->atlasJoined && t->atlasGen == AtlasPinGeneration()) {
    // Batched draws may still sample the room that is given back.
    Graphics2DFlushInternal();
    for (const ImageTexture::AtlasPlace& p : t->atlasPlaces) {
      if (p.page >= 0) AtlasUnpin(p.page, p.y);
    }
  }
  t->atlasJoined = false;
  t->atlasGen = 0;
  t->atlasPlaces.clear();
}

// The atlas place holding the texture rectangle of a view, made on its first draw.
const ImageTexture::AtlasPlace& AtlasPlaceOf(const ImageView& v) {
  ImageTexture* t = v.tex;
  if (t->atlasGen != AtlasPinGeneration()) {
    t->atlasPlaces.clear();  // the pages they were on are gone
    t->atlasGen = AtlasPinGeneration();
  }
  // An existing place serves any view lying fully inside it.
  for (const ImageTexture::AtlasPlace& p : t->atlasPlaces) {
    if (v.x >= p.srcX && v.y >= p.srcY && v.x + v.w <= p.srcX + p.w && v.y + v.h <= p.srcY + p.h)
      return p;
  }
  // A texture that fits goes in whole, so all its cells share one place.
  const bool whole = t->w <= kAtlasWidth && t->h <= kAtlasWidth;
  ImageTexture::AtlasPlace p{
      whole ? 0 : v.x, whole ? 0 : v.y, whole ? t->w : v.w, whole ? t->h : v.h, -1, 0, 0};
  // A rectangle too big for a page, or one AtlasPin finds no room for, is recorded with page -1,
  // so it draws from the image's own texture without retrying. Pixels upload from the source
  // rectangle, with the texture's width as row stride.
  if (p.w <= kAtlasWidth && p.h <= kAtlasWidth && AtlasPin(p.w, p.h, &p.page, &p.x, &p.y)) {
    AtlasUploadPixels(p.page, p.x, p.y, p.w, p.h,
                      &t->pixels[static_cast<size_t>(p.srcY) * t->w + p.srcX], t->w);
  } else {
    p.page = -1;
  }
  t->atlasPlaces.push_back(p);
  // The returned reference lasts only until atlasPlaces next grows.
  return t->atlasPlaces.back();
}

void FreeSlot(ImageSlot& s) {
  // GL objects and atlas room are given up when the last handle on the texture is freed.
  if (--s.tex->handles == 0) {
    LeaveAtlas(s.tex.get());
    ReleaseGl(s.tex.get());
  }
  s.tex.reset();
}

std::shared_ptr<ImageTexture> TextureFrom(DecodedImage&& img) {
  auto t = std::make_shared<ImageTexture>();
  t->w = img.w;
  t->h = img.h;
  t->pixels = std::move(img.argb);
  return t;
}

}  // namespace

bool ImageLookup(int image, ImageView* view) {
  ImageSlot* s = SlotOf(image);
  if (!s) return false;
  *view = ImageView{s->tex.get(), s->x, s->y, s->w, s->h};
  return true;
}

// Uploads pixels once per context, with tight rows and no mipmaps (MAX_LEVEL 0). The texture is
// left bound, which the copy in ScreenCopyToImage relies on. Returns 0 without a context.
unsigned ImageTextureGl(ImageTexture* t) {
  if (!Kit().hasGl) return 0;
  if (!t->tex) glGenTextures(1, &t->tex);
  glBindTexture(GL_TEXTURE_2D, t->tex);
  if (!t->uploaded) {
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t->w, t->h, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV,
                 t->pixels.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    t->uploaded = true;
  }
  return t->tex;
}

ImageSource ImageViewSource(const ImageView& v) {
  // Without a context the source has tex 0.
  if (!Kit().hasGl) return ImageSource{};
  if (v.tex->atlasJoined) {
    const ImageTexture::AtlasPlace& p = AtlasPlaceOf(v);
    // x and y give the atlas position of texture pixel (0, 0): a place with srcX 32 at atlas x 100
    // gives 68, so texture pixel 40 samples atlas x 108.
    if (p.page >= 0)
      return ImageSource{AtlasTexture(p.page), kAtlasWidth, kAtlasHeight, p.x - p.srcX,
                         p.y - p.srcY};
  }
  return ImageSource{ImageTextureGl(v.tex), v.tex->w, v.tex->h, 0, 0};
}

unsigned ImageTextureFbo(ImageTexture* t) {
  if (!Kit().hasGl || !t->renderTarget) return 0;
  // Only render targets get a framebuffer. It wraps the image's GL texture, and the back buffer is
  // bound again afterwards.
  if (!t->fbo) {
    unsigned tex = ImageTextureGl(t);
    glGenFramebuffers(1, &t->fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, t->fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, tex, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, KitBackBufferFbo());
  }
  return t->fbo;
}

void ImageStoreReleaseGl() {
  for (ImageSlot& s : gSlots) {
    if (s.tex) {
      // GPU-drawn content is read back first, so it survives into the next context's upload.
      ReadBack(s.tex.get());
      ReleaseGl(s.tex.get());
    }
  }
}

// The second argument is not used.
int ImageLoad(const char* path, int) {
  DecodedImage img;
  if (!ImageDecodeFile(path, &img)) return -1;
  int w = img.w, h = img.h;
  return NewHandle(TextureFrom(std::move(img)), 0, 0, w, h);
}

int ImageLoadDiv(const char* path, int count, int countX, int countY, int cellW, int cellH,
                 int* handles, int) {
  if (!handles || count <= 0 || countX <= 0 || countY <= 0 || cellW <= 0 || cellH <= 0) return -1;
  if (static_cast<int64_t>(countX) * countY < count) return -1;
  DecodedImage img;
  if (!ImageDecodeFile(path, &img)) return -1;
  if (static_cast<int64_t>(countX) * cellW > img.w || static_cast<int64_t>(countY) * cellH > img.h)
    return -1;
  auto tex = TextureFrom(std::move(img));
  for (int i = 0; i < count; i++) {
    // Cells run row by row: with countX 4 and 16-by-16 cells, cell 5 sits at (16, 16). All cells
    // share one texture.
    handles[i] = NewHandle(tex, (i % countX) * cellW, (i / countX) * cellH, cellW, cellH);
    if (handles[i] == -1) {
      // On failure every handle made so far is deleted, and the whole array is set to -1.
      for (int k = 0; k < i; k++) ImageDelete(handles[k]);
      for (int k = 0; k < count; k++) handles[k] = -1;
      return -1;
    }
  }
  return 0;
}

int ImageMake(int w, int h, int renderTarget) {
  if (w <= 0 || h <= 0 || w > kImageMaxSide || h > kImageMaxSide) return -1;
  auto t = std::make_shared<ImageTexture>();
  t->w = w;
  t->h = h;
  // A fresh image is all zero words, that is, transparent black.
  t->pixels.assign(static_cast<size_t>(w) * h, 0);
  t->renderTarget = renderTarget != 0;
  return NewHandle(t, 0, 0, w, h);
}

int ImageFromPixels(int w, int h, const uint32_t* argb) {
  if (!argb || w <= 0 || h <= 0 || w > kImageMaxSide || h > kImageMaxSide) return -1;
  auto t = std::make_shared<ImageTexture>();
  t->w = w;
  t->h = h;
  t->pixels.assign(argb, argb + static_cast<size_t>(w) * h);
  return NewHandle(t, 0, 0, w, h);
}

int ImageFromMemory(const void* data, size_t size) {
  DecodedImage img;
  if (!ImageDecodeMemory(data, size, &img)) return -1;
  int w = img.w, h = img.h;
  return NewHandle(TextureFrom(std::move(img)), 0, 0, w, h);
}

int ScreenCopyToImage(int x1, int y1, int x2, int y2, int image) {
  ImageSlot* s = SlotOf(image);
  if (!s || x2 <= x1 || y2 <= y1) return -1;
  ImageTexture* t = s->tex.get();
  // The image leaves the atlas because its pixels change on the GPU, and it draws opaque from now
  // on, even headless where nothing is copied.
  LeaveAtlas(t);
  t->ignoreAlpha = true;
  if (!Kit().hasGl) return 0;
  // The part of the rectangle that lies on the screen and fits the image.
  int x2c = x1 + (x2 - x1 < s->w ? x2 - x1 : s->w), y2c = y1 + (y2 - y1 < s->h ? y2 - y1 : s->h);
  int sx0 = x1 > 0 ? x1 : 0, sy0 = y1 > 0 ? y1 : 0;
  int sx1 = x2c < Kit().width ? x2c : Kit().width, sy1 = y2c < Kit().height ? y2c : Kit().height;
  if (sx1 <= sx0 || sy1 <= sy0) return 0;
  Graphics2DFlushInternal();
  ImageTextureGl(t);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, KitBackBufferFbo());
  // Both the back buffer and images keep their top row in row 0.
  glCopyTexSubImage2D(GL_TEXTURE_2D, 0, s->x + sx0 - x1, s->y + sy0 - y1, sx0, sy0, sx1 - sx0,
                      sy1 - sy0);
  glBindFramebuffer(GL_FRAMEBUFFER, KitBackBufferFbo());
  // Marks the memory copy stale, so ReadBack fetches it before pixels are read or the context is
  // dropped.
  t->gpuNewer = true;
  return 0;
}

int ImageJoinAtlas(const int* images, int count) {
  int joined = 0;
  for (int i = 0; images && i < count; i++) {
    ImageSlot* s = SlotOf(images[i]);
    if (!s) continue;
    ImageTexture* t = s->tex.get();
    // What the GPU draws into, and cells that would crowd out the glyphs, stay apart.
    if (t->renderTarget || t->ignoreAlpha || s->w > kAtlasWidth || s->h > kAtlasWidth) continue;
    // Joining only marks the texture; its atlas places are made on first draw.
    t->atlasJoined = true;
    joined++;
  }
  return joined;
}

int ImageGetSize(int image, int* w, int* h) {
  ImageSlot* s = SlotOf(image);
  if (!s) return -1;
  if (w) *w = s->w;
  if (h) *h = s->h;
  return 0;
}

int ImageDelete(int image) {
  ImageSlot* s = SlotOf(image);
  if (!s) return -1;
  FreeSlot(*s);
  return 0;
}

int ImageDeleteAll() {
  // Slots keep their generations, so the next handle from each slot differs from the one freed
  // here.
  for (ImageSlot& s : gSlots) {
    if (s.tex) FreeSlot(s);
  }
  return 0;
}

bool ImageReadPixels(int image, int* w, int* h, uint32_t* argb, int capacity) {
  ImageSlot* s = SlotOf(image);
  if (!s) return false;
  if (w) *w = s->w;
  if (h) *h = s->h;
  // With argb null only the size is reported.
  if (!argb) return true;
  // capacity counts pixels and must hold at least w times h.
  if (capacity < 0 || static_cast<int64_t>(capacity) < static_cast<int64_t>(s->w) * s->h)
    return false;
  ReadBack(s->tex.get());
  const ImageTexture& t = *s->tex;
  for (int y = 0; y < s->h; y++) {
    // Copies the handle's rectangle row by row out of the shared texture, after any GPU changes
    // were read back.
    const uint32_t* row = &t.pixels[static_cast<size_t>(s->y + y) * t.w + s->x];
    std::copy(row, row + s->w, argb + static_cast<size_t>(y) * s->w);
  }
  return true;
}
