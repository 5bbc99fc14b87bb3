// PNG through libpng: the reader on an image stream (so data files come
// through the file layer) and a palette writer for fixtures.

#include <png.h>

#include <cstdio>
#include <vector>

#include "platform/image_write.h"
#include "platform/src/image_codec.h"

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__,
              "B, G, R, A bytes are read as one ARGB word");

namespace {

// libpng's read callback loops until exactly length bytes arrive, since Read may return fewer. A
// zero read means the stream ended, and png_error then goes through FailJump to the setjmp of the
// caller.
void ReadFromStream(png_structp png, png_bytep data, png_size_t length) {
  auto* in = static_cast<ImageStream*>(png_get_io_ptr(png));
  size_t got = 0;
  while (got < length) {
    size_t n = in->Read(data + got, length - got);
    if (n == 0) png_error(png, "truncated");
    got += n;
  }
}

void Quiet(png_structp, png_const_charp) {}

// Error handler that returns control to the caller's setjmp. Quiet drops warnings.
void FailJump(png_structp png, png_const_charp) { png_longjmp(png, 1); }

}  // namespace

bool DecodePng(ImageStream& in, DecodedImage* out) {
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, FailJump, Quiet);
  // With png null, no info is made, and the destroy below takes the null pointers.
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    return false;
  }
  // Everything with a destructor lives outside the jump.
  std::vector<png_bytep> rows;
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  // libpng itself rejects a width or height above kImageMaxSide while reading the header.
  png_set_user_limits(png, kImageMaxSide, kImageMaxSide);
  png_set_read_fn(png, &in, ReadFromStream);
  png_read_info(png, info);
  png_uint_32 w = png_get_image_width(png, info), h = png_get_image_height(png, info);
  int colorType = png_get_color_type(png, info);
  // Deflate packs at most about 1032:1; a picture far larger than that is a lie.
  int64_t plausible = in.Size() * 8300 + (int64_t{1} << 20);
  if (!ImageSizeAllowed(w, h) || static_cast<int64_t>(w) * h > plausible) png_longjmp(png, 1);
  // Alpha is judged from the file before the transforms, since png_set_add_alpha gives every
  // output pixel an alpha byte anyway.
  bool alpha =
      (colorType & PNG_COLOR_MASK_ALPHA) != 0 || png_get_valid(png, info, PNG_INFO_tRNS) != 0;
  png_set_expand(png);  // palette to colours, tRNS to alpha, small grey to 8 bits
  png_set_strip_16(png);
  png_set_gray_to_rgb(png);
  png_set_bgr(png);
  // Together these transforms give 8-bit B, G, R, A bytes per pixel, read as one ARGB word. Files
  // without alpha get 255 as filler.
  png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  // The rows point into out->argb with w words each, so any other row size after the transforms is
  // refused.
  if (png_get_rowbytes(png, info) != static_cast<png_size_t>(w) * 4) png_longjmp(png, 1);
  ImageOutStart(out, static_cast<int>(w), static_cast<int>(h));
  rows.resize(h);
  // Row pointers into out->argb let png_read_image write every interlace pass in place.
  for (png_uint_32 y = 0; y < h; y++)
    rows[y] = reinterpret_cast<png_bytep>(&out->argb[static_cast<size_t>(y) * w]);
  png_read_image(png, rows.data());
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  out->hasAlpha = alpha;
  return true;
}

bool PngWritePaletteFile(const char* hostPath, int w, int h, const uint8_t* indices,
                         const uint32_t* palette, int count) {
  // Palette entries are ARGB words. count must fit a PNG palette of 1 to 256 entries.
  if (!hostPath || !indices || !palette || count < 1 || count > 256 || !ImageSizeAllowed(w, h))
    return false;
  FILE* f = std::fopen(hostPath, "wb");
  if (!f) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, FailJump, Quiet);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  std::vector<png_color> plte(static_cast<size_t>(count));
  std::vector<png_byte> trns;
  if (!info) {
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
    return false;
  }
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
    return false;
  }
  for (int i = 0; i < count; i++) {
    plte[i] = png_color{static_cast<png_byte>(palette[i] >> 16),
                        static_cast<png_byte>(palette[i] >> 8), static_cast<png_byte>(palette[i])};
    // tRNS grows to just past the last entry whose alpha is not 255. Alphas 255, 128, 255 give a
    // 2-entry tRNS of 255, 128; an all-opaque palette writes no tRNS.
    if ((palette[i] >> 24) != 255) trns.resize(static_cast<size_t>(i) + 1, 255);
  }
  for (size_t i = 0; i < trns.size(); i++) trns[i] = static_cast<png_byte>(palette[i] >> 24);
  png_init_io(png, f);
  png_set_IHDR(png, info, static_cast<png_uint_32>(w), static_cast<png_uint_32>(h), 8,
               PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_set_PLTE(png, info, plte.data(), count);
  if (!trns.empty()) png_set_tRNS(png, info, trns.data(), static_cast<int>(trns.size()), nullptr);
  png_write_info(png, info);
  // Each row is w index bytes, with rows top first.
  for (int y = 0; y < h; y++) png_write_row(png, indices + static_cast<size_t>(y) * w);
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return std::fclose(f) == 0;
}
