// Model paths and the load road.

#include "model/model_load.h"

#include <cstdio>
#include <memory>
#include <new>
#include <vector>

#include "model/model.h"
#include "model/model_device_buffers.h"
#include "model/model_runtime.h"
#include "model/mv1_reader.h"
#include "platform/file.h"
#include "platform/kit.h"
#include "platform/sjis.h"

namespace {

// Both '\\' and '/' separate names, so a game path may mix them.
bool IsSeparator(char c) { return c == '\\' || c == '/'; }
// Only a leading '/' counts as absolute, so a drive-prefixed path such as "C:\\x" is treated as
// relative here.
bool IsAbsolute(const std::string& path) { return !path.empty() && path[0] == '/'; }

// The names of a path; a two-byte character is never cut.
std::vector<std::string> Components(const std::string& path) {
  // Doubled or closing separators yield no empty names: "a\\\\b/" gives {"a", "b"}. A Shift-JIS
  // lead byte takes the next byte with it, so a trail byte equal to '\\' stays inside its name; a
  // lead byte in last place is kept as an ordinary byte.
  std::vector<std::string> parts;
  std::string cur;
  for (size_t i = 0; i < path.size(); i++) {
    unsigned char c = static_cast<unsigned char>(path[i]);
    if (SjisIsLead(c) && i + 1 < path.size()) {
      cur.append(path, i, 2);
      i++;
    } else if (IsSeparator(path[i])) {
      if (!cur.empty()) parts.push_back(cur);
      cur.clear();
    } else {
      cur.push_back(path[i]);
    }
  }
  if (!cur.empty()) parts.push_back(cur);
  return parts;
}

// Falls back to "/" when the file layer cannot report its directory.
std::string WorkingFolder() {
  char buffer[256] = {};
  if (FileAccess().getDir(buffer) != 0) return "/";
  return buffer;
}

// True when the names start with those of the working folder.
bool BelowWorkingFolder(const std::vector<std::string>& parts,
                        const std::vector<std::string>& root) {
  // Names compare byte for byte, so a difference in case counts as outside; a list equal to the
  // root counts as below.
  if (parts.size() < root.size()) return false;
  for (size_t i = 0; i < root.size(); i++) {
    if (parts[i] != root[i]) return false;
  }
  return true;
}

// The largest model file read: the largest body the reader accepts, with
// room for the packing's overhead.
constexpr int64_t kModelFileMax = static_cast<int64_t>(kModelBodyMax) + (int64_t{1} << 20);

// snprintf cuts the formatted line to 599 bytes before it reaches the log.
void Log(const char* format, const char* path) {
  char line[600];
  std::snprintf(line, sizeof line, format, path);
  LogWrite(line);
}

}  // namespace

// Example with working folder /game: "chara\\hero.mv1" cuts at index 5, the folder becomes
// ModelFullPathBuild("", "chara") = "/game\\chara", and the name becomes "hero". The byte after a
// Shift-JIS lead is skipped, so it never becomes the cut.
void ModelPathSplit(const char* path, std::string* fileName, std::string* folder) {
  std::string p = path != nullptr ? path : "";
  size_t cut = std::string::npos;
  for (size_t i = 0; i < p.size(); i++) {
    unsigned char c = static_cast<unsigned char>(p[i]);
    if (SjisIsLead(c) && i + 1 < p.size()) {
      i++;
    } else if (IsSeparator(p[i]) || p[i] == ':') {
      cut = i;
    }
  }
  std::string name;
  if (cut == std::string::npos) {
    *folder = WorkingFolder();
    name = p;
  } else {
    // A separator closing a drive name stays, so that the drive remains a
    // root; so does the '/' that makes a path absolute.
    bool drop = IsSeparator(p[cut]) && !(cut > 0 && p[cut - 1] == ':') && cut > 0;
    std::string dir = p.substr(0, drop ? cut : cut + 1);
    *folder = ModelFullPathBuild("", dir.c_str());
    name = p.substr(cut + 1);
  }
  // Only the last dot and what follows it are removed: "a.b.mv1" gives "a.b".
  size_t dot = name.rfind('.');
  if (dot != std::string::npos) name.resize(dot);
  *fileName = name;
}

