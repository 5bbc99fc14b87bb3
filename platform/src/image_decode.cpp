// Picks the decoder by the file's first bytes, and reads data files through
// the file layer.

#include "platform/image_decode.h"

#include <string>

#include "platform/file.h"
#include "platform/src/image_codec.h"

namespace {

// The formats Sniff tells apart; Other covers every unrecognised start and is handed to the TGA
// decoder.
enum class Format { Bmp, Png, Jpeg, Dds, Other };

// Each test first checks that its signature's bytes are present, so n below 2 always gives Other;
// PNG needs 8 bytes present though only the first 4 are compared.
Format Sniff(const uint8_t* p, size_t n) {
  if (n >= 2 && p[0] == 'B' && p[1] == 'M') return Format::Bmp;
  if (n >= 8 && p[0] == 0x89 && p[1] == 'P' && p[2] == 'N' && p[3] == 'G') return Format::Png;
  if (n >= 3 && p[0] == 0xFF && p[1] == 0xD8 && p[2] == 0xFF) return Format::Jpeg;
  if (n >= 4 && p[0] == 'D' && p[1] == 'D' && p[2] == 'S' && p[3] == ' ') return Format::Dds;
  return Format::Other;  // TGA has no signature
}

// Decoders that take the whole file as one buffer; Png and Jpeg are streamed by both callers and
// never reach this switch.
bool DecodeWhole(Format f, const uint8_t* data, size_t size, DecodedImage* out) {
  switch (f) {
    case Format::Bmp: return DecodeBmp(data, size, out);
    case Format::Dds: return DecodeDds(data, size, out);
    default: return DecodeTga(data, size, out);
  }
}

// A file of the file layer, read front to back.
class FileImageStream : public ImageStream {
 public:
  FileImageStream(int handle, int64_t size) : handle_(handle), size_(size) {}
  size_t Read(void* buffer, size_t n) override {
    int64_t got = FileRead(buffer, static_cast<int64_t>(n), handle_);
    return got > 0 ? static_cast<size_t>(got) : 0;
  }
  int64_t Size() const override { return size_; }

 private:
  int handle_;
  int64_t size_;
};

// The largest file read whole into memory: more than any accepted picture needs.
constexpr int64_t kMaxFileBytes = kImageMaxPixels * 4 + (int64_t{1} << 20);

}  // namespace

// If every alpha byte is 0, the image is taken as having no alpha, and all pixels are made opaque.
// Otherwise hasAlpha is true when any pixel's alpha is below 255. An empty image counts as all
// zero and gets hasAlpha false.
void ImageAlphaSettle(DecodedImage* out) {
  bool allZero = true, anyBelow = false;
  for (uint32_t px : out->argb) {
    unsigned a = px >> 24;
    if (a != 0) allZero = false;
    if (a != 255) anyBelow = true;
  }
  if (allZero) {
    for (uint32_t& px : out->argb) px |= 0xFF000000u;
    out->hasAlpha = false;
  } else {
    out->hasAlpha = anyBelow;
  }
}

// Decodes into a local image and moves it into out only on success, so out keeps its old contents
// on any failure, including null data or out.
bool ImageDecodeMemory(const void* data, size_t size, DecodedImage* out) {
  if (!data || !out) return false;
  const auto* p = static_cast<const uint8_t*>(data);
  DecodedImage img;
  bool ok;
  Format f = Sniff(p, size);
  if (f == Format::Png || f == Format::Jpeg) {
    MemoryImageStream in(data, size);
    ok = f == Format::Png ? DecodePng(in, &img) : DecodeJpeg(in, &img);
  } else {
    ok = DecodeWhole(f, p, size, &img);
  }
  if (!ok) return false;
  *out = std::move(img);
  return true;
}

bool ImageDecodeFile(const char* path, DecodedImage* out) {
  if (!path || !out) return false;
  int h = FileOpen(path);
  if (h == 0) return false;
  int64_t size = FileSize(h);
  uint8_t head[8] = {};
  // An empty file gives headLen 0 and fails. The seek back to offset 0 lets every decoder read
  // from the file's first byte.
  int64_t headLen = size > 0 ? FileRead(head, sizeof head, h) : 0;
  bool ok = false;
  DecodedImage img;
  if (headLen > 0 && FileSeek(h, 0, 0) == 0) {
    Format f = Sniff(head, static_cast<size_t>(headLen));
    if (f == Format::Png || f == Format::Jpeg) {
      FileImageStream in(h, size);
      ok = f == Format::Png ? DecodePng(in, &img) : DecodeJpeg(in, &img);
    } else if (size <= kMaxFileBytes) {
      std::string bytes(static_cast<size_t>(size), '\0');
      ok = FileRead(bytes.data(), size, h) == size &&
           DecodeWhole(f, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), &img);
    }
  }
  // Reached on every path after a successful open, so the handle is always closed.
  FileClose(h);
  if (!ok) return false;
  *out = std::move(img);
  return true;
}
