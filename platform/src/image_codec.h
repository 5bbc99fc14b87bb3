// What the picture decoders share. Not for game code.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/image_decode.h"

// Bytes of a picture file, read front to back: from memory or from a file of
// the file layer.
class ImageStream {
 public:
  virtual ~ImageStream() = default;
  // Up to n bytes; 0 at the end (or on a read error).
  virtual size_t Read(void* buffer, size_t n) = 0;
  // Total size in bytes.
  virtual int64_t Size() const = 0;
};

class MemoryImageStream : public ImageStream {
 public:
  MemoryImageStream(const void* data, size_t size)
      : data_(static_cast<const uint8_t*>(data)), size_(size) {}
  size_t Read(void* buffer, size_t n) override {
    size_t left = size_ - pos_;
    if (n > left) n = left;
    if (n) std::memcpy(buffer, data_ + pos_, n);
    pos_ += n;
    return n;
  }
  int64_t Size() const override { return static_cast<int64_t>(size_); }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t pos_ = 0;
};

// Each decoder reads the stream from its first byte. False on any damage.
bool DecodePng(ImageStream& in, DecodedImage* out);
bool DecodeJpeg(ImageStream& in, DecodedImage* out);
// These work on the whole file in memory.
bool DecodeBmp(const uint8_t* data, size_t size, DecodedImage* out);
bool DecodeTga(const uint8_t* data, size_t size, DecodedImage* out);
bool DecodeDds(const uint8_t* data, size_t size, DecodedImage* out);

// True when a w x h picture is within the decoders' limits.
inline bool ImageSizeAllowed(int64_t w, int64_t h) {
  return w > 0 && h > 0 && w <= kImageMaxSide && h <= kImageMaxSide && w * h <= kImageMaxPixels;
}

// Sizes the output for w x h pixels (all transparent black).
inline void ImageOutStart(DecodedImage* out, int w, int h) {
  out->w = w;
  out->h = h;
  out->hasAlpha = false;
  out->argb.assign(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
}

// For pixels whose alpha came from a channel many writers leave at 0: an
// alpha of 0 everywhere means no alpha (all opaque); otherwise hasAlpha tells
// whether any pixel is not opaque.
void ImageAlphaSettle(DecodedImage* out);

// Little-endian reads from a buffer whose bounds the caller has checked.
inline uint16_t Le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
inline uint32_t Le32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
         (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

inline uint32_t Argb(unsigned a, unsigned r, unsigned g, unsigned b) {
  return (static_cast<uint32_t>(a & 255) << 24) | (static_cast<uint32_t>(r & 255) << 16) |
         (static_cast<uint32_t>(g & 255) << 8) | static_cast<uint32_t>(b & 255);
}

// One colour channel of a packed pixel, by its bit mask (BMP bit fields, DDS).
struct Channel {
  uint32_t mask = 0;
  int shift = 0;
  int bits = 0;
};

inline Channel ChannelOf(uint32_t mask) {
  Channel c;
  c.mask = mask;
  if (!mask) return c;
  while (!((mask >> c.shift) & 1)) c.shift++;
  uint32_t m = mask >> c.shift;
  while (m & 1) {
    c.bits++;
    m >>= 1;
  }
  return c;
}

inline unsigned ChannelValue(const Channel& c, uint32_t px) {
  if (!c.bits) return 0;
  uint32_t v = (px & c.mask) >> c.shift;
  if (c.bits >= 8) return v >> (c.bits - 8);
  return v * 255u / ((1u << c.bits) - 1u);
}
