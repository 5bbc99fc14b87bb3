// Reading a texture's picture files and making its image.

#include "model/model_texture.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#include "model/model_instance.h"
#include "model/model_load.h"
#include "platform/file.h"
#include "platform/graphics.h"
#include "platform/kit.h"
#include "platform/sjis.h"

namespace {

// 8 x 8 white pixels: a run-length coded 32-bit TGA, one run per row, with
// the format's closing footer.
// clang-format off
const uint8_t kSubstitute[84] = {
    0, 0, 10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 8, 0, 8, 0, 32, 0x28,
    0x87, 0xFF, 0xFF, 0xFF, 0xFF, 0x87, 0xFF, 0xFF, 0xFF, 0xFF,
    0x87, 0xFF, 0xFF, 0xFF, 0xFF, 0x87, 0xFF, 0xFF, 0xFF, 0xFF,
    0x87, 0xFF, 0xFF, 0xFF, 0xFF, 0x87, 0xFF, 0xFF, 0xFF, 0xFF,
    0x87, 0xFF, 0xFF, 0xFF, 0xFF, 0x87, 0xFF, 0xFF, 0xFF, 0xFF,
    0, 0, 0, 0, 0, 0, 0, 0,
    'T', 'R', 'U', 'E', 'V', 'I', 'S', 'I', 'O', 'N', '-', 'X', 'F', 'I', 'L', 'E', '.', 0,
};
// clang-format on
static_assert(sizeof kSubstitute == 84, "the substitute is an 84-byte file");

// No picture the decoders accept comes from a larger file.
constexpr int64_t kTextureFileMax = kImageMaxPixels * 4 + (int64_t{1} << 20);

// Formats one log line around a single path; the line is capped at 599 characters, and snprintf
// cuts anything longer.
void Log(const char* format, const std::string& path) {
  char line[600];
  std::snprintf(line, sizeof line, format, path.c_str());
  LogWrite(line);
}

// A colon counts as a break, so a drive prefix such as "C:tex.png" yields the bare name "tex.png".
bool IsPathBreak(char c) { return c == '\\' || c == '/' || c == ':'; }

// Where the last name of a path starts; a two-byte character is never cut.
size_t LastNameStart(const std::string& path) {
  // Stays 0 when the path has no break, so the whole path is the name; "dir\\a.png" gives 4.
  size_t start = 0;
  for (size_t i = 0; i < path.size(); i++) {
    // The byte after a lead byte is skipped, so a trail byte equal to '\\' is never taken for a
    // break. A lead byte in the last position is checked as an ordinary byte.
    if (SjisIsLead(static_cast<unsigned char>(path[i])) && i + 1 < path.size()) {
      i++;
    } else if (IsPathBreak(path[i])) {
      start = i + 1;
    }
  }
  return start;
}

// Reads the whole file into a new malloc'd buffer. It returns -1 when the file does not open, is
// larger than kTextureFileMax, cannot be allocated or reads short, and frees the buffer in each of
// those cases.
int FileReadWhole(const std::string& path, void** image, int* size) {
  int file = FileOpen(path.c_str());
  if (file == 0) return -1;
  int64_t n = FileSize(file);
  void* buffer =
      n >= 0 && n <= kTextureFileMax ? std::malloc(n > 0 ? static_cast<size_t>(n) : 1) : nullptr;
  int64_t got = buffer != nullptr ? FileRead(buffer, n, file) : -1;
  FileClose(file);
  if (got != n) {
    std::free(buffer);
    return -1;
  }
  *image = buffer;
  *size = static_cast<int>(n);
  return 0;
}

// Returns a fresh malloc'd copy of the substitute, so it can be freed like any file image read
// from disk.
void* SubstituteCopy(int* size) {
  void* copy = std::malloc(sizeof kSubstitute);
  if (copy == nullptr) {
    LogWrite("Load Texture Error : エラー回避用テクスチャを格納する領域の確保に失敗しました\n");
    return nullptr;
  }
  std::memcpy(copy, kSubstitute, sizeof kSubstitute);
  *size = static_cast<int>(sizeof kSubstitute);
  return copy;
}

bool AllAlphaZero(const DecodedImage& img) {
  for (uint32_t px : img.argb) {
    if (px >> 24) return false;
  }
  return true;
}

// When zeroAlphaAsOpaque is set, a decoded picture that claims alpha but has alpha 0 at every
// pixel is treated as having no alpha. Each pixel is made opaque, so 0x00112233 becomes
// 0xFF112233.
bool Decode(const void* file, int size, int zeroAlphaAsOpaque, DecodedImage* out) {
  if (!ImageDecodeMemory(file, static_cast<size_t>(size), out)) return false;
  if (zeroAlphaAsOpaque && out->hasAlpha && AllAlphaZero(*out)) {
    for (uint32_t& px : out->argb) px |= 0xFF000000u;
    out->hasAlpha = false;
  }
  return true;
}

// With ARGB pixels, shift 16 is red and shift 0 is blue.
unsigned Channel(uint32_t px, int shift) { return (px >> shift) & 0xFF; }

// Where destination pixel i of n falls among the source's m pixels: the two
// neighbours and the weight of the second (pixel centres onto pixel centres).
struct Tap {
  int first, second;
  float weight;
};
Tap TapOf(int i, int n, int m) {
  // For example, with n=4 and m=2: i=0 gives -0.25, clamped to 0 with weight 0. i=1 gives 0.25, so
  // first 0, second 1, weight 0.25. i=3 gives 1.25, so first is 1 and second is also 1, because
  // there is no pixel 2.
  float f = (i + 0.5f) * m / n - 0.5f;
  if (f < 0) f = 0;
  int first = static_cast<int>(f);
  if (first > m - 1) first = m - 1;
  return Tap{first, first + 1 < m ? first + 1 : m - 1, f - first};
}

// Bilinear resampling.
void Scale(DecodedImage* img, int w, int h) {
  if (img->w == w && img->h == h) return;
  // Writes into a new buffer, because every output pixel reads from the unchanged source.
  std::vector<uint32_t> out(static_cast<size_t>(w) * h);
  const int sw = img->w, sh = img->h;
  for (int y = 0; y < h; y++) {
    const Tap ty = TapOf(y, h, sh);
    const uint32_t* row0 = &img->argb[static_cast<size_t>(ty.first) * sw];
    const uint32_t* row1 = &img->argb[static_cast<size_t>(ty.second) * sw];
    for (int x = 0; x < w; x++) {
      const Tap tx = TapOf(x, w, sw);
      uint32_t px = 0;
      // Blends each of the four 8-bit channels separately. It adds 0.5 to round and clamps to 255
      // before packing the channel back in place.
      for (int shift = 0; shift < 32; shift += 8) {
        float top = Channel(row0[tx.first], shift) * (1 - tx.weight) +
                    Channel(row0[tx.second], shift) * tx.weight;
        float bottom = Channel(row1[tx.first], shift) * (1 - tx.weight) +
                       Channel(row1[tx.second], shift) * tx.weight;
        unsigned v = static_cast<unsigned>(top * (1 - ty.weight) + bottom * ty.weight + 0.5f);
        px |= (v > 255 ? 255u : v) << shift;
      }
      out[static_cast<size_t>(y) * w + x] = px;
    }
  }
  img->argb = std::move(out);
  img->w = w;
  img->h = h;
}

// Returns the smallest power of two that is at least n, capped at kModelTextureSideMax. For
// example, 300 gives 512, 5000 gives 4096, and 1 or less gives 1.
int PowerOfTwo(int n) {
  int p = 1;
  while (p < n && p < kModelTextureSideMax) p <<= 1;
  return p;
}

void FlipVertical(DecodedImage* img) {
  // Swaps only h/2 row pairs, so the middle row of an odd height stays where it is.
  for (int y = 0; y < img->h / 2; y++) {
    uint32_t* a = &img->argb[static_cast<size_t>(y) * img->w];
    uint32_t* b = &img->argb[static_cast<size_t>(img->h - 1 - y) * img->w];
    for (int x = 0; x < img->w; x++) std::swap(a[x], b[x]);
  }
}

// A height map (its red channel) into a normal map of the same size.
void BumpToNormals(DecodedImage* img, float bumpScale) {
  // The scale is never below 1e-6, so len below is never 0.
  float s = bumpScale >= 1e-6f ? bumpScale : 1e-6f;  // NaN too
  const int w = img->w, h = img->h;
  std::vector<uint32_t> out(img->argb.size());
  auto height = [&](int x, int y) {
    return static_cast<float>(Channel(img->argb[static_cast<size_t>(y) * w + x], 16));
  };
  for (int y = 0; y < h; y++) {
    for (int x = 0; x < w; x++) {
      float hc = height(x, y);
      // The differences wrap to column 0 and row 0 at the far edges, as they would for a tiling
      // texture.
      float du = (height(x + 1 < w ? x + 1 : 0, y) - hc) / 255.0f;
      float dv = (height(x, y + 1 < h ? y + 1 : 0) - hc) / 255.0f;
      // A flat area gives the normal (0,0,1). It is coded as 127, 127, 255, that is 0x007F7FFF.
      float nx = -s * du, ny = -s * dv, nz = s * s;
      float len = std::sqrt(nx * nx + ny * ny + nz * nz);
      nx /= len;
      ny /= len;
      nz /= len;
      // Maps -1..1 to 0..255 as (c+1)*127.5, truncated.
      auto code = [](float c) { return static_cast<uint32_t>((c + 1.0f) * 127.5f) & 0xFF; };
      out[static_cast<size_t>(y) * w + x] = code(nx) << 16 | code(ny) << 8 | code(nz);
    }
  }
  img->argb = std::move(out);
  img->hasAlpha = true;  // a 32-bit picture whose alpha is 0 everywhere
}

// Raises both sides to powers of two first, then flips.
void Bring(DecodedImage* img, int flipVertical) {
  Scale(img, PowerOfTwo(img->w), PowerOfTwo(img->h));
  if (flipVertical) FlipVertical(img);
}

// Frees both file images and the image handle, then resets to the same empty state
// ModelTextureLoad starts from. Null pointers and a -1 handle are tolerated.
void ImagesClear(ModelTextureImages* out) {
  std::free(out->colourFile);
  std::free(out->alphaFile);
  ModelTextureImageDelete(&out->graph);
  *out = ModelTextureImages{nullptr, 0, nullptr, 0, -1, 0};
}

// The image of a texture's file images, as at its load.
int ImageOfFiles(const void* colourFile, int colourSize, const void* alphaFile, int alphaSize,
                 int bumpMap, float bumpScale, int flipVertical, int zeroAlphaAsOpaque,
                 int* semiTransparent) {
  DecodedImage colour, alpha;
  bool hasAlpha = false;
  if (!ModelTextureDecode(&colour, &alpha, &hasAlpha, colourFile, colourSize, alphaFile, alphaSize,
                          bumpMap, bumpScale, flipVertical, zeroAlphaAsOpaque)) {
    LogWrite("Load Texture Error : テクスチャ用の BASEIMAGE の作成に失敗しました\n");
    return -1;
  }
  // The alpha picture is passed on only when one was decoded.
  return ModelTextureImageMake(colour, hasAlpha ? &alpha : nullptr, semiTransparent);
}

// Textures with no file images are skipped. The old image is deleted only after a new one is made,
// so a failure leaves the old handle in place. The semi-transparency result is discarded, so the
// record's flag stays as it was.
void RestoreBase(ModelBase* base, void*) {
  for (int i = 0; i < base->textureCount; i++) {
    ModelTexture& t = base->textures[i];
    if (t.colourFileImage == nullptr && t.alphaFileImage == nullptr) continue;
    int semi = 0;
    int graph = ImageOfFiles(t.colourFileImage, t.colourFileSize, t.alphaFileImage, t.alphaFileSize,
                             t.bumpMap, t.bumpScale, t.flipVertical, t.zeroAlphaAsOpaque, &semi);
    if (graph < 0) continue;
    ModelTextureImageDelete(&t.graph);
    t.graph = graph;
  }
}

// Only textures whose image the instance owns are remade. The instance's own file images and bump
// settings are used, but flipVertical and zeroAlphaAsOpaque come from the base texture.
void RestoreInstance(ModelInstance* in, void*) {
  for (int i = 0; in->base != nullptr && i < in->base->textureCount; i++) {
    InstanceTexture& t = in->textures[i];
    if (!t.ownsImage) continue;
    const ModelTexture& b = *t.baseTexture;
    int semi = 0;
    int graph = ImageOfFiles(t.colourFileImage, t.colourFileSize, t.alphaFileImage, t.alphaFileSize,
                             t.bumpMap, t.bumpScale, b.flipVertical, b.zeroAlphaAsOpaque, &semi);
    if (graph < 0) continue;
    ModelTextureImageDelete(&t.graph);
    t.graph = graph;
  }
}

}  // namespace

