// The archive-aware file layer: the archive table, the open-file table and
// the twelve operations installed into the file-access table.

#include "archive/archive_layer.h"

#include <unistd.h>

#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <vector>

#include "archive/archive_reader.h"
#include "platform/kit.h"
#include "platform/sjis.h"

namespace {

// Open-file handles are a table index with these four top bits set. Every valid handle is
// therefore a negative int, and 0 can report failure.
constexpr int kMaxArchives = 4096;
constexpr int kMaxOpenFiles = 32768;
constexpr uint32_t kHandleBits = 0xF0000000u;

// An archive kept open by the layer. refCount counts the open files and searches using it; at zero
// the archive stays open for reuse until a sweep.
struct ArchiveSlot {
  int32_t refCount;
  ArchiveContext archive;
  std::string path;  // the candidate name, relative to `root`
  std::string root;  // the working folder it was found from
};

struct OpenFileRecord {
  uint32_t isArchived;
  PlainFile* plainFile;
  int32_t archiveSlot;
  ArchiveStream stream;
};

struct PathFindState {
  uint32_t isArchived;
  int32_t archiveSlot;
  ArchiveFindState* archiveFind;
  PlainFind* plainFind;
};

// The last archive found. A path in the same working folder whose folder part equals archivePath's
// first prefixLength bytes reuses slot without probing files. Example: "STATUS\A.BMP" caches
// "STATUS.DXA" with prefix length 6, so "STATUS\B.BMP" hits.
struct LocateCache {
  std::string root, archivePath;
  size_t prefixLength = 0;  // 0: nothing cached
  int slot = -1;
};

// All of the layer's state in one instance. lock is taken by open, close, layer end and the
// archive steps of find-first and find-close.
struct Layer {
  bool started = false;
  std::mutex lock;
  char extension[64] = {};
  bool keySet = false;
  char keyString[kArchiveKeyStringMax + 1] = {};
  int archiveLimit = kMaxArchives, fileLimit = kMaxOpenFiles;
  std::unique_ptr<ArchiveSlot> archives[kMaxArchives];
  int archiveCount = 0;
  std::unique_ptr<OpenFileRecord> files[kMaxOpenFiles];
  int fileCount = 0;
  std::vector<std::unique_ptr<PathFindState>> finds;
  LocateCache cache;
};

Layer& L() {
  static Layer layer;
  return layer;
}

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// Empty when getcwd fails, which makes ArchiveLocate give up.
std::string WorkingFolder() {
  char buf[4096];
  return getcwd(buf, sizeof buf) ? std::string(buf) : std::string();
}

// The path the archive file is opened by: absolute, so that its streams
// still find it after a change of folder, unless the working folder has no
// Shift-JIS spelling; then the candidate itself.
std::string OpenPathOf(const std::string& root, const std::string& candidate) {
  std::string host;
  if (!GamePathToHost(candidate.c_str(), &host)) return {};
  std::string absolute = root + "/" + host;
  std::string sjis = Utf8ToSjis(absolute);
  // The relative candidate is used instead when the absolute path does not come back unchanged
  // from UTF-8 to Shift-JIS and back, or would not fit the context's path.
  if (SjisToUtf8(sjis) != absolute || sjis.size() >= sizeof ArchiveContext::path) return candidate;
  return sjis;
}

// Closes every archive that no file or search references. It runs when the table is full and at
// layer end.
void ArchiveTableSweep() {
  Layer& l = L();
  for (auto& a : l.archives) {
    if (a && a->refCount == 0) {
      ArchiveClose(&a->archive);
      a.reset();
      l.archiveCount--;
    }
  }
}

// A slot holding the archive with one more reference, or -1.
int ArchiveTableOpen(const std::string& root, const std::string& candidate, int hint) {
  Layer& l = L();
  auto same = [&](int i) {
    return l.archives[i] && l.archives[i]->path == candidate && l.archives[i]->root == root;
  };
  // The hint (the cached slot) is checked first to skip the scan. A match needs both the name and
  // the working folder, so the same relative name under another folder is a separate archive.
  if (hint >= 0 && hint < kMaxArchives && same(hint)) {
    l.archives[hint]->refCount++;
    return hint;
  }
  for (int i = 0; i < kMaxArchives; i++) {
    if (same(i)) {
      l.archives[i]->refCount++;
      return i;
    }
  }
  if (candidate.size() > kArchivePathMax) return -1;
  if (!GameFileExists(candidate.c_str())) return -1;
  if (l.archiveCount >= l.archiveLimit) ArchiveTableSweep();
  if (l.archiveCount >= l.archiveLimit) return -1;
  int free = -1;
  for (int i = 0; i < kMaxArchives && free < 0; i++)
    if (!l.archives[i]) free = i;
  if (free < 0) return -1;
  auto slot = std::unique_ptr<ArchiveSlot>(new (std::nothrow) ArchiveSlot{});
  if (!slot) return -1;
  std::string openPath = OpenPathOf(root, candidate);
  // On any failure here the new slot is freed by its unique_ptr and the table is unchanged.
  if (openPath.empty() ||
      ArchiveOpenFile(&slot->archive, openPath.c_str(), l.keySet ? l.keyString : nullptr) != 0)
    return -1;
  slot->refCount = 1;
  slot->path = candidate;
  slot->root = root;
  l.archives[free] = std::move(slot);
  l.archiveCount++;
  return free;
}

// Example: handle 0xF0000005 gives slot 5. A value without all four top bits, such as 0 or any
// positive int, gives null, as does a slot at or above 32768.
OpenFileRecord* RecordOf(int handle) {
  uint32_t h = static_cast<uint32_t>(handle);
  if ((h & kHandleBits) != kHandleBits) return nullptr;
  uint32_t slot = h & ~kHandleBits;
  if (slot >= static_cast<uint32_t>(kMaxOpenFiles)) return nullptr;
  return L().files[slot].get();
}

PathFindState* FindOf(int search) {
  auto& finds = L().finds;
  if (search < 0 || static_cast<size_t>(search) >= finds.size()) return nullptr;
  return finds[static_cast<size_t>(search)].get();
}

int StartHook() { return ArchivePathLayerStart(); }
int EndHook() { return ArchivePathLayerEnd(); }

// The entries are positional, so their order must match the fields of FileAccessTable.
const FileAccessTable kTable = {
    ArchivePathOpen,   ArchivePathClose,     ArchivePathTell,     ArchivePathSeek,
    ArchivePathRead,   ArchivePathEof,       ArchivePathIdle,     ArchivePathChangeDir,
    ArchivePathGetDir, ArchivePathFindFirst, ArchivePathFindNext, ArchivePathFindClose,
};
const FileLayerHooks kHooks = {&kTable, StartHook, EndHook};

}  // namespace

