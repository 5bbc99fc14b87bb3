/*
 * Takes ids and display names through InputStr and checks them. It walks Shift-JIS text in pairs
 * so that the second byte of a two-byte character is never read as a blank. Typed reads into a
 * zeroed 200-byte buffer and forces a terminator at size - 1. EditIdInput refuses an id with any
 * blank or control byte, while EditNameInput turns each such byte into the full-width blank and
 * cuts the result to size - 1 bytes. Each writes the caller's buffer only on success, returning 1,
 * and returns 0 otherwise.
 */
#include "tools/map_editor/edit_names.h"

#include <cstring>

#include "platform/sjis.h"
#include "tools/kit/edit_btn.h"
#include "tools/kit/edit_io.h"
#include "tools/kit/input_entry.h"

namespace {

constexpr char kWideBlank[] = "　";
constexpr int kRoomLimit = 200;

bool IsBlank(unsigned char c) { return c <= 0x20 || c == 0x7F; }

// The typed text, or false when the entry gave none.
bool Typed(const EditBtn& over, int size, std::string* out) {
  // A size above kRoomLimit would pass the local buffer's length. Below 2 there is no room for a
  // character plus its terminator.
  if (size < 2 || size > kRoomLimit) return false;
  char buffer[kRoomLimit] = {};
  if (!InputStr(over.x, over.y, over.width, over.height, size, buffer, "", "")) return false;
  buffer[size - 1] = '\0';
  *out = buffer;
  return true;
}

}  // namespace

bool EditIdIsToken(std::string_view id) {
  if (id.empty()) return false;
  for (size_t i = 0; i < id.size(); i++) {
    const unsigned char c = static_cast<unsigned char>(id[i]);
    // A lead byte in the last position has no partner, so it is checked as a single byte.
    if (SjisIsLead(c) && i + 1 < id.size()) {
      i++;
    } else if (IsBlank(c)) {
      return false;
    }
  }
  return true;
}

std::string EditNameToken(std::string_view name, size_t max) {
  std::string out;
  for (size_t i = 0; i < name.size(); i++) {
    const unsigned char c = static_cast<unsigned char>(name[i]);
    if (SjisIsLead(c) && i + 1 < name.size()) {
      out.append(name.substr(i, 2));
      i++;
    } else if (IsBlank(c)) {
      // Each half-width blank or control byte becomes the three-byte wide blank, so the result can
      // grow before the cut below.
      out += kWideBlank;
    } else {
      out.push_back(static_cast<char>(c));
    }
  }
  out.resize(SjisCutLength(out, max));
  return out;
}

int EditIdInput(const EditBtn& over, char* id, int size) {
  std::string typed;
  if (!id || !Typed(over, size, &typed)) return 0;
  if (!EditIdIsToken(typed)) {
    EditIo.messageWindow("IDに空白は使えません@n（空のIDも使えません）");
    return 0;
  }
  std::memcpy(id, typed.c_str(), typed.size() + 1);
  return 1;
}

int EditNameInput(const EditBtn& over, char* name, int size) {
  std::string typed;
  if (!name || !Typed(over, size, &typed)) return 0;
  const std::string token = EditNameToken(typed, static_cast<size_t>(size - 1));
  if (token.empty()) {
    EditIo.messageWindow("名前が空です");
    return 0;
  }
  std::memcpy(name, token.c_str(), token.size() + 1);
  return 1;
}
