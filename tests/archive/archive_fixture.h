// Archives made by the tests themselves with the packer's library code.
#pragma once

#include <string>
#include <vector>

#include "archive/archive_writer.h"

using Bytes = std::vector<uint8_t>;

inline ArchiveTreeEntry FileEntry(const std::string& path, const std::string& bytes) {
  ArchiveTreeEntry e;
  e.path = path;
  e.bytes = bytes;
  return e;
}
inline ArchiveTreeEntry FolderEntry(const std::string& path) {
  ArchiveTreeEntry e;
  e.path = path;
  e.isFolder = true;
  return e;
}

// Builds an archive image; fails the test when the builder refuses.
Bytes BuildArchive(const std::vector<ArchiveTreeEntry>& entries,
                   const ArchiveBuildOptions& options);
// Writes an archive to a file at a host path of the current folder.
void WriteArchive(const std::string& hostPath, const std::vector<ArchiveTreeEntry>& entries,
                  const ArchiveBuildOptions& options);
// Test data: deterministic noise, and text that packs well.
std::string NoiseBytes(size_t n, unsigned seed);
std::string TextBytes(size_t n);
