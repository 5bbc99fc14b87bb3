// Host files beneath the file-access table, and the files the game writes.

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "platform/file.h"
#include "platform/sjis.h"

namespace {
// Copies Shift-JIS text into a fixed field, cut on a character boundary.
void CopyName(char* dst, size_t size, const std::string& src) {
  // SjisCutLength stops before any two-byte character that would cross size - 1, so the terminator
  // always fits and no lead byte is left without its trail. size must be at least 1.
  size_t n = SjisCutLength(src, size - 1);
  std::memcpy(dst, src.data(), n);
  dst[n] = '\0';
}
}  // namespace

// Wraps a stdio stream with its own end flag. Only a short read sets the flag and only a
// successful seek clears it.
struct PlainFile {
  FILE* file;
  bool atEnd;
};

// Maps the game path to a host path first, then accepts only regular files, so a folder fails with
// null instead of opening.
PlainFile* PlainFileOpen(const char* gamePath) {
  std::string host;
  if (!GamePathToHost(gamePath, &host)) return nullptr;
  struct stat st;
  if (stat(host.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return nullptr;
  FILE* f = std::fopen(host.c_str(), "rb");
  if (!f) return nullptr;
  return new PlainFile{f, false};
}

// Returns -1 only for a null handle. Otherwise it closes the stream and frees the handle.
int PlainFileClose(PlainFile* file) {
  if (!file) return -1;
  std::fclose(file->file);
  delete file;
  return 0;
}

// Gives -1 for a null handle; otherwise it returns whatever ftello gives, which is also -1 on
// error.
int64_t PlainFileTell(PlainFile* file) {
  return file ? static_cast<int64_t>(ftello(file->file)) : -1;
}

// Origin 1 is relative to the current position, 2 is relative to the end, and any other value is
// relative to the start.
int PlainFileSeek(PlainFile* file, int64_t offset, int origin) {
  if (!file) return -1;
  int whence = origin == 1 ? SEEK_CUR : origin == 2 ? SEEK_END : SEEK_SET;
  if (fseeko(file->file, static_cast<off_t>(offset), whence) != 0) return -1;
  file->atEnd = false;
  return 0;
}

// A zero element size returns 0 without reading and leaves the end flag alone. Any count short of
// the request, whether from end of file or from an error, marks the end.
size_t PlainFileRead(void* buffer, size_t elementSize, size_t count, PlainFile* file) {
  if (!file || elementSize == 0) return 0;
  size_t n = std::fread(buffer, elementSize, count, file->file);
  if (n < count) file->atEnd = true;
  return n;
}

// Returns -1 at the end or for a null handle, and 0 otherwise. It reflects the last read, not the
// position, so a read that stops exactly at the file's end does not set it.
int PlainFileEof(PlainFile* file) { return (!file || file->atEnd) ? -1 : 0; }

// Takes the size from the open descriptor rather than from the path.
int64_t PlainFileSize(PlainFile* file) {
  if (!file) return -1;
  struct stat st;
  if (fstat(fileno(file->file), &st) != 0) return -1;
  return static_cast<int64_t>(st.st_size);
}

// --- folder searches ---------------------------------------------------------

namespace {

// Folds only ASCII capitals; bytes of 0x80 and above pass unchanged.
unsigned char Fold(unsigned char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c - 'A' + 'a') : c;
}

// '?' and '*' over Shift-JIS names, ASCII case folded; '?' takes one character.
bool WildMatch(const char* p, const char* s) {
  // An empty pattern matches only an empty name.
  if (*p == '\0') return *s == '\0';
  if (*p == '*') {
    // '*' tries the rest of the pattern at every character boundary of the name, its end included.
    // For example, "*.x" against "ab.x" tries "ab.x", then "b.x", then matches ".x".
    for (const char* t = s;;) {
      if (WildMatch(p + 1, t)) return true;
      if (*t == '\0') return false;
      t += (SjisIsLead(static_cast<unsigned char>(*t)) && t[1]) ? 2 : 1;
    }
  }
  if (*s == '\0') return false;
  // A lead byte followed by a trail counts as one two-byte character. A lead byte at the very end
  // counts as one byte.
  size_t ns = (SjisIsLead(static_cast<unsigned char>(*s)) && s[1]) ? 2 : 1;
  if (*p == '?') return WildMatch(p + 1, s + ns);
  size_t np = (SjisIsLead(static_cast<unsigned char>(*p)) && p[1]) ? 2 : 1;
  // A one-byte pattern character never matches half of a two-byte name character, and the reverse
  // holds too.
  if (np != ns) return false;
  for (size_t i = 0; i < np; i++) {
    if (Fold(static_cast<unsigned char>(p[i])) != Fold(static_cast<unsigned char>(s[i])))
      return false;
  }
  return WildMatch(p + np, s + ns);
}

// Stores the year, month, day, hour, minute and second in local time; tm counts years from 1900
// and months from 0.
void FillDate(uint32_t out[6], time_t t) {
  struct tm tmv;
  localtime_r(&t, &tmv);
  out[0] = static_cast<uint32_t>(tmv.tm_year + 1900);
  out[1] = static_cast<uint32_t>(tmv.tm_mon + 1);
  out[2] = static_cast<uint32_t>(tmv.tm_mday);
  out[3] = static_cast<uint32_t>(tmv.tm_hour);
  out[4] = static_cast<uint32_t>(tmv.tm_min);
  out[5] = static_cast<uint32_t>(tmv.tm_sec);
}

// Splits "a\b\c*.x" into the folder "a\b" and the last component.
void SplitLast(const std::string& path, std::string* dir, std::string* last) {
  // Remembers the last separator that is not the trail byte of a two-byte character, because a
  // Shift-JIS trail byte can equal '\\'.
  size_t cut = std::string::npos;
  for (size_t i = 0; i < path.size(); i++) {
    unsigned char c = static_cast<unsigned char>(path[i]);
    if (SjisIsLead(c) && i + 1 < path.size()) {
      i++;
    } else if (c == '\\' || c == '/') {
      cut = i;
    }
  }
  // With no separator the folder part is empty and the whole path is the pattern.
  if (cut == std::string::npos) {
    dir->clear();
    *last = path;
  } else {
    *dir = path.substr(0, cut);
    *last = path.substr(cut + 1);
  }
}

}  // namespace

// Holds every match, all read by PlainFindFirst; next indexes the entry that the following
// PlainFindNext returns.
struct PlainFind {
  std::vector<FileFindInfo> entries;
  size_t next = 0;
};

PlainFind* PlainFindFirst(const char* pattern, FileFindInfo* info) {
  if (!pattern) return nullptr;
  std::string dir, last;
  SplitLast(pattern, &dir, &last);
  std::string hostDir;
  // An empty folder part comes either from a bare name, which is searched in the current folder,
  // or from a single leading '/', as in "/x*", which is searched at the root.
  if (dir.empty()) {
    hostDir.assign(1, pattern[0] == '/' ? '/' : '.');
  } else if (!GamePathToHost(dir.c_str(), &hostDir)) {
    return nullptr;
  }
  DIR* d = opendir(hostDir.c_str());
  if (!d) return nullptr;
  auto* find = new PlainFind;
  // Names are converted to Shift-JIS before matching, so the pattern and the stored names share
  // one encoding. The stat still uses the host name.
  while (dirent* e = readdir(d)) {
    std::string name = Utf8ToSjis(e->d_name);
    if (!WildMatch(last.c_str(), name.c_str())) continue;
    FileFindInfo fi{};
    CopyName(fi.name, sizeof fi.name, name);
    struct stat st;
    std::string full = hostDir + "/" + e->d_name;
    // When stat fails, the entry is still listed, with zero size, flag and dates.
    if (stat(full.c_str(), &st) == 0) {
      fi.isDirectory = S_ISDIR(st.st_mode) ? 1 : 0;
      fi.size = fi.isDirectory ? 0 : static_cast<uint64_t>(st.st_size);
      FillDate(fi.created, st.st_ctime);
      FillDate(fi.lastWrite, st.st_mtime);
    }
    find->entries.push_back(fi);
  }
  closedir(d);
  // No match returns null rather than an empty search, so there is no handle to close.
  if (find->entries.empty()) {
    delete find;
    return nullptr;
  }
  // The first match goes out now, so next starts at 1.
  if (info) *info = find->entries[0];
  find->next = 1;
  return find;
}

int PlainFindNext(PlainFind* find, FileFindInfo* info) {
  // Returns -1 for a null search and once every entry has been handed out.
  if (!find || find->next >= find->entries.size()) return -1;
  if (info) *info = find->entries[find->next];
  find->next++;
  return 0;
}

int PlainFindClose(PlainFind* find) {
  delete find;
  return 0;
}

// --- files the game writes ------------------------------------------------------

FILE* GameFileOpen(const char* gamePath, const char* mode) {
  std::string host;
  if (!GamePathToHost(gamePath, &host)) return nullptr;
  return std::fopen(host.c_str(), mode);
}

// Both paths must map to host paths before anything is renamed.
int GameFileRename(const char* fromGamePath, const char* toGamePath) {
  std::string from, to;
  if (!GamePathToHost(fromGamePath, &from) || !GamePathToHost(toGamePath, &to)) return -1;
  return std::rename(from.c_str(), to.c_str()) == 0 ? 0 : -1;
}

// On POSIX, std::remove deletes an empty folder as well as a file.
int GameFileRemove(const char* gamePath) {
  std::string host;
  if (!GamePathToHost(gamePath, &host)) return -1;
  return std::remove(host.c_str()) == 0 ? 0 : -1;
}

// True for any existing entry, folders included.
bool GameFileExists(const char* gamePath) {
  std::string host;
  if (!GamePathToHost(gamePath, &host)) return false;
  struct stat st;
  return stat(host.c_str(), &st) == 0;
}

// An existing folder counts as success and an existing file as failure. A new folder asks for mode
// 0777, which the process umask reduces.
int GameMakeDir(const char* gamePath) {
  std::string host;
  if (!GamePathToHost(gamePath, &host)) return -1;
  struct stat st;
  if (stat(host.c_str(), &st) == 0) return S_ISDIR(st.st_mode) ? 0 : -1;
  return mkdir(host.c_str(), 0777) == 0 ? 0 : -1;
}

// Owns the open directory stream and one entry that each GameReadDir overwrites, so a returned
// pointer holds only until the next read or the close.
struct GameDir {
  DIR* dir;
  GameDirEntry entry;
};

GameDir* GameOpenDir(const char* gamePath) {
  std::string host;
  if (!GamePathToHost(gamePath, &host)) return nullptr;
  DIR* d = opendir(host.c_str());
  if (!d) return nullptr;
  return new GameDir{d, {}};
}

// Returns null at the end of the listing as well as for a null handle.
GameDirEntry* GameReadDir(GameDir* dir) {
  if (!dir) return nullptr;
  dirent* e = readdir(dir->dir);
  if (!e) return nullptr;
  std::string name = Utf8ToSjis(e->d_name);
  CopyName(dir->entry.d_name, sizeof dir->entry.d_name, name);
  return &dir->entry;
}

int GameCloseDir(GameDir* dir) {
  if (!dir) return -1;
  closedir(dir->dir);
  delete dir;
  return 0;
}
