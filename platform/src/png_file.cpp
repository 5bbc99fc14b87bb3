// PNG files at host paths: frame captures and golden images.

#include <png.h>

#include <cstdio>
#include <vector>

#include "platform/script_driver.h"

// Writes w * h pixels as 8-bit RGBA rows, top row first. Each ARGB pixel splits as R = bits 16-23,
// G = bits 8-15, B = bits 0-7 and A = bits 24-31, so 0x80FF0000 becomes the bytes FF 00 00 80.
bool PngWriteFile(const char* hostPath, int w, int h, const uint32_t* argb) {
  if (!hostPath || w <= 0 || h <= 0 || !argb) return false;
  FILE* f = std::fopen(hostPath, "wb");
  if (!f) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!png || !info) {
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
    return false;
  }
  std::vector<png_byte> row(static_cast<size_t>(w) * 4);
  // libpng reports errors by jumping back here, and this branch frees the png structs and closes
  // the file before failing.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
    return false;
  }
  png_init_io(png, f);
  png_set_IHDR(png, info, static_cast<png_uint_32>(w), static_cast<png_uint_32>(h), 8,
               PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < h; y++) {
    for (int x = 0; x < w; x++) {
      uint32_t p = argb[static_cast<size_t>(y) * w + x];
      row[x * 4 + 0] = static_cast<png_byte>(p >> 16);
      row[x * 4 + 1] = static_cast<png_byte>(p >> 8);
      row[x * 4 + 2] = static_cast<png_byte>(p);
      row[x * 4 + 3] = static_cast<png_byte>(p >> 24);
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  // Success also requires fclose to succeed, because buffered data is flushed there.
  return std::fclose(f) == 0;
}

// Reads any PNG as 8-bit RGBA and packs each pixel back into ARGB, reversing PngWriteFile's byte
// order. *w, *h and *argb change only after a full read.
bool PngReadFile(const char* hostPath, int* w, int* h, std::vector<uint32_t>* argb) {
  FILE* f = std::fopen(hostPath, "rb");
  if (!f) return false;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!png || !info) {
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(f);
    return false;
  }
  std::vector<png_byte> rows;
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(f);
    return false;
  }
  png_init_io(png, f);
  png_read_info(png, info);
  // These transforms turn palette, gray, low-depth and 16-bit images into 8-bit RGB and add an
  // opaque alpha where the file has none, so every pixel read below is four bytes.
  png_set_expand(png);
  png_set_strip_16(png);
  png_set_gray_to_rgb(png);
  png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
  png_read_update_info(png, info);
  // The size is read after the update, once the transforms above apply.
  int width = static_cast<int>(png_get_image_width(png, info));
  int height = static_cast<int>(png_get_image_height(png, info));
  rows.resize(static_cast<size_t>(width) * height * 4);
  std::vector<png_bytep> ptrs(static_cast<size_t>(height));
  for (int y = 0; y < height; y++) ptrs[y] = &rows[static_cast<size_t>(y) * width * 4];
  png_read_image(png, ptrs.data());
  png_destroy_read_struct(&png, &info, nullptr);
  std::fclose(f);
  argb->resize(static_cast<size_t>(width) * height);
  for (size_t i = 0; i < argb->size(); i++) {
    const png_byte* p = &rows[i * 4];
    (*argb)[i] = (static_cast<uint32_t>(p[3]) << 24) | (static_cast<uint32_t>(p[0]) << 16) |
                 (static_cast<uint32_t>(p[1]) << 8) | p[2];
  }
  *w = width;
  *h = height;
  return true;
}
