/*
 * Reads UTF-8 into code points, turning each bad byte into U+FFFD, and writes code points back as
 * UTF-8; this is used to make a file name fit for a label. Decode reads one sequence and reports
 * its length. CodePoints walks a string with Decode. ShownFileName replaces unsafe characters with
 * '?', cuts the name at the front, and re-encodes it with Encode.
 */
#include "preview/label_text.h"

namespace torvel {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// The sequence at `at`: its character and length, or U+FFFD of one byte.
char32_t Decode(const std::string& s, std::size_t at, std::size_t& length) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
  const unsigned char lead = byte(at);
  length = 1;
  if (lead < 0x80) return lead;
  // Lead bytes of 2, 3 and 4 byte sequences, and the least each may hold
  // (a longer form than needed is not UTF-8).
  const std::size_t size = lead >= 0xC2 && lead < 0xE0 ? 2 : lead >= 0xE0 && lead < 0xF0 ? 3
                           : lead >= 0xF0 && lead < 0xF5                     ? 4
                                                                             : 0;
  // On any failure `length` stays 1, so the caller resumes at the next byte. A trailing "\xE2\x82"
  // therefore yields two U+FFFD, one per byte.
  if (size == 0 || at + size > s.size()) return kReplacement;
  // The lead keeps its low 7 − size bits: 0x1F, 0x0F or 0x07.
  char32_t c = lead & (0xFF >> (size + 1));
  for (std::size_t i = 1; i < size; ++i) {
    if ((byte(at + i) & 0xC0) != 0x80) return kReplacement;
    c = (c << 6) | (byte(at + i) & 0x3F);
  }
  constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
  // Rejects overlong forms (E0 80 80 decodes to 0), values past U+10FFFF from F4 leads, and
  // surrogates.
  if (c < kLeast[size] || c > 0x10FFFF || (c >= 0xD800 && c < 0xE000)) return kReplacement;
  length = size;
  return c;
}

void Encode(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

}  // namespace

std::vector<char32_t> CodePoints(const std::string& utf8) {
  std::vector<char32_t> out;
  for (std::size_t at = 0, length = 1; at < utf8.size(); at += length)
    out.push_back(Decode(utf8, at, length));
  return out;
}

std::string ShownFileName(const std::string& path) {
  // With no '/', find_last_of gives npos, and npos + 1 wraps to 0, so the whole path is kept. Only
  // '/' counts as a separator.
  std::vector<char32_t> name = CodePoints(path.substr(path.find_last_of('/') + 1));
  for (char32_t& c : name) {
    // C0 controls, DEL, C1 controls and U+FFFD become '?', whether the U+FFFD came from bad bytes
    // or was in the name.
    if (c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0) || c == kReplacement) c = '?';
  }
  std::string out;
  std::size_t first = 0;
  // Code points are counted, not bytes. A 60-character name becomes "..." plus its last 45
  // characters, 48 in all.
  if (name.size() > kShownNameChars) {
    out = "...";
    first = name.size() - (kShownNameChars - 3);
  }
  for (std::size_t i = first; i < name.size(); ++i) Encode(out, name[i]);
  return out;
}

}  // namespace torvel