// Returns the static table itself, not a copy; the caller must not free it.
const uint8_t* ModelTextureSubstitute(size_t* size) {
  *size = sizeof kSubstitute;
  return kSubstitute;
}

int TextureFileRead(const std::string& fullPath, void** image, int* size) {
  *image = nullptr;
  *size = 0;
  // Because the outputs are cleared first, a total failure leaves them as null and 0.
  if (FileReadWhole(ModelDataPath(fullPath), image, size) == 0) return 0;
  // A texture lying next to the program's files is found by its name alone.
  std::string bare = fullPath.substr(LastNameStart(fullPath));
  // A path ending in a break leaves no bare name to try.
  if (bare.empty()) return -1;
  return FileReadWhole(bare, image, size);
}

std::string TextureAlphaPathOf(const std::string& colourPath) {
  size_t nameStart = LastNameStart(colourPath);
  size_t dot = colourPath.rfind('.');
  // A dot inside a folder name does not count. "tex/a.png" gives "tex/a_a.png", but "dir.v/tex"
  // gives "dir.v/tex_a".
  if (dot == std::string::npos || dot < nameStart) return colourPath + "_a";
  return colourPath.substr(0, dot) + "_a" + colourPath.substr(dot);
}

bool ModelTextureDecode(DecodedImage* colour, DecodedImage* alpha, bool* hasAlphaImage,
                        const void* colourFile, int colourFileSize, const void* alphaFile,
                        int alphaFileSize, int bumpMap, float bumpScale, int flipVertical,
                        int zeroAlphaAsOpaque) {
  *hasAlphaImage = false;
  if (colourFile != nullptr && !Decode(colourFile, colourFileSize, zeroAlphaAsOpaque, colour))
    return false;
  if (alphaFile != nullptr) {
    if (!Decode(alphaFile, alphaFileSize, zeroAlphaAsOpaque, alpha)) return false;
    *hasAlphaImage = true;
  }
  // Without a colour file, the colour is white at the alpha picture's decoded size, before that
  // picture is brought to a power of two.
  if (colourFile == nullptr) {
    if (alphaFile == nullptr) return false;
    colour->w = alpha->w;
    colour->h = alpha->h;
    colour->argb.assign(alpha->argb.size(), 0xFFFFFFFFu);
    colour->hasAlpha = false;
  }
  // Bump conversion runs before resizing, so the height differences come from the picture's own
  // resolution.
  if (bumpMap) BumpToNormals(colour, bumpScale);
  if (colourFile != nullptr) Bring(colour, flipVertical);
  if (*hasAlphaImage) {
    Bring(alpha, flipVertical);
    // If the alpha is smaller in either side, it is scaled to the colour; otherwise the colour is
    // scaled to the alpha. For example, a 256x256 colour with a 128x128 alpha gets its alpha
    // raised to 256x256.
    if (alpha->w < colour->w || alpha->h < colour->h) {
      Scale(alpha, colour->w, colour->h);
    } else {
      Scale(colour, alpha->w, alpha->h);
    }
  }
  return true;
}

