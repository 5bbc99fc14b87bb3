/*
 * Builds archive images for the tests from in-memory trees through the packer library's
 * ArchiveBuild, writes them to host files, and makes repeatable test content. BuildArchive records
 * a non-fatal failure with the builder's error text and still returns the image it got, so a
 * caller's later checks run on whatever was built. WriteArchive builds through it and stops the
 * test if the stream is not good after writing. NoiseBytes and TextBytes depend only on their
 * arguments.
 */
#include "tests/archive/archive_fixture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <random>

Bytes BuildArchive(const std::vector<ArchiveTreeEntry>& entries,
                   const ArchiveBuildOptions& options) {
  Bytes image;
  std::string error;
  EXPECT_TRUE(ArchiveBuild(entries, options, &image, &error)) << error;
  return image;
}

void WriteArchive(const std::string& hostPath, const std::vector<ArchiveTreeEntry>& entries,
                  const ArchiveBuildOptions& options) {
  Bytes image = BuildArchive(entries, options);
  std::ofstream out(hostPath, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(image.data()),
            static_cast<std::streamsize>(image.size()));
  ASSERT_TRUE(out.good()) << hostPath;
}

std::string NoiseBytes(size_t n, unsigned seed) {
  std::mt19937 gen(seed);
  std::string s(n, '\0');
  for (auto& c : s) c = static_cast<char>(gen());
  return s;
}

std::string TextBytes(size_t n) {
  static const char* words[] = {"1,", "unit,", "fort,", "0.5,", "battle\\map\\", "\r\n"};
  std::mt19937 gen(3);
  std::string s;
  while (s.size() < n) s += words[gen() % 6];
  s.resize(n);
  return s;
}
