#include "conversion/word_check.h"

#include <bitset>
#include <cmath>
#include <cstring>

#include "conversion/text.h"

namespace torvel {
namespace {

bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsBlank(char c) { return static_cast<unsigned char>(c) <= 32; }

// A byte outside comments that no G code holds.
bool IsForeign(unsigned char c) { return (c < 32 && c != '\t') || c >= 127; }

void AppendHex(std::string& out, unsigned char c) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  out += "0x";
  out += kDigits[c >> 4];
  out += kDigits[c & 15];
}

// The letters whose numbers the reader uses; any other is a word no code
// takes, which the reader writes as a comment.
bool IsKnownLetter(char upper) {
  switch (upper) {
    case 'A': case 'B': case 'C': case 'D': case 'F': case 'G': case 'H': case 'I': case 'J':
    case 'K': case 'L': case 'M': case 'N': case 'O': case 'P': case 'Q': case 'R': case 'S':
    case 'T': case 'X': case 'Y': case 'Z':
      return true;
    default:
      return false;
  }
}

// Letters a controller takes once per line: axes, centres, the cycle and
// feed words. (T, S, D and H are left to the controller's own rules: a
// "T1 M6 T2" tool change is not ours to refuse.)
bool IsOncePerLine(char upper) {
  switch (upper) {
    case 'A': case 'B': case 'C': case 'F': case 'I': case 'J': case 'K': case 'L': case 'P':
    case 'Q': case 'R': case 'X': case 'Y': case 'Z':
      return true;
    default:
      return false;
  }
}

// G codes of the motion group, by the number's whole part: a controller
// takes one per line. G80 may stand beside one ("G0 G80" cancels the cycle
// and moves).
bool IsMotionCode(std::int32_t n) {
  return (n >= 0 && n <= 3) || n == 5 || n == 33 || n == 38 || n == 73 || n == 74 || n == 76 ||
         (n >= 81 && n <= 89);
}

// The modal group of a G or M code other than a motion code, as LinuxCNC
// numbers them (0: the codes that act once); -1 for a code of none. Two
// codes of one group on a line are refused by the controller.
int ModalGroup(char letter, double value) {
  if (!(std::fabs(value) < 10000.0)) return -1;
  const long tenths = std::lround(value * 10.0);
  if (letter == 'M') {
    switch (tenths) {
      case 0: case 10: case 20: case 300: case 600: return 104;  // stopping
      case 30: case 40: case 50: return 107;                     // spindle
      case 70: case 80: case 90: return 108;                     // coolant
      case 480: case 490: case 500: case 510: case 520: case 530: return 109;  // overrides
      default: return -1;
    }
  }
  switch (tenths) {
    case 40: case 100: case 280: case 281: case 300: case 301: case 520: case 530:
    case 920: case 921: case 922: case 923:
      return 0;
    case 170: case 171: case 180: case 181: case 190: case 191: return 2;
    case 900: case 910: return 3;
    case 901: case 911: return 4;
    case 930: case 940: case 950: return 5;
    case 200: case 210: case 700: case 710: return 6;
    case 400: case 410: case 411: case 420: case 421: return 7;
    case 430: case 431: case 432: case 490: return 8;
    case 980: case 990: return 10;
    case 540: case 550: case 560: case 570: case 580: case 590: case 591: case 592: case 593:
      return 12;
    case 610: case 611: case 640: return 13;
    case 960: case 970: return 14;
    case 70: case 80: return 15;
    default: return -1;
  }
}

enum class TNumber { nOk, nUnreadable, nTooLarge, nNegative };

// A word's number as G code writes it: a sign, digits with at most one
// point, at least one digit. No exponent, no comma, no "inf".
TNumber ClassifyNumber(std::string_view t, bool mayNotBeNegative) {
  const char* p = t.data();
  const char* const end = p + t.size();
  bool negative = false;
  if (p < end && (*p == '+' || *p == '-')) negative = *p++ == '-';
  const char* const first = p;
  while (p < end && *p == '0') ++p;
  // Significant digits before the point: the first of them is not a zero.
  const char* const significant = p;
  while (p < end && IsDigit(*p)) ++p;
  const std::ptrdiff_t intDigits = p - significant;
  std::ptrdiff_t digits = p - first;
  bool nonZero = intDigits > 0;
  if (p < end && *p == '.') {
    const char* const fraction = ++p;
    for (; p < end && IsDigit(*p); ++p) nonZero = nonZero || *p != '0';
    digits += p - fraction;
  }
  // Anything else, a second point too.
  if (p != end || digits == 0) return TNumber::nUnreadable;
  // From 1e9 on a value is no length, feed or time a machine works with.
  if (intDigits > 9) return TNumber::nTooLarge;
  if (negative && nonZero && mayNotBeNegative) return TNumber::nNegative;
  return TNumber::nOk;
}

// A G number's whole part, truncated toward zero ("-0.5" is 0, "38.2" is
// 38), and whether its fraction is zero, from a text ClassifyNumber passed:
// at most nine digits before the point.
void GCodeParts(std::string_view number, std::int32_t& whole, bool& exact) {
  std::size_t i = 0;
  const bool negative = !number.empty() && number[0] == '-';
  if (!number.empty() && (number[0] == '-' || number[0] == '+')) ++i;
  whole = 0;
  for (; i < number.size() && IsDigit(number[i]); ++i) whole = whole * 10 + (number[i] - '0');
  exact = true;
  for (; i < number.size(); ++i) exact = exact && (number[i] == '.' || number[i] == '0');
  if (negative) whole = -whole;
}

}  // namespace

