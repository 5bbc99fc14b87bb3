// The keyword-line text files of the battle (maps and unit placements):
// a line reader through the file layer that tells how each line ended, the
// token helpers both readers share, and the writer that replaces a file
// only once its whole new text is safely on disk.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/draw3d.h"

// The bytes of a keyword line that count; the rest of a longer line is dropped.
constexpr size_t BATTLE_KEYWORD_LINE = 199;

class BattleTextReader {
 public:
  // Opens a game path through the file layer (archives included).
  explicit BattleTextReader(const char* path);
  ~BattleTextReader();
  BattleTextReader(const BattleTextReader&) = delete;
  BattleTextReader& operator=(const BattleTextReader&) = delete;

  bool IsOpen() const { return handle_ != 0; }
  // The next line without its line end; false at the end of the file. A
  // line keeps at most kKeep bytes (cell rows are far shorter), however long
  // it is in the file, so a huge line costs no memory.
  bool Next(std::string_view* line);
  // The next Next gives the last line again.
  void Unread() { unread_ = true; }
  // The number of the last line given, from 1.
  int LineNumber() const { return number_; }
  // The last line ended with a lone LF instead of CR LF.
  bool MissingCr() const { return missingCr_; }

  static constexpr size_t kKeep = 4096;

 private:
  int Fill();

  int handle_ = 0;
  std::vector<char> buffer_;
  size_t pos_ = 0, len_ = 0;
  bool end_ = false;
  std::string line_;
  int number_ = 0;
  bool missingCr_ = false;
  bool unread_ = false;
};

// The blank-separated tokens of a keyword line (blanks: space, tab, CR, VT,
// FF and the zero byte; bytes no Shift-JIS trail byte can be), at most max
// of them; the count.
int BattleTokens(std::string_view line, std::string_view* tokens, int max);
// A whole token as a decimal int; false for anything else (also overflow).
bool BattleTokenInt(std::string_view token, int* value);
// A whole token as a finite float; false for anything else, "nan" and "inf"
// included (a position that is not a number is never reached).
bool BattleTokenFloat(std::string_view token, float* value);
// A keyword line: its first BATTLE_KEYWORD_LINE bytes as up to six tokens,
// the keyword first, with the value readers of its formats.
struct BattleKeywordLine {
  std::string_view t[6];
  int n = 0;
  bool Is(const char* keyword) const { return n > 0 && t[0] == keyword; }
  bool Int(int i, int* v) const { return i < n && BattleTokenInt(t[i], v); }
  bool Float(int i, float* v) const { return i < n && BattleTokenFloat(t[i], v); }
  // Three floats from token i on; the point is left alone unless all three read.
  bool Floats(int i, Vec3* p) const {
    Vec3 q;
    if (!Float(i, &q.x) || !Float(i + 1, &q.y) || !Float(i + 2, &q.z)) return false;
    *p = q;
    return true;
  }
};
BattleKeywordLine BattleKeywords(std::string_view line);
// Copies a token into a name field, cut to size - 1 bytes on a whole character.
void BattleTokenCopy(std::string_view token, char* name, size_t size);
// A name field as one token: blanks and control bytes become '_', so that
// it reads back whole.
std::string BattleNameToken(const char* name, size_t size);
// A float for "%f" and "%.0f" fields; a value that is not finite is written
// as 0 so that the line still reads back.
double BattleFiniteOr0(float value);

// Writes text to a game path: into path + ".tmp" first, every write, the
// flush and the close checked, then renamed over the old file. On any
// failure the temporary file is removed, the old file is left as it was and
// the result is false.
bool BattleTextWrite(const char* path, const std::string& text);
// Appends one formatted line ending in CR LF.
void BattleLine(std::string* out, const char* format, ...) __attribute__((format(printf, 2, 3)));
