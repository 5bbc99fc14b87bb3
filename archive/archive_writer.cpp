// Archive building: a tree of names, then header, data area and header
// block laid out and scrambled as the reader expects them.

#include "archive/archive_writer.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>

#include "archive/archive_key.h"
#include "archive/archive_reader.h"
#include "platform/sjis.h"

namespace {

// One name in the tree being built. Its key fields have the same form as the reader's SearchKey,
// so the bytes written compare equal under KeyMatches.
struct Node {
  std::string name;   // as given (display case)
  std::string upper;  // SearchKey bytes, zero-padded
  uint16_t unitCount = 0, parity = 0;
  bool isFolder = true;
  // Folders that appear only as part of a longer path have no source of their own.
  const ArchiveTreeEntry* source = nullptr;  // null for folders made on the way
  std::vector<std::unique_ptr<Node>> children;
  Node* parent = nullptr;
  // Filled during layout.
  uint32_t nameOffset = 0, entryOffset = 0, dirOffset = 0, dataOffset = 0,
           packedSize = kArchiveNone;
  // An empty packed vector means the file is stored as it is.
  std::vector<uint8_t> packed;
};

// All multi-byte fields are written little-endian, matching the reader's ArchiveU16, ArchiveU32
// and ArchiveU64.
void Put16(std::vector<uint8_t>* b, size_t at, uint32_t v) {
  (*b)[at] = static_cast<uint8_t>(v);
  (*b)[at + 1] = static_cast<uint8_t>(v >> 8);
}
void Put32(std::vector<uint8_t>* b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; i++) (*b)[at + i] = static_cast<uint8_t>(v >> (8 * i));
}
void Put64(std::vector<uint8_t>* b, size_t at, uint64_t v) {
  Put32(b, at, static_cast<uint32_t>(v));
  Put32(b, at + 4, static_cast<uint32_t>(v >> 32));
}

// Cuts a path into names at separators, keeping two-byte characters whole.
std::vector<std::string> SplitPath(const std::string& path, int charSetClass) {
  // Empty components are dropped, so "a//b", "\a\b" and "a\b" all give a and b.
  std::vector<std::string> parts;
  std::string cur;
  for (size_t i = 0; i < path.size(); i++) {
    uint8_t c = static_cast<uint8_t>(path[i]);
    // A lead byte keeps its next byte even if that byte is a slash or backslash, just as
    // ComponentLength does.
    if (ArchiveIsLeadByte(charSetClass, c) && i + 1 < path.size()) {
      cur += path.substr(i, 2);
      i++;
    } else if (c == '\\' || c == '/') {
      if (!cur.empty()) parts.push_back(cur);
      cur.clear();
    } else {
      cur += path[i];
    }
  }
  if (!cur.empty()) parts.push_back(cur);
  return parts;
}

struct Builder {
  const ArchiveBuildOptions& options;
  int charSetClass;
  std::string* error;

  bool Fail(const std::string& why) {
    if (error) *error = why;
    return false;
  }

  bool MakeName(Node* n, const std::string& name) {
    SearchKey key;
    size_t used = 0;
    // A name is refused if it is empty, holds a NUL, is too long for a key, or is one where
    // SearchKeyMake stops before its end.
    if (name.empty() || name.find('\0') != std::string::npos ||
        !SearchKeyMake(charSetClass, name.c_str(), &key, &used) || used != name.size())
      return Fail("bad name: " + name);
    n->name = name;
    // upper keeps all unitCount * 4 bytes, padding included, so comparing nodes gives the same
    // answer as the reader's memcmp.
    n->upper.assign(reinterpret_cast<const char*>(key.name), key.unitCount * 4u);
    n->unitCount = key.unitCount;
    n->parity = key.parity;
    return true;
  }

