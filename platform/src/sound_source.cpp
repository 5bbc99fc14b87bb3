// Byte sources for the sound decoders: a data file of the file layer (so a
// sound inside an archive plays like a plain one) or bytes in memory.

#include <algorithm>
#include <cstring>

#include "platform/file.h"
#include "platform/src/sound_internal.h"

namespace {

// Where a seek lands, or -1 when it would leave the file.
int64_t SeekTarget(int64_t pos, int64_t size, int64_t offset, int origin) {
  // Origin 1 counts from the current position, 2 from the end, and any other value from the start.
  // For example, pos 10, size 100, offset -5 and origin 2 land at 95. An offset that would
  // overflow the 64-bit sum is refused before the addition.
  int64_t base = origin == 1 ? pos : origin == 2 ? size : 0;
  if ((offset > 0 && base > INT64_MAX - offset) || (offset < 0 && base < INT64_MIN - offset))
    return -1;
  int64_t target = base + offset;
  // A target equal to size is allowed, so a source can sit at its end, but nothing beyond it and
  // nothing negative.
  return (target < 0 || target > size) ? -1 : target;
}

class FileSource final : public SoundSource {
 public:
  FileSource(int handle, int64_t size) : handle_(handle), size_(size) {}
  ~FileSource() override { FileClose(handle_); }

  size_t Read(void* buffer, size_t size) override {
    // Reads are clamped to the bytes left of the size measured at open, so a read never passes
    // that size; a failed or empty file read returns 0 and leaves pos_ as it was.
    if (size == 0 || pos_ >= size_) return 0;
    size = static_cast<size_t>(std::min<int64_t>(static_cast<int64_t>(size), size_ - pos_));
    int64_t n = FileRead(buffer, static_cast<int64_t>(size), handle_);
    if (n <= 0) return 0;
    n = std::min<int64_t>(n, static_cast<int64_t>(size));
    pos_ += n;
    return static_cast<size_t>(n);
  }

  // pos_ changes only after the file layer has seeked to the absolute target, so the two positions
  // stay in step.
  int Seek(int64_t offset, int origin) override {
    int64_t target = SeekTarget(pos_, size_, offset, origin);
    if (target < 0 || FileSeek(handle_, target, 0) != 0) return -1;
    pos_ = target;
    return 0;
  }

  int64_t Tell() override { return pos_; }
  int64_t Size() override { return size_; }

 private:
  int handle_;
  int64_t size_;
  int64_t pos_ = 0;
};

class MemorySource final : public SoundSource {
 public:
  explicit MemorySource(std::string bytes) : bytes_(std::move(bytes)) {}

  size_t Read(void* buffer, size_t size) override {
    // pos_ never exceeds the size, because Seek caps its target at the size and Read advances by
    // at most what is left.
    size_t left = bytes_.size() - pos_;
    size_t n = std::min(size, left);
    if (n > 0) std::memcpy(buffer, bytes_.data() + pos_, n);
    pos_ += n;
    return n;
  }

  int Seek(int64_t offset, int origin) override {
    int64_t target = SeekTarget(static_cast<int64_t>(pos_), Size(), offset, origin);
    if (target < 0) return -1;
    pos_ = static_cast<size_t>(target);
    return 0;
  }

  int64_t Tell() override { return static_cast<int64_t>(pos_); }
  int64_t Size() override { return static_cast<int64_t>(bytes_.size()); }

 private:
  std::string bytes_;
  size_t pos_ = 0;
};

}  // namespace

// Returns null for a null or empty path, a handle of 0, a negative size or a failed rewind, and
// closes the handle on those last two failures. Otherwise the FileSource owns the handle and
// closes it when destroyed.
std::unique_ptr<SoundSource> SoundSourceOpenFile(const char* gamePath) {
  if (!gamePath || !*gamePath) return nullptr;
  int h = FileOpen(gamePath);
  if (h == 0) return nullptr;
  int64_t size = FileSize(h);
  // The rewind makes the file layer's position match the FileSource's starting pos_ of 0.
  if (size < 0 || FileSeek(h, 0, 0) != 0) {
    FileClose(h);
    return nullptr;
  }
  return std::make_unique<FileSource>(h, size);
}

std::unique_ptr<SoundSource> SoundSourceFromBytes(std::string bytes) {
  return std::make_unique<MemorySource>(std::move(bytes));
}
