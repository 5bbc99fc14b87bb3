// The one place where a game path becomes a host path.

#include <dirent.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "platform/file.h"
#include "platform/sjis.h"

namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

bool EqualsFolded(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); i++) {
    unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
    if (x >= 'A' && x <= 'Z') x = static_cast<unsigned char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<unsigned char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

bool Exists(const std::string& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0;
}

// The spelling of `name` inside folder `dir` that exists, matched without
// regard to ASCII case; empty when none does.
std::string FindFolded(const std::string& dir, const std::string& name) {
  DIR* d = opendir(dir.empty() ? "." : dir.c_str());
  if (!d) return {};
  std::string found;
  while (dirent* e = readdir(d)) {
    std::string entry = e->d_name;
    if (EqualsFolded(entry, name)) {
      found = entry;
      break;
    }
  }
  closedir(d);
  return found;
}

}  // namespace

bool GamePathToHost(const char* gamePath, std::string* hostPath) {
  if (!gamePath || !*gamePath) return false;
  std::string_view in(gamePath);
  bool absolute = in[0] == '/';
  if (!absolute && IsSeparator(in[0])) return false;  // drive root
  if (in.size() >= 2 && in[1] == ':') return false;   // drive letter

  // Components, cut at separators; the trail byte of a two-byte character is
  // never taken for one.
  std::vector<std::string> parts;
  std::string cur;
  auto flush = [&]() -> bool {
    if (cur.empty() || cur == ".") {
    } else if (cur == "..") {
      if (parts.empty()) {
        if (!absolute) return false;  // would leave the working folder
      } else {
        parts.pop_back();
      }
    } else {
      parts.push_back(cur);
    }
    cur.clear();
    return true;
  };
  for (size_t i = 0; i < in.size(); i++) {
    unsigned char c = static_cast<unsigned char>(in[i]);
    if (SjisIsLead(c) && i + 1 < in.size()) {
      cur.push_back(in[i]);
      cur.push_back(in[i + 1]);
      i++;
    } else if (IsSeparator(in[i])) {
      if (!flush()) return false;
    } else {
      cur.push_back(in[i]);
    }
  }
  if (!flush()) return false;
  if (parts.empty()) {
    hostPath->assign(1, absolute ? '/' : '.');
    return true;
  }

  std::string out = absolute ? "/" : "";
  bool matching = true;  // folders below a missing one are not looked up
  for (size_t i = 0; i < parts.size(); i++) {
    std::string name = SjisToUtf8(parts[i]);
    if (matching) {
      std::string candidate = out + name;
      if (!Exists(candidate)) {
        std::string folded = FindFolded(out.empty() ? "." : out, name);
        if (folded.empty()) {
          matching = false;
        } else {
          name = folded;
        }
      }
    }
    out += name;
    if (i + 1 < parts.size()) out += '/';
  }
  *hostPath = out;
  return true;
}