  // The child of a folder of this kind with this name (ASCII case folded),
  // made when missing. A file and a folder may share a name: the reader
  // looks files and folders up apart.
  Node* Child(Node* folder, const std::string& name, bool isFolder, bool* made) {
    Node probe;
    if (!MakeName(&probe, name)) return nullptr;
    for (auto& c : folder->children) {
      // Children are matched by kind and by key, so "abc" and "ABC" name the same node.
      if (c->isFolder == isFolder && c->upper == probe.upper) {
        *made = false;
        return c.get();
      }
    }
    auto node = std::make_unique<Node>(std::move(probe));
    node->isFolder = isFolder;
    folder->children.push_back(std::move(node));
    *made = true;
    return folder->children.back().get();
  }

  bool Add(Node* root, const ArchiveTreeEntry& e) {
    std::vector<std::string> parts = SplitPath(e.path, charSetClass);
    if (parts.empty()) return Fail("empty path");
    Node* at = root;
    for (size_t i = 0; i < parts.size(); i++) {
      bool last = i + 1 == parts.size();
      bool wantFolder = !last || e.isFolder;
      bool made;
      Node* next = Child(at, parts[i], wantFolder, &made);
      if (!next) return false;
      if (last) {
        // A second entry for a node is refused if the node already has a source or is a file. A
        // folder first made on the way, such as "a" from "a\b", may still be listed on its own
        // later.
        if (!made && (next->source || !wantFolder)) return Fail("two entries named " + e.path);
        next->source = &e;
      }
      at = next;
    }
    return true;
  }
};

// Folders breadth first from the root, so that each folder's entries can
// stand together in the file table.
void ListFolders(Node* root, std::vector<Node*>* folders) {
  folders->push_back(root);
  // An index is used instead of an iterator, because push_back may reallocate the vector while the
  // loop runs.
  for (size_t i = 0; i < folders->size(); i++) {
    Node* f = (*folders)[i];
    // A file and a folder of one name: the file first, so that every build
    // of one tree gives the same bytes.
    std::sort(f->children.begin(), f->children.end(),
              [](const std::unique_ptr<Node>& a, const std::unique_ptr<Node>& b) {
                return a->upper != b->upper ? a->upper < b->upper : a->isFolder < b->isFolder;
              });
    for (auto& c : f->children) {
      c->parent = f;
      if (c->isFolder) folders->push_back(c.get());
    }
  }
}

}  // namespace