// --- settings and life cycle -----------------------------------------------------------

void ArchiveSetExtension(const char* extension) {
  Layer& l = L();
  size_t n = extension ? strnlen(extension, sizeof l.extension) : 0;
  // Example: a 64-byte string gives strnlen 64, which clears the setting, and ArchiveLocate then
  // uses "DXA".
  if (n == 0 || n >= sizeof l.extension) {
    l.extension[0] = '\0';
  } else {
    std::memcpy(l.extension, extension, n + 1);
  }
}

void ArchiveSetKey(const char* keyString) {
  Layer& l = L();
  // keySet tells null (no key string passed to ArchiveOpenFile) apart from an empty string. A
  // longer string is cut to twelve bytes. Only ArchiveTableOpen reads these, when it opens a new
  // archive.
  l.keySet = keyString != nullptr;
  size_t n = keyString ? strnlen(keyString, kArchiveKeyStringMax) : 0;
  std::memcpy(l.keyString, keyString ? keyString : "", n);
  l.keyString[n] = '\0';
}

void ArchiveFileLayerRegister() { FileLayerRegister(&kHooks); }

const FileAccessTable& ArchivePathTable() { return kTable; }

int ArchivePathLayerStart() {
  Layer& l = L();
  // ArchivePathOpen also starts the layer on first use, so an explicit start after that returns
  // -1.
  if (l.started) return -1;
  l.started = true;
  return 0;
}

