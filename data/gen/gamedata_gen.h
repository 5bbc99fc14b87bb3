// The sample game folder's generator: shared helpers of its parts.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct GenContext {
  std::string sourceDir;  // data/
  std::string outDir;     // the game folder being made
  int failures = 0;
};

// Writes bytes to outDir/relPath (relPath with '/' separators, UTF-8),
// making folders as needed; counts a failure in ctx.
void GenWriteFile(GenContext& ctx, const std::string& relPath, const std::string& bytes);
// Host path of a file in the game folder (for writers that take a path).
std::string GenOutPath(GenContext& ctx, const std::string& relPath);

// UTF-8 text with LF line ends to the game's Shift-JIS with CR LF.
std::string GenGameText(const std::string& utf8);

// A generator part: makes some files of the game folder.
using GenPart = void (*)(GenContext& ctx);
// Parts register themselves with a static GenRegister object.
struct GenRegister {
  GenRegister(const char* name, GenPart part);
};