std::string ModelFullPathBuild(const char* path, const char* folder) {
  std::string p = path != nullptr ? path : "";
  std::string full = p;
  if (!IsAbsolute(p)) {
    std::string base = folder != nullptr ? folder : "";
    // A relative folder is joined onto the working folder with '\\', and the relative path is then
    // joined onto that.
    if (!IsAbsolute(base)) base = base.empty() ? WorkingFolder() : WorkingFolder() + "\\" + base;
    full = p.empty() ? base : base + "\\" + p;
  }
  std::vector<std::string> parts;
  for (std::string& name : Components(full)) {
    if (name == ".") continue;
    // A ".." at the top is dropped, so the result never climbs above the root.
    if (name == "..") {
      if (!parts.empty()) parts.pop_back();
      continue;
    }
    parts.push_back(std::move(name));
  }
  // Below the working folder the result keeps the working folder's own
  // spelling, followed by the game's separators.
  const std::string root = WorkingFolder();
  const std::vector<std::string> rootParts = Components(root);
  std::string out;
  size_t from = 0;
  // Example, working folder /game: "models\\..\\a.mv1" with a null folder gives the names {game,
  // a.mv1} and the result "/game\\a.mv1". A closing separator on the root is trimmed unless the
  // root is a lone "/".
  if (BelowWorkingFolder(parts, rootParts)) {
    out = root;
    if (out.size() > 1 && IsSeparator(out.back())) out.pop_back();
    from = rootParts.size();
    for (size_t i = from; i < parts.size(); i++) out += "\\" + parts[i];
    return out;
  }
  // Outside the working folder the names are rebuilt with a '/' before each; no names at all gives
  // "/".
  for (const std::string& name : parts) out += "/" + name;
  return out.empty() ? "/" : out;
}

// Example, working folder /game: "/game\\chara\\hero.mv1" gives "chara\\hero.mv1"; relative paths
// and the working folder itself come back unchanged.
std::string ModelDataPath(const std::string& fullPath) {
  if (!IsAbsolute(fullPath)) return fullPath;
  std::vector<std::string> parts = Components(fullPath);
  std::vector<std::string> root = Components(WorkingFolder());
  if (parts.size() <= root.size() || !BelowWorkingFolder(parts, root)) return fullPath;
  std::string out;
  for (size_t i = root.size(); i < parts.size(); i++) {
    if (!out.empty()) out += "\\";
    out += parts[i];
  }
  return out;
}

int ModelLoadFromFile(int instanceHandle, const char* path, const char* folder,
                      const char* fileName) {
  if (!ModelSystemIsStarted() || path == nullptr) return -1;
  int file = FileOpen(path);
  if (file == 0) {
    Log("モデルファイル %s が読み込めませんでした\n", path);
    return -1;
  }
  int64_t size = FileSize(file);
  std::unique_ptr<uint8_t[]> image;
  // One extra byte holds a terminating zero. A negative size, or one above kModelFileMax, leaves
  // image null and so reports the memory failure.
  if (size >= 0 && size <= kModelFileMax) image.reset(new (std::nothrow) uint8_t[size + 1]);
  if (image == nullptr) {
    Log("モデルファイル %s のデータを格納するメモリ領域の確保に失敗しました\n", path);
    FileClose(file);
    return -1;
  }
  int64_t got = FileRead(image.get(), size, file);
  FileClose(file);
  // A file that delivers less than its size is taken as unreadable.
  if (got != size) {
    Log("モデルファイル %s が読み込めませんでした\n", path);
    return -1;
  }
  image[size] = 0;
  // The image stays alive through the reader and the buffer step and is freed before the instance
  // is built; on any earlier return the unique_ptr frees it.
  ModelLoadRecord load{image.get(), static_cast<size_t>(size), path, fileName, folder};
  // Only MV1 files are models of this game: what its reader refuses fails.
  int base = ModelFileRead(load);
  if (base < 0) return -1;
  ModelBaseBuffers(ModelBaseGet(base), 1);
  image.reset();
  // A failed build deletes the base just read.
  if (ModelInstanceBuild(instanceHandle, base) != 0) {
    Log("モデルファイル %s のモデル基本データからモデルデータへの変換に失敗しました\n", path);
    ModelBaseDelete(base);
    return -1;
  }
  return 0;
}

// Returns the new instance handle (0 or above) or -1; runtime hooks are installed on every call,
// before the path is split.
int ModelFileLoad(const char* path) {
  if (path == nullptr || !ModelSystemIsStarted()) return -1;
  ModelRuntimeHooksInstall();
  std::string fileName, folder;
  ModelPathSplit(path, &fileName, &folder);
  int handle = ModelInstanceNew();
  if (handle < 0) return -1;
  if (ModelLoadFromFile(handle, path, folder.c_str(), fileName.c_str()) != 0) {
    // The instance made for this load is deleted on failure, so a failed load leaves no handle
    // behind.
    ModelInstanceDelete(handle);
    return -1;
  }
  return handle;
}
