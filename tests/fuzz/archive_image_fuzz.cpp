// The first byte chooses: even, the rest is an archive image as it lies in
// a file; odd, the rest is a list of (offset, byte) edits to the plain
// bytes of a good archive (version by the mode byte), which is then
// scrambled. Either way the image is opened in memory and as a file, and
// everything in it is read.

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "archive/archive_key.h"
#include "archive/archive_reader.h"
#include "archive/archive_writer.h"

namespace {

// Builds a four-entry archive: a 200-line table, a short text, a file whose two-byte folder name
// ends in 0x5C, and an empty folder. A failed build aborts, because every odd-mode run edits one
// of these images.
std::vector<uint8_t> GoodArchive(uint16_t version, bool fallback) {
  std::vector<ArchiveTreeEntry> tree(4);
  tree[0].path = "status\\unitstatus.csv";
  for (int i = 0; i < 200; i++) tree[0].bytes += "1,unit," + std::to_string(i) + "\r\n";
  tree[1].path = "status\\event\\a.txt";
  tree[1].bytes = "short";
  tree[2].path = "\x95\x5C\\b.bin";  // a two-byte name ending in 0x5C
  tree[2].bytes = std::string(300, '\x7F');
  tree[3].path = "empty";
  tree[3].isFolder = true;
  ArchiveBuildOptions options;
  options.version = version;
  options.key = kArchiveDefaultKey;
  options.fallbackKey = fallback;
  std::vector<uint8_t> image;
  std::string error;
  if (!ArchiveBuild(tree, options, &image, &error)) std::abort();
  return image;
}

// Walks a folder listing, recursing into folders up to depth 4 and taking at most 64 entries per
// folder, so a looping or very deep listing cannot stall a run.
void ReadAll(ArchiveContext* c, const std::string& folder, int depth) {
  FileFindInfo info;
  ArchiveFindState* f = ArchiveFindFirst(c, (folder + "*").c_str(), &info);
  for (int n = 0; f && n < 64; n++) {
    std::string name = info.name;
    if (name != "." && name != "..") {
      std::string path = folder + name;
      if (info.isDirectory && depth < 4) {
        ReadAll(c, path + "\\", depth + 1);
      } else {
        ArchiveStream s{};
        if (ArchiveStreamOpen(&s, c, path.c_str()) == 0) {
          char buf[256];
          // Reads each file to its end in 256-byte steps.
          while (ArchiveStreamRead(&s, buf, sizeof buf) > 0) {
          }
          // Then seeks with offset -3 from origin 2 and asks for 7 bytes, more than may remain.
          ArchiveStreamSeek(&s, -3, 2);
          ArchiveStreamRead(&s, buf, 7);
          ArchiveStreamClose(&s);
        }
      }
    }
    // A failing next-step ends the listing; the handle is still passed to ArchiveFindClose.
    if (ArchiveFindNext(f, &info) != 0) break;
  }
  ArchiveFindClose(f);
}

void Exercise(ArchiveContext* c) {
  ReadAll(c, "", 0);
  uint64_t position, size;
  // Its results are ignored; only the lookup is exercised.
  ArchiveEntryInfo(c, "status\\unitstatus.csv", &position, &size);
  // Goes down into a nested folder and back up with "..", then to the root.
  if (ArchiveChangeDir(c, "status\\event", false) == 0) ArchiveChangeDir(c, "..", false);
  ArchiveChangeDir(c, "\\", false);
}

// Creates one temporary file on first call, reuses it for every later run and removes it at exit.
std::string TempFile() {
  static std::string path;
  if (path.empty()) {
    char name[] = "/tmp/archive-fuzz-XXXXXX";
    int fd = mkstemp(name);
    if (fd < 0) std::abort();
    close(fd);
    path = name;
    std::atexit([] { unlink(path.c_str()); });
  }
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const uint8_t mode = data[0];
  std::vector<uint8_t> image;
  if (mode & 1) {
    // Built once per process. Bits 1 and up pick the base: mode 5 gives (5>>1)%3 = 2, the version
    // 4 archive.
    static const std::vector<uint8_t> bases[3] = {GoodArchive(0, true), GoodArchive(2, false),
                                                  GoodArchive(4, false)};
    const int which = (mode >> 1) % 3;
    image = bases[which];
    uint8_t key[kArchiveKeySize];
    // The version 0 base was built with the fallback key, so it is unscrambled with that key.
    if (which == 0) {
      ArchiveKeyFallback(key);
    } else {
      ArchiveKeyDerive(kArchiveDefaultKey, key);
    }
    // The first call gives plain bytes for the edits; the second scrambles them again.
    ArchiveScramble(image.data(), image.size(), key, 0);
    for (size_t i = 1; i + 3 <= size; i += 3) {
      // A little-endian offset: bytes 0xE8 0x03 give 1000, and with a 1000-byte image that equals
      // the size, so the image is cut to data[i+2] % 1001 bytes.
      size_t at = (data[i] | data[i + 1] << 8) % (image.size() + 1);
      if (at == image.size()) {
        image.resize(data[i + 2] % (image.size() + 1));  // cut the file short
      } else {
        image[at] = data[i + 2];
      }
    }
    ArchiveScramble(image.data(), image.size(), key, 0);
  } else {
    image.assign(data + 1, data + size);
  }

  // Kept to check that opening from memory leaves the caller's bytes unchanged.
  const std::vector<uint8_t> original = image;
  ArchiveContext c{};
  if (ArchiveOpenImage(&c, image.data(), image.size(), kArchiveDefaultKey) == 0) {
    Exercise(&c);
    ArchiveClose(&c);
  }
  if (image != original) std::abort();  // the caller's image comes back as it was

  const std::string path = TempFile();
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) std::abort();
  if (!image.empty()) std::fwrite(image.data(), 1, image.size(), f);
  std::fclose(f);
  ArchiveContext fc{};
  if (ArchiveOpenFile(&fc, path.c_str(), kArchiveDefaultKey) == 0) {
    Exercise(&fc);
    ArchiveClose(&fc);
  }
  return 0;
}

// Even seeds carry each good archive as built; odd seeds give ten edits of 0x10 bytes each.
extern "C" void FuzzSeeds(std::vector<std::string>* seeds) {
  for (int version : {0, 2, 4}) {
    std::vector<uint8_t> good = GoodArchive(static_cast<uint16_t>(version), version == 0);
    seeds->push_back(std::string(1, '\0') + std::string(good.begin(), good.end()));
  }
  for (char mode : {'\x01', '\x03', '\x05'})
    seeds->push_back(std::string(1, mode) + std::string(30, '\x10'));
}
