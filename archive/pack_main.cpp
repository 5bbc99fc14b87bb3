// archive-pack: builds a data archive from a folder, so that FOLDER.vrx can
// stand in the game folder for FOLDER itself.

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "archive/archive_key.h"
#include "archive/archive_writer.h"

namespace {

// Prints the help to stderr and returns 2, which main hands back for any bad argument; failures to
// read, build or write return 1 instead.
int Usage() {
  std::fprintf(stderr,
               "usage: archive-pack [--version 0-4] [--key KEY | --no-key | --fallback-key]\n"
               "                    [--store | --pack-all] FOLDER OUTPUT.vrx\n"
               "  Packs every file below FOLDER (which becomes the archive's root).\n"
               "  Default: version 4, the game's key \"%s\", files LZ-packed where that makes\n"
               "  them smaller.\n",
               kArchiveDefaultKey);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  ArchiveBuildOptions options;
  // The default key is set before parsing so that --key or --no-key can replace it. Options apply
  // in order: a later --key or --no-key turns --fallback-key off again.
  options.key = kArchiveDefaultKey;
  std::vector<std::string> rest;
  for (int i = 1; i < argc; i++) {
    std::string a = argv[i];
    if (a == "--version" && i + 1 < argc) {
      char* end;
      // A value with trailing characters such as "3x", or one outside 0 to 4, leads to the usage
      // text.
      long v = std::strtol(argv[++i], &end, 10);
      if (*end || v < 0 || v > 4) return Usage();
      options.version = static_cast<uint16_t>(v);
    } else if (a == "--key" && i + 1 < argc) {
      options.key = argv[++i];
      options.fallbackKey = false;
    } else if (a == "--no-key") {
      options.key.clear();
      options.fallbackKey = false;
    } else if (a == "--fallback-key") {
      options.fallbackKey = true;
    } else if (a == "--store") {
      options.pack = ArchivePack::kStore;
    } else if (a == "--pack-all") {
      options.pack = ArchivePack::kPackAll;
    } else if (a.size() > 1 && a[0] == '-') {
      return Usage();
    } else {
      rest.push_back(a);
    }
  }
  if (rest.size() != 2) return Usage();
  // A longer key is only warned about, not rejected: the build uses its leading characters.
  if (options.key.size() > kArchiveKeyStringMax)
    std::fprintf(stderr, "archive-pack: only the first %zu characters of the key count\n",
                 kArchiveKeyStringMax);

  std::vector<ArchiveTreeEntry> entries;
  std::vector<uint8_t> image;
  std::string error;
  // Both steps fill the same error string. The build runs only when the folder was read.
  if (!ArchiveTreeFromFolder(rest[0], &entries, &error) ||
      !ArchiveBuild(entries, options, &image, &error)) {
    std::fprintf(stderr, "archive-pack: %s\n", error.c_str());
    return 1;
  }
  // trunc replaces any existing archive. The stream is checked only after close, so one check
  // covers a failed open, write or flush.
  std::ofstream out(rest[1], std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(image.data()),
            static_cast<std::streamsize>(image.size()));
  out.close();
  if (!out) {
    std::fprintf(stderr, "archive-pack: cannot write %s\n", rest[1].c_str());
    return 1;
  }
  return 0;
}