int ArchivePathLayerEnd() {
  Layer& l = L();
  if (!l.started) return -1;
  std::lock_guard<std::mutex> guard(l.lock);
  // Archives still referenced by open files or searches stay open.
  ArchiveTableSweep();
  l.started = false;
  return 0;
}

void ArchivePathLayerSetLimits(int archives, int files) {
  Layer& l = L();
  // Zero, a negative value or the full table size restores that table's default. Example: (2, 0)
  // allows 2 archives and 32768 files.
  l.archiveLimit = archives > 0 && archives < kMaxArchives ? archives : kMaxArchives;
  l.fileLimit = files > 0 && files < kMaxOpenFiles ? files : kMaxOpenFiles;
}

int ArchiveTableCount() { return L().archiveCount; }
int ArchivePathOpenCount() { return L().fileCount; }

// --- inner operations ------------------------------------------------------------------

int PathMakeFull(const char* path, std::string* full) {
  full->clear();
  if (!path) return 0;
  size_t len = strnlen(path, kArchivePathMax + 1);
  if (len > kArchivePathMax) return -1;
  if (IsSeparator(path[0]) || (len >= 2 && path[1] == ':')) return -1;
  std::vector<std::string> parts;
  std::string cur;
  for (size_t i = 0; i < len; i++) {
    unsigned char c = static_cast<unsigned char>(path[i]);
    // A lead byte keeps its trail byte with it, unchanged. A trail byte equal to a separator or a
    // lower-case letter is neither split on nor upper-cased. A lead byte at the very end counts
    // alone.
    if (SjisIsLead(c) && i + 1 < len) {
      cur.append(path + i, 2);
      i++;
    } else if (IsSeparator(path[i])) {
      if (cur == "..") {
        if (parts.empty()) return -1;  // above the working folder
        parts.pop_back();
      } else if (!cur.empty() && cur != ".") {
        parts.push_back(cur);
      }
      cur.clear();
    } else {
      cur.push_back(static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c));
    }
  }
  // The last component is the file's own name, "." and ".." included.
  if (!cur.empty()) parts.push_back(cur);
  for (size_t i = 0; i < parts.size(); i++) {
    if (i) full->push_back('\\');
    full->append(parts[i]);
  }
  return full->size() > kArchivePathMax ? -1 : 0;
}

int ArchiveLocate(const char* path, int* slot, std::string* archivePath, std::string* inside) {
  Layer& l = L();
  std::string full;
  if (PathMakeFull(path, &full) != 0) return -1;
  const std::string root = WorkingFolder();
  if (root.empty()) return -1;

  // The cache is tried first. The prefix must be followed by a backslash, so "STATUSX\A" does not
  // reuse "STATUS.DXA".
  LocateCache& cache = l.cache;
  if (cache.prefixLength > 0 && cache.root == root && full.size() > cache.prefixLength &&
      full.compare(0, cache.prefixLength, cache.archivePath, 0, cache.prefixLength) == 0 &&
      full[cache.prefixLength] == '\\') {
    int s = ArchiveTableOpen(root, cache.archivePath, cache.slot);
    if (s < 0) return -1;
    *slot = s;
    if (archivePath) *archivePath = cache.archivePath;
    if (inside) *inside = full.substr(cache.prefixLength + 1);
    return 0;
  }

  // Candidates go from the component nearest the working folder outward: "A\B\C.BMP" tries
  // "A.DXA", then "A\B.DXA". The last component is never tried, so a one-component path finds
  // nothing.
  const std::string extension = l.extension[0] ? l.extension : "DXA";
  size_t start = 0;
  while (start < full.size()) {
    // Components end at backslashes; a two-byte character stays whole.
    size_t end = start;
    while (end < full.size() && full[end] != '\\')
      end += SjisIsLead(static_cast<unsigned char>(full[end])) ? 2 : 1;
    if (end >= full.size() || end == start) return -1;  // the file's own name
    std::string candidate = full.substr(0, end) + "." + extension;
    int s = ArchiveTableOpen(root, candidate, -1);
    if (s >= 0) {
      cache = {root, candidate, end, s};
      *slot = s;
      if (archivePath) *archivePath = candidate;
      if (inside) *inside = full.substr(end + 1);
      return 0;
    }
    start = end + 1;
  }
  return -1;
}

