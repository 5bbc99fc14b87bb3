// The file-access table and the game's read functions on top of it.

#include <unistd.h>

#include <cstring>
#include <vector>

#include "platform/file.h"
#include "platform/sjis.h"
#include "platform/src/kit_internal.h"

namespace {

// --- the plain-file table: host files under handles with the top bits set ---

constexpr int kHandleBits = static_cast<int>(0xF0000000u);
// This caps the plain-file table: PlainOpen refuses a new slot once this many exist.
constexpr int kMaxPlainFiles = 32768;

// A function-local static, so the table is built on first use whatever the order of static
// initialisation.
std::vector<PlainFile*>& PlainSlots() {
  static std::vector<PlainFile*> slots;
  return slots;
}
std::vector<PlainFind*>& FindSlots() {
  static std::vector<PlainFind*> slots;
  return slots;
}

// A handle is valid only with all four top bits set; the low 28 bits are the slot. For example,
// 0xF0000003 maps to slot 3. A closed slot or one past the end gives null.
PlainFile* PlainFromHandle(int handle) {
  if ((static_cast<unsigned>(handle) & 0xF0000000u) != 0xF0000000u) return nullptr;
  size_t slot = static_cast<unsigned>(handle) & 0x0FFFFFFFu;
  auto& slots = PlainSlots();
  return slot < slots.size() ? slots[slot] : nullptr;
}

// Free slots are reused before the table grows. Failure returns 0, which FileOpen also treats as
// no file.
int PlainOpen(const char* path, int, int, int) {
  PlainFile* f = PlainFileOpen(path);
  if (!f) return 0;
  auto& slots = PlainSlots();
  for (size_t i = 0; i < slots.size(); i++) {
    if (!slots[i]) {
      slots[i] = f;
      return kHandleBits | static_cast<int>(i);
    }
  }
  if (slots.size() >= kMaxPlainFiles) {
    PlainFileClose(f);
    return 0;
  }
  slots.push_back(f);
  return kHandleBits | static_cast<int>(slots.size() - 1);
}

int PlainClose(int handle) {
  PlainFile* f = PlainFromHandle(handle);
  if (!f) return -1;
  // The slot is cleared before the host file is closed, so the handle stops resolving even if the
  // close fails.
  PlainSlots()[static_cast<unsigned>(handle) & 0x0FFFFFFFu] = nullptr;
  return PlainFileClose(f);
}

int64_t PlainTell(int handle) {
  PlainFile* f = PlainFromHandle(handle);
  return f ? PlainFileTell(f) : -1;
}

int PlainSeek(int handle, int64_t offset, int origin) {
  PlainFile* f = PlainFromHandle(handle);
  return f ? PlainFileSeek(f, offset, origin) : -1;
}

int64_t PlainRead(void* buffer, size_t elementSize, size_t count, int handle) {
  PlainFile* f = PlainFromHandle(handle);
  if (!f) return -1;
  return static_cast<int64_t>(PlainFileRead(buffer, elementSize, count, f));
}

int PlainEof(int handle) {
  PlainFile* f = PlainFromHandle(handle);
  return f ? PlainFileEof(f) : -1;
}

// Reports 1 for any live handle; there is no pending work to wait for.
int PlainIdle(int handle) { return PlainFromHandle(handle) ? 1 : -1; }

int PlainChangeDir(const char* path) {
  std::string host;
  if (!GamePathToHost(path, &host)) return -1;
  return chdir(host.c_str()) == 0 ? 0 : -1;
}

// The caller's buffer must hold 256 bytes. The host path is converted to Shift-JIS and cut to the
// length SjisCutLength allows within 255 bytes, leaving room for the terminator.
int PlainGetDir(char* buffer256) {
  char buf[4096];
  if (!getcwd(buf, sizeof buf)) {
    buffer256[0] = '\0';
    return -1;
  }
  std::string s = Utf8ToSjis(buf);
  size_t n = SjisCutLength(s, 255);
  std::memcpy(buffer256, s.data(), n);
  buffer256[n] = '\0';
  return 0;
}

// Search handles are bare slot indices without the top-bit tag, numbered apart from file handles.
int PlainFindFirstOp(const char* pattern, FileFindInfo* info) {
  PlainFind* find = PlainFindFirst(pattern, info);
  if (!find) return -1;
  auto& slots = FindSlots();
  for (size_t i = 0; i < slots.size(); i++) {
    if (!slots[i]) {
      slots[i] = find;
      return static_cast<int>(i);
    }
  }
  slots.push_back(find);
  return static_cast<int>(slots.size() - 1);
}

PlainFind* FindFromHandle(int search) {
  auto& slots = FindSlots();
  if (search < 0 || static_cast<size_t>(search) >= slots.size()) return nullptr;
  return slots[static_cast<size_t>(search)];
}

int PlainFindNextOp(int search, FileFindInfo* info) {
  PlainFind* find = FindFromHandle(search);
  return find ? PlainFindNext(find, info) : -1;
}

int PlainFindCloseOp(int search) {
  PlainFind* find = FindFromHandle(search);
  if (!find) return -1;
  FindSlots()[static_cast<size_t>(search)] = nullptr;
  return PlainFindClose(find);
}

// Positional initialisation: the order must match the member order of FileAccessTable.
const FileAccessTable kPlainTable = {
    PlainOpen, PlainClose,     PlainTell,   PlainSeek,        PlainRead,       PlainEof,
    PlainIdle, PlainChangeDir, PlainGetDir, PlainFindFirstOp, PlainFindNextOp, PlainFindCloseOp,
};

const FileAccessTable* gTable = &kPlainTable;
const FileLayerHooks* gHooks = nullptr;
// Filled by FileLayerStartInternal and used by FileLayerEndInternal to return to the folder that
// was current at start.
char gStartDir[256];
bool gLayerStarted = false;

}  // namespace

