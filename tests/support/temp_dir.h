// A fresh folder for one test, made the working folder while it lives.
#pragma once

#include <string>

class TempGameDir {
 public:
  TempGameDir();   // makes a folder under the system's temporary folder and enters it
  ~TempGameDir();  // leaves it and removes it with everything inside
  TempGameDir(const TempGameDir&) = delete;
  TempGameDir& operator=(const TempGameDir&) = delete;

  const std::string& path() const { return path_; }
  // Writes a file at a path relative to the folder (folders made as needed).
  void Write(const std::string& relPath, const std::string& bytes) const;
  std::string Read(const std::string& relPath) const;
  bool Exists(const std::string& relPath) const;

 private:
  std::string path_;
  std::string previous_;
};

// The source tree (for reading checked-in text fixtures).
std::string SourceDir();

// A UTF-8 literal as bytes (u8"" is char8_t in C++20; plain literals are Shift-JIS here).
inline std::string U8(const char8_t* s) { return reinterpret_cast<const char*>(s); }
