#include "platform/sjis.h"

#include <iconv.h>

#include <cerrno>
#include <cstring>
#include <mutex>

namespace {

// iconv names: CP932 keeps 0x5C a backslash and knows the NEC specials.
struct Converter {
  iconv_t cd = reinterpret_cast<iconv_t>(-1);
  std::mutex lock;
  Converter(const char* to, const char* from) { cd = iconv_open(to, from); }
};

// Converts, replacing each byte that does not convert by `replacement`
// (already in the target encoding) and going on after it.
std::string Convert(Converter& conv, std::string_view in, std::string_view replacement,
                    size_t skipUnit, int* replaced = nullptr) {
  std::string out;
  if (in.empty()) return out;
  if (conv.cd == reinterpret_cast<iconv_t>(-1)) {
    // No converter: pass ASCII through, replace the rest.
    for (unsigned char c : in) {
      if (c < 0x80) {
        out.push_back(static_cast<char>(c));
      } else {
        out.append(replacement);
        if (replaced) ++*replaced;
      }
    }
    return out;
  }
  std::lock_guard<std::mutex> guard(conv.lock);
  iconv(conv.cd, nullptr, nullptr, nullptr, nullptr);
  char* src = const_cast<char*>(in.data());
  size_t srcLeft = in.size();
  char buf[1024];
  while (srcLeft > 0) {
    char* dst = buf;
    size_t dstLeft = sizeof buf;
    size_t r = iconv(conv.cd, &src, &srcLeft, &dst, &dstLeft);
    out.append(buf, static_cast<size_t>(dst - buf));
    if (r == static_cast<size_t>(-1)) {
      if (errno == E2BIG) continue;
      // EILSEQ or EINVAL (a cut character at the end): replace one unit, go on.
      size_t n = skipUnit;
      if (skipUnit == 0) {  // UTF-8 input: skip one whole sequence
        unsigned char c = static_cast<unsigned char>(*src);
        n = 1;
        if (c >= 0xC0) {
          while (n < srcLeft && (static_cast<unsigned char>(src[n]) & 0xC0) == 0x80) n++;
        }
      }
      if (n > srcLeft) n = srcLeft;
      src += n;
      srcLeft -= n;
      out.append(replacement);
      if (replaced) ++*replaced;
      iconv(conv.cd, nullptr, nullptr, nullptr, nullptr);
    }
  }
  return out;
}

// Made at their first use and never closed: exit handlers convert too (the
// kit's end converts the start folder's name), and one registered before a
// converter existed would run after its destructor.
Converter& ToUtf8() {
  static Converter* c = new Converter("UTF-8", "CP932");
  return *c;
}
Converter& ToSjis() {
  static Converter* c = new Converter("CP932", "UTF-8");
  return *c;
}
Converter& ToUtf32() {
  static Converter* c = new Converter("UTF-32LE", "CP932");
  return *c;
}

}  // namespace

std::string SjisToUtf8(std::string_view sjis) { return Convert(ToUtf8(), sjis, "\xEF\xBF\xBD", 1); }

std::string Utf8ToSjis(std::string_view utf8) { return Convert(ToSjis(), utf8, "?", 0); }

std::string Utf8ToSjisDropping(std::string_view utf8, int* dropped) {
  int n = 0;
  std::string out = Convert(ToSjis(), utf8, "", 0, &n);
  if (dropped) *dropped = n;
  return out;
}

std::u32string SjisToUtf32(std::string_view sjis) {
  static const char kReplacement[4] = {'\xFD', '\xFF', '\x00', '\x00'};
  std::string bytes = Convert(ToUtf32(), sjis, std::string_view(kReplacement, 4), 1);
  std::u32string out(bytes.size() / 4, U'\0');
  if (!out.empty()) std::memcpy(out.data(), bytes.data(), out.size() * 4);
  return out;
}

size_t SjisCutLength(std::string_view sjis, size_t maxBytes) {
  size_t i = 0;
  while (i < sjis.size()) {
    size_t n = SjisIsLead(static_cast<unsigned char>(sjis[i])) ? 2 : 1;
    if (i + n > maxBytes || i + n > sjis.size()) break;
    i += n;
  }
  return i;
}