int ModelTextureImageMake(const DecodedImage& colour, const DecodedImage* alpha,
                          int* semiTransparent) {
  *semiTransparent = 0;
  if (colour.w <= 0 || colour.h <= 0) return -1;
  // Works on a copy, so the caller's decoded colour is left unchanged.
  std::vector<uint32_t> pixels = colour.argb;
  if (alpha != nullptr) {
    if (alpha->w != colour.w || alpha->h != colour.h) return -1;
    // The alpha's lowest byte replaces each pixel's alpha. For example, 0xFF112233 with an alpha
    // pixel 0xFF808080 becomes 0x80112233.
    for (size_t i = 0; i < pixels.size(); i++)
      pixels[i] = (pixels[i] & 0x00FFFFFFu) | (alpha->argb[i] & 0xFF) << 24;
    *semiTransparent = 1;
  } else if (colour.hasAlpha) {
    // Without an alpha picture, the result counts as semi-transparent only if some pixel's alpha
    // is below 0xFF.
    for (uint32_t px : pixels) {
      if ((px >> 24) != 0xFF) {
        *semiTransparent = 1;
        break;
      }
    }
  }
  return ImageFromPixels(colour.w, colour.h, pixels.data());
}

void ModelTextureImageDelete(int* graph) {
  // Calling this again is harmless, because the handle is already -1.
  if (*graph != -1) ImageDelete(*graph);
  *graph = -1;
}