bool TCodeMemo::Holds(std::string_view number) const {
  return length == number.size() && std::memcmp(text, number.data(), length) == 0;
}

void TCodeMemo::Keep(char letter, std::string_view number) {
  code = ParseNumber(number, -1.0);
  group = ModalGroup(letter, code);
  GCodeParts(number, whole, exact);
  // A longer number is read each time.
  length = number.size() <= sizeof text ? number.size() : 0;
  if (length > 0) std::memcpy(text, number.data(), length);
}

namespace {

// The token that starts at or after `i`: [start, end).
bool NextToken(std::string_view words, std::size_t i, std::size_t& start, std::size_t& end) {
  while (i < words.size() && IsBlank(words[i])) ++i;
  if (i >= words.size()) return false;
  start = i;
  while (i < words.size() && !IsBlank(words[i])) ++i;
  end = i;
  return true;
}

}  // namespace

bool DropForeignBytes(std::string_view line, std::string& clean, std::string& note) {
  // Every line passes here: one branch-free sweep, which the compiler
  // vectorises, before anything is looked at closely.
  unsigned any = 0;
  for (const char c : line) any |= IsForeign(static_cast<unsigned char>(c)) ? 1u : 0u;
  if (any == 0) return false;
  clean.clear();
  std::string codes;
  int named = 0;
  const auto drop = [&](unsigned char c) {
    if (named < 4) {
      codes += named == 0 ? "" : " ";
      AppendHex(codes, c);
    } else if (named == 4) {
      codes += " ...";
    }
    ++named;
  };
  // Comments may hold any text but a NUL.
  int depth = 0;
  bool semicolon = false;
  for (const char ch : line) {
    const unsigned char c = static_cast<unsigned char>(ch);
    const bool inComment = depth > 0 || semicolon;
    if (c == 0 || (!inComment && IsForeign(c))) {
      drop(c);
      continue;
    }
    if (ch == '(') {
      ++depth;
    } else if (ch == ')' && depth > 0) {
      --depth;
    } else if (ch == ';' && depth == 0) {
      semicolon = true;
    }
    clean += ch;
  }
  if (named == 0) return false;
  note = "\n(" + std::string(named == 1 ? "byte " : "bytes ") + codes + " left out)\n ";
  return true;
}