bool ArchiveBuild(const std::vector<ArchiveTreeEntry>& entries, const ArchiveBuildOptions& options,
                  std::vector<uint8_t>* image, std::string* error) {
  if (options.version > kArchiveMaxVersion) {
    if (error) *error = "version above 4";
    return false;
  }
  // Below version 4 the code page is forced to 0, so the writer splits and keys names with the
  // same class the reader will derive from the header.
  const uint32_t codePage = options.version >= 4 ? options.codePage : 0;
  Builder b{options, ArchiveCharSetClass(codePage), error};
  Node root;
  for (const ArchiveTreeEntry& e : entries)
    if (!b.Add(&root, e)) return false;
  std::vector<Node*> folders;
  ListFolders(&root, &folders);

  // These are the header and entry sizes that the reader expects for the version.
  const size_t headerSize = options.version >= 4 ? 28 : 24;
  const size_t entrySize = options.version >= 2 ? 44 : 40;
  // Only version 2 and above have a packed-size field, so older archives are always stored.
  const bool mayPack = options.version >= 2 && options.pack != ArchivePack::kStore;

  // Data area: each file stored or packed, one after another.
  uint64_t dataSize = 0;
  for (Node* f : folders) {
    for (auto& c : f->children) {
      if (c->isFolder) continue;
      const std::string& bytes = c->source->bytes;
      if (bytes.size() > 0xFFFFFFFFu) return b.Fail("file too large: " + c->source->path);
      if (mayPack) {
        c->packed =
            LzEncode(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), options.lz);
        // A packed result that is not strictly smaller is dropped, so a file of equal size is
        // stored.
        if (options.pack == ArchivePack::kPackWhenSmaller && c->packed.size() >= bytes.size())
          c->packed.clear();
      }
      c->packedSize = c->packed.empty() ? kArchiveNone : static_cast<uint32_t>(c->packed.size());
      c->dataOffset = static_cast<uint32_t>(dataSize);
      dataSize += c->packed.empty() ? bytes.size() : c->packed.size();
      // Data offsets are 32-bit, so the data area must stay below 4 GiB.
      if (dataSize > 0xFFFFFFFFu) return b.Fail("archive too large");
    }
  }

  // Header block: names, then the file table, then the directory table.
  uint64_t names = 0;
  size_t entryCount = 0;
  for (Node* f : folders) {
    for (auto& c : f->children) {
      c->nameOffset = static_cast<uint32_t>(names);
      // Each name record holds 4 bytes of count and parity, the padded upper-case key, then room
      // of the same size for the name as given. For example, "ab" takes 4 + 4 + 4 = 12 bytes.
      names += 4 + 2 * c->upper.size();
      entryCount++;
    }
  }
  const uint64_t fileTable = names, dirTable = fileTable + entryCount * entrySize;
  // Each folder record takes 16 bytes: its own entry, its parent, its count and its first entry.
  const uint64_t blockSize = dirTable + folders.size() * 16;
  const uint64_t total = headerSize + dataSize + blockSize;
  if (total > 0xFFFFFFFFu) return b.Fail("archive too large");

  std::vector<uint8_t>& out = *image;
  // The buffer starts zero-filled, so key padding and the unused parts of name records need no
  // writes.
  out.assign(static_cast<size_t>(total), 0);
  const size_t dataAt = headerSize, blockAt = static_cast<size_t>(headerSize + dataSize);
  size_t entryAt = 0;
  // All directory offsets are set before any entry is written, because a parent's loop writes a
  // sub-folder's offset into that sub-folder's entry.
  for (size_t i = 0; i < folders.size(); i++) folders[i]->dirOffset = static_cast<uint32_t>(i * 16);
  for (Node* f : folders) {
    // first is relative to the file table, as ArchiveReadDir adds fileTableOffset to it.
    const size_t first = entryAt;
    for (auto& c : f->children) {
      c->entryOffset = static_cast<uint32_t>(entryAt);
      size_t n = blockAt + c->nameOffset;
      Put16(&out, n, c->unitCount);
      Put16(&out, n + 2, c->parity);
      std::memcpy(&out[n + 4], c->upper.data(), c->upper.size());
      std::memcpy(&out[n + 4 + c->upper.size()], c->name.data(), c->name.size());

      size_t e = blockAt + static_cast<size_t>(fileTable) + entryAt;
      const ArchiveTreeEntry* s = c->source;
      Put32(&out, e, c->nameOffset);
      Put32(&out, e + 4, c->isFolder ? kArchiveDirAttribute : 0x20);
      Put64(&out, e + 8, s ? s->creationTime : 0);
      Put64(&out, e + 16, s ? s->lastAccessTime : 0);
      Put64(&out, e + 24, s ? s->lastWriteTime : 0);
      Put32(&out, e + 32, c->isFolder ? c->dirOffset : c->dataOffset);
      Put32(&out, e + 36, c->isFolder ? 0 : static_cast<uint32_t>(s->bytes.size()));
      if (entrySize == 44) Put32(&out, e + 40, c->isFolder ? kArchiveNone : c->packedSize);
      if (!c->isFolder) {
        const uint8_t* src = c->packed.empty() ? reinterpret_cast<const uint8_t*>(s->bytes.data())
                                               : c->packed.data();
        size_t len = c->packed.empty() ? s->bytes.size() : c->packed.size();
        if (len) std::memcpy(&out[dataAt + c->dataOffset], src, len);
      }
      entryAt += entrySize;
    }
    // The folder's record; its first word (the folder's own entry) is
    // written for tools and never read.
    size_t d = blockAt + static_cast<size_t>(dirTable) + f->dirOffset;
    Put32(&out, d, f == &root ? 0 : f->entryOffset);
    // The root gets kArchiveNone as its parent, which is the value that makes the reader's ".."
    // fail at the root.
    Put32(&out, d + 4, f->parent ? f->parent->dirOffset : kArchiveNone);
    Put32(&out, d + 8, static_cast<uint32_t>(f->children.size()));
    Put32(&out, d + 12, static_cast<uint32_t>(first));
  }

  Put16(&out, 0, kArchiveSignature);
  Put16(&out, 2, options.version);
  Put32(&out, 4, static_cast<uint32_t>(blockSize));
  // The data area follows the header directly, and the header block comes after the data.
  Put32(&out, 8, static_cast<uint32_t>(dataAt));
  Put32(&out, 12, static_cast<uint32_t>(blockAt));
  Put32(&out, 16, static_cast<uint32_t>(fileTable));
  Put32(&out, 20, static_cast<uint32_t>(dirTable));
  if (options.version >= 4) Put32(&out, 24, codePage);

  uint8_t key[kArchiveKeySize];
  // The reader tries the derived key first and the fallback key second, so an archive built either
  // way opens.
  if (options.fallbackKey) {
    ArchiveKeyFallback(key);
  } else {
    ArchiveKeyDerive(options.key.c_str(), key);
  }
  // The whole image is scrambled from position 0, which matches the reader's descrambling of the
  // header, the block and the data at their absolute offsets.
  ArchiveScramble(out.data(), out.size(), key, 0);
  return true;
}

