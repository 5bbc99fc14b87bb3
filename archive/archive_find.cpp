// Folder searches inside an archive, with '?' and '*' in the last component.

#include <cstring>
#include <ctime>
#include <new>

#include "archive/archive_internal.h"

// One search's progress. The caller owns it from ArchiveFindFirst until ArchiveFindClose deletes
// it.
struct ArchiveFindState {
  ArchiveContext* archive;
  char pattern[260];  // upper-case
  uint32_t dir;       // directory-table offset of the folder searched
  bool atRoot;
  uint32_t next;  // 0 ".", 1 "..", then entry next - 2
};

namespace {

constexpr uint32_t kNameMax = 1023;

// Upper-cases ASCII letters in place. It steps over the trail byte of each two-byte character, so
// a trail byte in the a-z range stays as it is.
void UpperCase(char* text, int charSetClass) {
  for (char* p = text; *p; p++) {
    uint8_t c = static_cast<uint8_t>(*p);
    if (ArchiveIsLeadByte(charSetClass, c) && p[1]) {
      p++;
    } else if (c >= 'a' && c <= 'z') {
      *p = static_cast<char>(c - 'a' + 'A');
    }
  }
}

// Copies a zero-terminated field of at most `field` bytes, cut to fit
// `size` bytes with its zero, never between the two bytes of a character.
void CopyField(char* dst, size_t size, const uint8_t* src, size_t field, int charSetClass) {
  size_t n = 0;
  while (n < field && src[n]) {
    size_t step = ArchiveIsLeadByte(charSetClass, src[n]) && n + 1 < field && src[n + 1] ? 2 : 1;
    // Example: field 8 and size 4 leave room for 3 bytes. A two-byte character starting at byte 2
    // needs 2 + 2 > 3, so the copy stops at 2 bytes.
    if (n + step > size - 1) break;
    n += step;
  }
  std::memcpy(dst, src, n);
  dst[n] = '\0';
}

// The upper-case (which = 0) or stored (which = 1) name of an entry.
bool EntryName(const ArchiveContext* c, const ArchiveEntry& e, int which, char* out, size_t size) {
  // A 16-bit count heads the 4-byte record head; the count times 4 is the length of each of the
  // two name fields after it, upper-case first. A count of 3 needs 4 + 2 × 12 = 28 bytes in the
  // block. On false, out is untouched.
  if (!ArchiveBlockHas(c, e.nameOffset, 4)) return false;
  const uint8_t* rec = c->block + e.nameOffset;
  uint64_t field = static_cast<uint64_t>(ArchiveU16(rec)) * 4;
  if (!ArchiveBlockHas(c, e.nameOffset + uint64_t{4}, 2 * field)) return false;
  CopyField(out, size, rec + 4 + which * field, static_cast<size_t>(field), c->charSetClass);
  return true;
}

void FillDot(FileFindInfo* info, const char* name) {
  std::memset(info, 0, sizeof *info);
  std::strcpy(info->name, name);
  info->isDirectory = 1;
}

}  // namespace

// Turns a count of 100 ns units since 1601 into local year, month, day, hour, minute and second. A
// time localtime_r cannot convert leaves all six zero.
void FileTimeToDate(uint64_t fileTime, uint32_t date[6]) {
  std::memset(date, 0, 6 * sizeof date[0]);
  // 11644473600 s lie between 1601-01-01 and 1970-01-01.
  time_t t = static_cast<time_t>(static_cast<int64_t>(fileTime / 10000000u) - 11644473600LL);
  struct tm tmv;
  if (!localtime_r(&t, &tmv)) return;
  date[0] = static_cast<uint32_t>(tmv.tm_year + 1900);
  date[1] = static_cast<uint32_t>(tmv.tm_mon + 1);
  date[2] = static_cast<uint32_t>(tmv.tm_mday);
  date[3] = static_cast<uint32_t>(tmv.tm_hour);
  date[4] = static_cast<uint32_t>(tmv.tm_min);
  date[5] = static_cast<uint32_t>(tmv.tm_sec);
}

// Returns 0 when the whole name matches, -1 otherwise. A two-byte pattern character must equal the
// name's two bytes. Example: "*.TXT" against "README.TXT" jumps to the first '.', then matches
// "TXT" byte by byte.
int WildcardMatch(const char* name, const char* pattern, int charSetClass) {
  const uint8_t* n = reinterpret_cast<const uint8_t*>(name);
  const uint8_t* p = reinterpret_cast<const uint8_t*>(pattern);
  while (*n || *p) {
    if (ArchiveIsLeadByte(charSetClass, *p) && p[1]) {
      if (n[0] != p[0] || n[1] != p[1]) return -1;
      n += 2;
      p += 2;
    } else if (*p == '*') {
      while (*p == '*') p++;
      // Trailing stars match whatever is left, even nothing.
      if (!*p) return 0;
      // No backtracking: the name goes on after the first occurrence.
      const uint8_t* hit =
          reinterpret_cast<const uint8_t*>(std::strchr(reinterpret_cast<const char*>(n), *p));
      if (!hit) return -1;
      n = hit + 1;
      p++;
    } else if (*p == '?') {
      if (!*n) return -1;
      n++;
      p++;
    } else {
      if (*n != *p) return -1;
      n++;
      p++;
    }
  }
  return 0;
}

