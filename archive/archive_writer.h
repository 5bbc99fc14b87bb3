// Building data archives: the packer (archive-pack), the sample data and
// the tests make their archives with these. The game itself only reads.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "archive/lz.h"

// One file or folder to put into an archive. Folders on the way to a file
// are made without being listed.
struct ArchiveTreeEntry {
  std::string path;  // inside the archive, '\' or '/' between names, names in the code page's bytes
  bool isFolder = false;
  std::string bytes;  // a file's contents
  // 100-nanosecond intervals since 1601-01-01 UTC.
  uint64_t creationTime = 0, lastAccessTime = 0, lastWriteTime = 0;
};

enum class ArchivePack {
  kStore,            // every file stored as it is
  kPackWhenSmaller,  // packed where the LzBlock is smaller than the file
  kPackAll,          // every file packed (version 2 and later)
};

struct ArchiveBuildOptions {
  uint16_t version = 4;  // 0 to 4; below 2 nothing is packed
  ArchivePack pack = ArchivePack::kPackWhenSmaller;
  // The key string (only its first twelve characters count); empty: no key.
  std::string key;
  // Scramble with the fallback key instead: the archive then opens under
  // any key string.
  bool fallbackKey = false;
  uint32_t codePage = 932;  // written from version 4 on
  LzEncodeOptions lz;
};

// Builds a scrambled archive image. False (with a reason) when two files,
// or two listed folders, have the same name apart from ASCII case, a name
// is empty or too long, or the archive would pass 4 GiB. A file and a
// folder may share a name (in any case): lookups keep them apart.
bool ArchiveBuild(const std::vector<ArchiveTreeEntry>& entries, const ArchiveBuildOptions& options,
                  std::vector<uint8_t>* image, std::string* error);

// Reads a host folder's tree (names turned from UTF-8 to Shift-JIS, times
// from the file system) into entries, the folder itself being the root.
bool ArchiveTreeFromFolder(const std::string& hostFolder, std::vector<ArchiveTreeEntry>* entries,
                           std::string* error);