// --- host folders -----------------------------------------------------------------

namespace {

uint64_t FileTime(const struct timespec& t) {
  // The seconds between 1601 and 1970 move the Unix count to the 1601 base, and the total is then
  // given in 100-nanosecond units.
  return (static_cast<uint64_t>(t.tv_sec) + 11644473600ull) * 10000000ull +
         static_cast<uint64_t>(t.tv_nsec) / 100;
}

bool Walk(const std::string& host, const std::string& inside,
          std::vector<ArchiveTreeEntry>* entries, std::string* error) {
  DIR* d = opendir(host.c_str());
  if (!d) {
    if (error) *error = "cannot read folder " + host;
    return false;
  }
  std::vector<std::string> names;
  while (dirent* e = readdir(d)) {
    std::string n = e->d_name;
    if (n != "." && n != "..") names.push_back(n);
  }
  closedir(d);
  // The names are sorted so that the order of entries does not depend on the order readdir returns
  // them.
  std::sort(names.begin(), names.end());
  for (const std::string& n : names) {
    std::string path = host + "/" + n;
    std::string sjis = Utf8ToSjis(n);
    // A name whose Shift-JIS form does not convert back to the same UTF-8 is refused rather than
    // stored changed.
    if (SjisToUtf8(sjis) != n) {
      if (error) *error = "no Shift-JIS form for the name " + path;
      return false;
    }
    struct stat st;
    if (stat(path.c_str(), &st) != 0) {
      if (error) *error = "cannot read " + path;
      return false;
    }
    ArchiveTreeEntry entry;
    // Components are joined with a backslash, which SplitPath accepts.
    entry.path = inside.empty() ? sjis : inside + "\\" + sjis;
    entry.creationTime = FileTime(st.st_mtim);
    entry.lastWriteTime = FileTime(st.st_mtim);
    entry.lastAccessTime = FileTime(st.st_atim);
    // A folder's entry is pushed before its contents, and anything that is neither a folder nor a
    // regular file is left out.
    if (S_ISDIR(st.st_mode)) {
      entry.isFolder = true;
      std::string sub = entry.path;
      entries->push_back(std::move(entry));
      if (!Walk(path, sub, entries, error)) return false;
    } else if (S_ISREG(st.st_mode)) {
      std::ifstream in(path, std::ios::binary);
      std::stringstream s;
      s << in.rdbuf();
      if (!in) {
        if (error) *error = "cannot read " + path;
        return false;
      }
      entry.bytes = s.str();
      entries->push_back(std::move(entry));
    }
  }
  return true;
}

}  // namespace

bool ArchiveTreeFromFolder(const std::string& hostFolder, std::vector<ArchiveTreeEntry>* entries,
                           std::string* error) {
  // The list is cleared first, so after a failure it holds only the entries gathered before that
  // failure.
  entries->clear();
  return Walk(hostFolder, "", entries, error);
}