// Splits the pattern after its last separator or colon: "DATA\SUB\*.BMP" searches folder
// "DATA\SUB\" for "*.BMP". Returns a state only when a first match exists, and that match is
// already in info.
ArchiveFindState* ArchiveFindFirst(ArchiveContext* context, const char* pattern,
                                   FileFindInfo* info) {
  if (!context || !context->isOpen || !pattern) return nullptr;
  // The folder part ends at the last colon or separator (its trail bytes
  // of two-byte characters excepted).
  size_t cut = 0;
  for (size_t i = 0; pattern[i]; i++) {
    uint8_t c = static_cast<uint8_t>(pattern[i]);
    if (ArchiveIsLeadByte(context->charSetClass, c) && pattern[i + 1]) {
      i++;
    } else if (c == '\\' || c == '/' || c == ':') {
      cut = i + 1;
    }
  }
  const char* name = pattern + cut;
  // Refuses a name too long for the state's pattern buffer, or a folder part too long for the
  // folder buffer below.
  if (std::strlen(name) >= sizeof ArchiveFindState::pattern || cut > kNameMax) return nullptr;

  auto* state = new (std::nothrow) ArchiveFindState{};
  if (!state) return nullptr;
  state->archive = context;
  std::strcpy(state->pattern, name);
  UpperCase(state->pattern, context->charSetClass);

  // The archive's current folder is borrowed to resolve the folder part and restored right after,
  // so a search never moves it. Only the resolved offset is kept.
  const uint32_t saved = context->currentDir;
  bool ok = true;
  if (cut > 0) {
    char folder[kNameMax + 1];
    std::memcpy(folder, pattern, cut);
    folder[cut] = '\0';
    UpperCase(folder, context->charSetClass);
    ok = ArchiveChangeDir(context, folder, true) == 0;
  }
  state->dir = context->currentDir;
  context->currentDir = saved;
  ArchiveDir d;
  if (ok && ArchiveReadDir(context, state->dir, &d)) {
    state->atRoot = d.parent == kArchiveNone;
    if (ArchiveFindNext(state, info) == 0) return state;
  }
  delete state;
  return nullptr;
}

// Resumes at state->next. Returns 0 with the next match in info (a null info only advances the
// search), or -1 when the folder is exhausted or cannot be read.
int ArchiveFindNext(ArchiveFindState* state, FileFindInfo* info) {
  if (!state) return -1;
  const ArchiveContext* c = state->archive;
  ArchiveDir d;
  if (!ArchiveReadDir(c, state->dir, &d)) return -1;
  // The 64-bit sum keeps count + 2 from wrapping when the count is near the 32-bit limit.
  while (state->next < static_cast<uint64_t>(d.count) + 2) {
    uint32_t index = state->next++;
    if (index < 2) {
      if (index == 1 && state->atRoot) continue;
      const char* dots = index == 0 ? "." : "..";
      if (WildcardMatch(dots, state->pattern, c->charSetClass) != 0) continue;
      if (info) FillDot(info, dots);
      return 0;
    }
    ArchiveEntry e;
    char upper[kNameMax + 1];
    // Entries that cannot be read or named are skipped rather than ending the search.
    if (!ArchiveReadEntry(c, ArchiveDirEntry(c, d, index - 2), &e) ||
        !EntryName(c, e, 0, upper, sizeof upper))
      continue;
    // Matching is against the upper-case name, so a search ignores ASCII case, while info gets the
    // name as stored.
    if (WildcardMatch(upper, state->pattern, c->charSetClass) != 0) continue;
    if (info) {
      std::memset(info, 0, sizeof *info);
      EntryName(c, e, 1, info->name, sizeof info->name);
      info->isDirectory = (e.attributes & kArchiveDirAttribute) ? 1 : 0;
      info->size = e.dataSize;
      FileTimeToDate(e.creationTime, info->created);
      FileTimeToDate(e.lastWriteTime, info->lastWrite);
    }
    return 0;
  }
  return -1;
}

int ArchiveFindClose(ArchiveFindState* state) {
  delete state;
  return 0;
}