const FileAccessTable& FileAccess() { return *gTable; }
const FileAccessTable& FileAccessPlain() { return kPlainTable; }
void FileAccessSet(const FileAccessTable* table) { gTable = table ? table : &kPlainTable; }
void FileLayerRegister(const FileLayerHooks* hooks) { gHooks = hooks; }

// The hooks' start and table are applied once, until the next end. The start folder is always
// read, through whichever table is then current.
void FileLayerStartInternal() {
  if (gHooks && !gLayerStarted) {
    if (gHooks->start) gHooks->start();
    if (gHooks->table) FileAccessSet(gHooks->table);
    gLayerStarted = true;
  }
  gTable->getDir(gStartDir);
}

void FileLayerEndInternal() {
  if (gStartDir[0]) {
    // The start folder is a host path here; change back to it directly.
    std::string host = SjisToUtf8(gStartDir);
    // A failed chdir is ignored on purpose.
    if (chdir(host.c_str()) != 0) {
      // Nothing to do: the folder went away while we ran.
    }
  }
  if (gLayerStarted) {
    if (gHooks && gHooks->end) gHooks->end();
    // Falls back to the plain table once the hooks have ended.
    FileAccessSet(nullptr);
    gLayerStarted = false;
  }
}

// --- the game's read functions -------------------------------------------------

int FileOpen(const char* path, int async) {
  if (!path) return 0;
  // A table that returns -1 on failure is mapped to 0, the game's "no file".
  int h = gTable->open(path, 0, 0, async);
  return h == -1 ? 0 : h;
}

int FileClose(int handle) { return handle == 0 ? -1 : gTable->close(handle); }

// The byte is read as unsigned char, so 0xFF comes back as 255, never as the -1 of failure.
int FileReadChar(int handle) {
  if (handle == 0) return -1;
  unsigned char c;
  if (gTable->read(&c, 1, 1, handle) != 1) return -1;
  return c;
}

// With size 4 and the line "abcde\n", only "abc" is kept and "de" is read and dropped, returning
// 0. A two-byte character that does not fit marks the line full rather than being split. An empty
// line gives "" and 0; only a read that gets no byte at all returns -1.
int FileReadLine(char* buffer, int size, int handle) {
  if (!buffer || size <= 0) return -1;
  buffer[0] = '\0';
  if (handle == 0) return -1;
  int len = 0;
  bool any = false;
  bool full = false;
  for (;;) {
    int c = FileReadChar(handle);
    if (c < 0) break;
    any = true;
    if (c == '\n') break;
    if (full) continue;  // the rest of an overlong line is dropped
    if (SjisIsLead(static_cast<unsigned char>(c))) {
      int t = FileReadChar(handle);
      if (t < 0) break;  // a lead byte cut off by the end of the file is dropped
      if (t == '\n') break;
      if (len + 2 > size - 1) {
        full = true;
        continue;
      }
      buffer[len++] = static_cast<char>(c);
      buffer[len++] = static_cast<char>(t);
    } else {
      if (len + 1 > size - 1) {
        full = true;
        continue;
      }
      buffer[len++] = static_cast<char>(c);
    }
  }
  // A CR is removed only when it was stored as the last byte of the line.
  if (len > 0 && buffer[len - 1] == '\r') len--;
  buffer[len] = '\0';
  return any ? 0 : -1;
}

int64_t FileRead(void* buffer, int64_t size, int handle) {
  if (handle == 0 || size < 0) return -1;
  return gTable->read(buffer, 1, static_cast<size_t>(size), handle);
}

// Handle 0 counts as being at the end of the file.
int FileAtEnd(int handle) { return handle == 0 ? 1 : (gTable->eof(handle) != 0 ? 1 : 0); }

int64_t FileTell(int handle) { return handle == 0 ? -1 : gTable->tell(handle); }

int FileSeek(int handle, int64_t offset, int origin) {
  return handle == 0 ? -1 : gTable->seek(handle, offset, origin);
}

int64_t FileSize(int handle) {
  if (handle == 0) return -1;
  int64_t pos = gTable->tell(handle);
  // Origin 2 seeks to the end, so tell gives the size. The old position is then restored with
  // origin 0. For example, at position 10 in a 300-byte file, this returns 300 and leaves the
  // position at 10.
  if (pos < 0 || gTable->seek(handle, 0, 2) != 0) return -1;
  int64_t size = gTable->tell(handle);
  gTable->seek(handle, pos, 0);
  return size;
}

// Reads 64 KiB chunks until a read returns 0 or less. It returns true once the file has opened,
// even if a read fails part way through.
bool FileReadAll(const char* path, std::string* contents) {
  int h = FileOpen(path);
  if (h == 0) return false;
  contents->clear();
  char buf[65536];
  for (;;) {
    int64_t n = gTable->read(buf, 1, sizeof buf, h);
    if (n <= 0) break;
    contents->append(buf, static_cast<size_t>(n));
  }
  FileClose(h);
  return true;
}