// Only lowers the count; the archive stays open until a sweep.
int ArchiveTableRelease(int slot) {
  Layer& l = L();
  if (slot < 0 || slot >= kMaxArchives || !l.archives[slot] || l.archives[slot]->refCount <= 0)
    return -1;
  l.archives[slot]->refCount--;
  return 0;
}

// --- the twelve operations -------------------------------------------------------------

int ArchivePathOpen(const char* path, int, int, int) {
  Layer& l = L();
  if (!l.started) ArchivePathLayerStart();
  std::lock_guard<std::mutex> guard(l.lock);
  if (!path || strnlen(path, kArchivePathMax + 1) > kArchivePathMax) return 0;
  // The limit is checked before any allocation. No free slot and a failed allocation both end in
  // the same log line and 0.
  if (l.fileCount >= l.fileLimit) {
    LogWrite("同時に開けるファイルの数が限界を超えました\n");
    return 0;
  }
  int index = -1;
  for (int i = 0; i < kMaxOpenFiles && index < 0; i++)
    if (!l.files[i]) index = i;
  auto record =
      std::unique_ptr<OpenFileRecord>(index < 0 ? nullptr : new (std::nothrow) OpenFileRecord{});
  if (!record) {
    LogWrite("ファイルの情報を格納するメモリの確保に失敗しました\n");
    return 0;
  }
  int slot;
  std::string inside;
  // Paths ArchiveLocate refuses, including absolute host paths, fall through to the plain file by
  // the caller's own spelling, not the upper-cased one.
  if (ArchiveLocate(path, &slot, nullptr, &inside) != 0) {
    // No archive stands for the path: the plain file, by the caller's path.
    record->plainFile = PlainFileOpen(path);
    if (!record->plainFile) return 0;
  } else {
    record->isArchived = 1;
    record->archiveSlot = slot;
    // On failure the reference taken by ArchiveLocate is given back, and the record is freed by
    // its unique_ptr.
    if (ArchiveStreamOpen(&record->stream, &l.archives[slot]->archive, inside.c_str()) != 0) {
      LogWrite("ＤＸＡファイルの中に指定のファイルは見つかりませんでした\n");
      ArchiveTableRelease(slot);
      return 0;
    }
  }
  l.files[index] = std::move(record);
  l.fileCount++;
  return static_cast<int>(kHandleBits | static_cast<uint32_t>(index));
}

int ArchivePathClose(int handle) {
  Layer& l = L();
  std::lock_guard<std::mutex> guard(l.lock);
  OpenFileRecord* r = RecordOf(handle);
  if (!r) return -1;
  // The stream, opened on the slot's archive, is closed before the reference on that slot is
  // dropped.
  if (r->isArchived) {
    ArchiveStreamClose(&r->stream);
    ArchiveTableRelease(r->archiveSlot);
  } else {
    PlainFileClose(r->plainFile);
  }
  l.files[static_cast<uint32_t>(handle) & ~kHandleBits].reset();
  l.fileCount--;
  return 0;
}

int64_t ArchivePathTell(int handle) {
  OpenFileRecord* r = RecordOf(handle);
  if (!r) return -1;
  return r->isArchived ? ArchiveStreamTell(&r->stream) : PlainFileTell(r->plainFile);
}