void CheckWords(std::string_view words, TWordCheck& check) {
  check.words.clear();
  check.rewritten = false;
  check.notes.clear();
  check.errors.clear();
  check.refusal = nullptr;
  check.lineMotion = -1.0;
  check.lineDwell = false;
  check.lineSetsOffset = false;
  check.lineFeedMode = 0;
  check.lineUnits = 0;
  check.lineDistance = 0;
  check.codeAfterMotion = false;

  std::bitset<26> seen;
  int motionCodes = 0;
  bool usesAxisWords = false;  // G10, G28, G30, G52 or G92: the line's axis words are its own
  std::bitset<128> groups;  // modal groups met on the line: G groups, M groups from 100
  bool groupTwice = false;
  bool dwell = false, dwellTime = false, negativeTime = false;
  std::size_t copied = 0;  // words[0, copied) is in check.words when rewritten
  const auto rewrite = [&](std::size_t from, std::size_t to, std::string_view with) {
    check.words.append(words.substr(copied, from - copied));
    check.words.append(with);
    copied = to;
    check.rewritten = true;
  };
  // One word whose letter the reader knows, [start, end) in `words`, read
  // as `word` (its blanks closed up when it was broken).
  const auto checkWord = [&](char letter, std::size_t start, std::size_t end,
                             std::string_view word, bool joined) {
    const std::string_view number = word.substr(1);
    const TNumber kind = ClassifyNumber(number, letter == 'F' || letter == 'P');
    if (letter == 'P') {
      dwellTime = true;
      negativeTime = kind == TNumber::nNegative;
    }
    if (kind != TNumber::nOk) {
      const char* what = kind == TNumber::nUnreadable ? " unreadable)\n "
                         : kind == TNumber::nTooLarge ? " out of range)\n "
                                                      : " negative)\n ";
      check.notes += "\n(";
      check.notes.append(words.substr(start, end - start));
      check.notes += what;
      check.errors.push_back(kind == TNumber::nUnreadable ? etUnreadableWord
                             : kind == TNumber::nTooLarge ? etValueOutOfRange
                                                          : etNegativeValue);
      rewrite(start, end, " ");
      return;
    }
    if (joined) rewrite(start, end, word);
    if (IsOncePerLine(letter)) {
      if (seen.test(static_cast<std::size_t>(letter - 'A'))) check.refusal = "a letter given twice";
      seen.set(static_cast<std::size_t>(letter - 'A'));
    }
    if (letter != 'G' && letter != 'M') return;
    // A code's number is read once, for its group and for the motion; most
    // lines give the code of the line before.
    TCodeMemo& memo = letter == 'G' ? check.gMemo : check.mMemo;
    if (!memo.Holds(number)) memo.Keep(letter, number);
    const double code = memo.code;
    const int group = memo.group;
    if (group >= 0) {
      groupTwice = groupTwice || groups.test(static_cast<std::size_t>(group));
      groups.set(static_cast<std::size_t>(group));
    }
    if (letter == 'G') {
      const std::int32_t whole = memo.whole;
      const bool exact = memo.exact;
      const bool motion = IsMotionCode(whole);
      if (motionCodes > 0 && !motion && !(whole == 53 && exact)) check.codeAfterMotion = true;
      if (motion && ++motionCodes == 1) check.lineMotion = code;
      if (exact && (whole == 10 || whole == 28 || whole == 30 || whole == 52 || whole == 92))
        usesAxisWords = true;
      if (whole == 10 && exact) check.lineSetsOffset = true;
      if (whole == 93 || whole == 94) check.lineFeedMode = whole;
      if (exact && (whole == 20 || whole == 70)) check.lineUnits = 20;
      if (exact && (whole == 21 || whole == 71)) check.lineUnits = 21;
      if (exact && (whole == 90 || whole == 91)) check.lineDistance = whole;
      if (whole == 4 && exact) dwell = true;
    }
  };

  // Each token is found once: the one after a word is looked at to see
  // whether it goes on the word's number, then read as itself.
  std::size_t start = 0, end = 0, nextStart = 0, nextEnd = 0;
  bool more = NextToken(words, 0, start, end);
  while (more) {
    more = NextToken(words, end, nextStart, nextEnd);
    const char c0 = words[start];
    const char letter = UpperChar(c0);
    // Any other token is read as a word no code takes.
    if (IsLetter(c0) && IsKnownLetter(letter)) {
      // A number broken by blanks goes on in the tokens that start with a
      // digit or a point: the controller reads "X1 0.5" as X10.5. Most
      // words stand whole: `joined` is built only for a broken one.
      const std::size_t tokenEnd = end;
      while (more && (IsDigit(words[nextStart]) || words[nextStart] == '.')) {
        if (end == tokenEnd) check.joined.assign(words.substr(start, end - start));
        check.joined.append(words.substr(nextStart, nextEnd - nextStart));
        end = nextEnd;
        more = NextToken(words, end, nextStart, nextEnd);
      }
      const bool joined = end != tokenEnd;
      checkWord(letter, start, end,
                joined ? std::string_view(check.joined) : words.substr(start, end - start),
                joined);
    }
    start = nextStart;
    end = nextEnd;
  }
  if (check.rewritten) check.words.append(words.substr(copied));
  check.lineDwell = dwell;
  if (groupTwice) check.refusal = "two codes of one modal group";
  if (motionCodes > 1) check.refusal = "two motion codes";
  // A controller cannot tell whose the axis words would be.
  if (motionCodes > 0 && usesAxisWords) check.refusal = "two codes that both use axis words";
  if (dwell && !dwellTime) check.refusal = "a dwell without P";
  if (dwell && negativeTime) check.refusal = "a negative dwell";
}

}  // namespace torvel
