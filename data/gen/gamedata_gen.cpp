// gamedata-gen DATA_SOURCE_DIR OUT_DIR
// Lays out the sample game folder: every file under DATA_SOURCE_DIR/text is
// copied as game text (Shift-JIS, CR LF), then each registered part generates
// its images, sounds and models.

#include "data/gen/gamedata_gen.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/sjis.h"

namespace fs = std::filesystem;

namespace {

struct PartEntry {
  const char* name;
  GenPart part;
};

// A function-local static, so GenRegister objects built during other files' static initialization
// find the list ready, whatever order the files initialize in.
std::vector<PartEntry>& Parts() {
  static std::vector<PartEntry> parts;
  return parts;
}

std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace

// Parts run in main in the order they were pushed here.
GenRegister::GenRegister(const char* name, GenPart part) { Parts().push_back({name, part}); }

std::string GenOutPath(GenContext& ctx, const std::string& relPath) {
  fs::path p = fs::path(ctx.outDir) / relPath;
  std::error_code ec;
  // Errors are ignored here; a folder that cannot be made shows up as a failed write in
  // GenWriteFile.
  fs::create_directories(p.parent_path(), ec);
  return p.string();
}

void GenWriteFile(GenContext& ctx, const std::string& relPath, const std::string& bytes) {
  std::ofstream out(GenOutPath(ctx, relPath), std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // A failed open leaves the stream bad, so this one check covers both open and write errors.
  if (!out) {
    std::fprintf(stderr, "gamedata-gen: cannot write %s\n", relPath.c_str());
    ctx.failures++;
  }
}

std::string GenGameText(const std::string& utf8) {
  std::string crlf;
  // Extra room is reserved for the inserted CRs at one per 16 bytes, so 160 bytes reserves 170.
  crlf.reserve(utf8.size() + utf8.size() / 16);
  for (char c : utf8) {
    // Existing CRs are dropped first, so CR LF input does not become CR CR LF.
    if (c == '\r') continue;
    if (c == '\n') crlf += '\r';
    crlf += c;
  }
  return Utf8ToSjis(crlf);
}

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: gamedata-gen DATA_SOURCE_DIR OUT_DIR\n");
    return 2;
  }
  GenContext ctx{argv[1], argv[2], 0};
  std::error_code ec;
  fs::create_directories(ctx.outDir, ec);
  fs::path textRoot = fs::path(ctx.sourceDir) / "text";
  if (fs::exists(textRoot)) {
    for (const auto& e : fs::recursive_directory_iterator(textRoot)) {
      if (!e.is_regular_file()) continue;
      // Gives a path with '/' separators, so text/a/b.txt becomes a/b.txt.
      std::string rel = fs::relative(e.path(), textRoot).generic_string();
      GenWriteFile(ctx, rel, GenGameText(ReadFile(e.path())));
    }
  }
  for (const PartEntry& p : Parts()) p.part(ctx);
  if (ctx.failures) {
    std::fprintf(stderr, "gamedata-gen: %d file(s) failed\n", ctx.failures);
    return 1;
  }
  return 0;
}