int ArchivePathSeek(int handle, int64_t offset, int origin) {
  OpenFileRecord* r = RecordOf(handle);
  if (!r) return -1;
  return r->isArchived ? ArchiveStreamSeek(&r->stream, offset, origin)
                       : PlainFileSeek(r->plainFile, offset, origin);
}

int64_t ArchivePathRead(void* buffer, size_t elementSize, size_t count, int handle) {
  OpenFileRecord* r = RecordOf(handle);
  if (!r) return -1;
  if (elementSize == 0 || count == 0 || !buffer) return 0;
  if (!r->isArchived)
    return static_cast<int64_t>(PlainFileRead(buffer, elementSize, count, r->plainFile));
  size_t bytes;
  // An overflowing product asks for as much as the stream has. Example: 3 elements of 4 bytes with
  // 10 bytes left report 2 while the position moves by 10, if the stream returns 10.
  if (__builtin_mul_overflow(elementSize, count, &bytes)) bytes = SIZE_MAX;
  // A last partial element is copied and counted in the position, but
  // only whole elements in the result.
  return static_cast<int64_t>(ArchiveStreamRead(&r->stream, buffer, bytes) / elementSize);
}

int ArchivePathEof(int handle) {
  OpenFileRecord* r = RecordOf(handle);
  if (!r) return -1;
  return r->isArchived ? ArchiveStreamEof(&r->stream) : PlainFileEof(r->plainFile);
}

int ArchivePathIdle(int handle) { return RecordOf(handle) ? 1 : -1; }

// Folder changes go to the plain layer. A new working folder also makes the locate cache miss,
// since the cache is keyed on the folder.
int ArchivePathChangeDir(const char* path) { return FileAccessPlain().changeDir(path); }

int ArchivePathGetDir(char* buffer256) { return FileAccessPlain().getDir(buffer256); }

int ArchivePathFindFirst(const char* pattern, FileFindInfo* info) {
  Layer& l = L();
  if (!pattern || strnlen(pattern, kArchivePathMax + 1) > kArchivePathMax) return -1;
  auto state = std::unique_ptr<PathFindState>(new (std::nothrow) PathFindState{});
  if (!state) return -1;
  {
    std::lock_guard<std::mutex> guard(l.lock);
    int slot;
    std::string inside;
    // On success info already holds the first match. A failed search gives back the reference it
    // took.
    if (ArchiveLocate(pattern, &slot, nullptr, &inside) == 0) {
      state->isArchived = 1;
      state->archiveSlot = slot;
      state->archiveFind = ArchiveFindFirst(&l.archives[slot]->archive, inside.c_str(), info);
      if (!state->archiveFind) {
        ArchiveTableRelease(slot);
        return -1;
      }
    }
  }
  if (!state->isArchived) {
    state->plainFind = PlainFindFirst(pattern, info);
    if (!state->plainFind) return -1;
  }
  // Search numbers reuse the first freed entry, or else grow the vector. They are small
  // non-negative ints, kept apart from file handles.
  auto& finds = l.finds;
  for (size_t i = 0; i < finds.size(); i++) {
    if (!finds[i]) {
      finds[i] = std::move(state);
      return static_cast<int>(i);
    }
  }
  finds.push_back(std::move(state));
  return static_cast<int>(finds.size() - 1);
}

int ArchivePathFindNext(int search, FileFindInfo* info) {
  PathFindState* s = FindOf(search);
  if (!s) return -1;
  return s->isArchived ? ArchiveFindNext(s->archiveFind, info) : PlainFindNext(s->plainFind, info);
}

// Freeing the entry makes its number reusable by the next FindFirst.
int ArchivePathFindClose(int search) {
  PathFindState* s = FindOf(search);
  if (!s) return -1;
  if (s->isArchived) {
    ArchiveFindClose(s->archiveFind);
    std::lock_guard<std::mutex> guard(L().lock);
    ArchiveTableRelease(s->archiveSlot);
  } else {
    PlainFindClose(s->plainFind);
  }
  L().finds[static_cast<size_t>(search)].reset();
  return 0;
}
