/*
 * Creates a unique folder under the system's temporary folder and makes it the working folder.
 * Destruction returns to the previous working folder and deletes the tree. Write, Read and Exists
 * resolve their paths against the folder itself.
 */
#include "tests/support/temp_dir.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace fs = std::filesystem;

TempGameDir::TempGameDir() {
  char cwd[4096];
  // previous_ stays empty when getcwd fails, and then the destructor leaves the working folder
  // alone.
  if (getcwd(cwd, sizeof cwd)) previous_ = cwd;
  std::string tmpl = (fs::temp_directory_path() / "gametest-XXXXXX").string();
  // mkdtemp rewrites the six X characters in place, so afterwards tmpl holds the name of the
  // folder it made.
  if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
  path_ = tmpl;
  if (chdir(path_.c_str()) != 0) throw std::runtime_error("chdir failed");
}

TempGameDir::~TempGameDir() {
  if (!previous_.empty() && chdir(previous_.c_str()) != 0) {
    // nothing more to do; the folder is removed anyway
  }
  std::error_code ec;
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  fs::remove_all(path_, ec);
}

void TempGameDir::Write(const std::string& relPath, const std::string& bytes) const {
  fs::path p = fs::path(path_) / relPath;
  fs::create_directories(p.parent_path());
  std::ofstream out(p, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string TempGameDir::Read(const std::string& relPath) const {
  std::ifstream in(fs::path(path_) / relPath, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

bool TempGameDir::Exists(const std::string& relPath) const {
  return fs::exists(fs::path(path_) / relPath);
}

std::string SourceDir() { return GAME_SOURCE_DIR; }