int ModelTextureLoad(ModelTextureImages* out, const char* colourPath, const char* alphaPath,
                     const char* folder, int bumpMap, float bumpScale, int flipVertical,
                     int zeroAlphaAsOpaque) {
  *out = ModelTextureImages{nullptr, 0, nullptr, 0, -1, 0};
  // Kept in this outer scope because the implicit alpha path below is derived from it.
  std::string colourFull;
  if (colourPath != nullptr) {
    colourFull = ModelFullPathBuild(colourPath, folder);
    if (TextureFileRead(colourFull, &out->colourFile, &out->colourFileSize) != 0) {
      Log("Load Texture Error : カラーチャンネル画像ファイル %s の読み込みに失敗しました\n",
          colourFull);
      // A colour file that cannot be read is replaced by the substitute. Only a failed allocation
      // fails the load, and at that point nothing is allocated yet.
      out->colourFile = SubstituteCopy(&out->colourFileSize);
      if (out->colourFile == nullptr) return -1;
    }
  }
  if (alphaPath != nullptr) {
    std::string alphaFull = ModelFullPathBuild(alphaPath, folder);
    if (TextureFileRead(alphaFull, &out->alphaFile, &out->alphaFileSize) != 0) {
      Log("Load Texture Error : アルファチャンネル用テクスチャファイル %s の読み込みに失敗しました\n",
          alphaFull);
      out->alphaFile = SubstituteCopy(&out->alphaFileSize);
      if (out->alphaFile == nullptr) {
        // Frees the colour file that was already read.
        ImagesClear(out);
        return -1;
      }
    }
  } else if (colourPath != nullptr) {
    // An alpha picture beside the colour picture is taken without being named.
    TextureFileRead(TextureAlphaPathOf(colourFull), &out->alphaFile, &out->alphaFileSize);
  } else {
    // A texture that names no picture at all is plain white.
    out->colourFile = SubstituteCopy(&out->colourFileSize);
    if (out->colourFile == nullptr) return -1;
  }
  out->graph =
      ImageOfFiles(out->colourFile, out->colourFileSize, out->alphaFile, out->alphaFileSize,
                   bumpMap, bumpScale, flipVertical, zeroAlphaAsOpaque, &out->semiTransparent);
  // Reached when decoding or image creation fails; everything read so far is freed.
  if (out->graph < 0) {
    ImagesClear(out);
    return -1;
  }
  return 0;
}

int ModelTextureLoadForBase(ModelBase* base, int index, const char* folder) {
  ModelTexture& t = base->textures[index];
  ModelTextureImages images;
  // An empty folder string is passed on as null.
  if (ModelTextureLoad(&images, t.colourPath, t.alphaPath,
                       folder != nullptr && *folder ? folder : nullptr, t.bumpMap, t.bumpScale,
                       t.flipVertical, t.zeroAlphaAsOpaque) != 0) {
    return -1;
  }
  // The file images now belong to the texture record, which keeps them for ModelTextureRestore.
  t.colourFileImage = images.colourFile;
  t.colourFileSize = images.colourFileSize;
  t.alphaFileImage = images.alphaFile;
  t.alphaFileSize = images.alphaFileSize;
  t.graph = images.graph;
  t.semiTransparent = images.semiTransparent;
  // The size is taken from the made image, so it is the power-of-two size rather than the file's.
  ImageGetSize(t.graph, &t.width, &t.height);
  return 0;
}

// Base textures are remade first, then the images that instances own.
int ModelTextureRestore() {
  if (!ModelSystemIsStarted()) return -1;
  ModelBaseForEach(RestoreBase, nullptr);
  ModelInstanceForEach(RestoreInstance, nullptr);
  return 0;
}
