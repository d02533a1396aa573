#include "conversion/normalise.h"

#include <cstring>

#include "codes/handlers.h"
#include "conversion/text.h"

namespace torvel {
namespace {

bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A token "G" + number text that starts with a digit and reads as 0 to 3.
bool IsMotionWord(std::string_view token) {
  if (token.size() < 2 || token[0] != 'G' || !IsDigit(token[1])) return false;
  // G0 to G3, G80 and the cycle codes: each stays in force for the
  // coordinate lines after it.
  const double g = ParseNumber(token.substr(1), 0.0);
  const std::int32_t n = TruncToInt(g);
  return (n >= 0 && n <= 3) || n == 80 || IsCycleCode(g);
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Past the blanks and tabs from `i`.
std::size_t SkipBlanks(std::string_view line, std::size_t i) {
  while (i < line.size() && IsBlank(line[i])) ++i;
  return i;
}

// Where the number of a word whose letter stands at `letter` starts, when
// only blanks (and blanks after its sign) separate them: "X  0.5", "X - 1.5".
// npos when no number follows.
std::size_t SpacedNumberStart(std::string_view line, std::size_t letter) {
  const std::size_t i = SkipBlanks(line, letter + 1);
  if (i == letter + 1 || i >= line.size()) return std::string_view::npos;
  const char c = line[i];
  if (IsDigit(c) || c == '.') return i;
  if (c != '+' && c != '-') return std::string_view::npos;
  const std::size_t j = SkipBlanks(line, i + 1);
  if (j < line.size() && (IsDigit(line[j]) || line[j] == '.')) return i;
  return std::string_view::npos;
}

// Character classes for the first pass, looked up once per character.
enum : std::uint16_t {
  kcNumber = 1, kcLetter = 2, kcBlank = 4, kcTab = 8, kcComment = 16, kcSign = 32,
  kcFlatten = 64,  // may start an o-word, a parameter or an expression
  kcForeign = 128,  // a byte no G code holds: the block reader drops it
  kcG = 256, kcAxis = 512, kcN = 1024,  // what the second pass looks for
  kcLower = 2048,
};

struct TCharClasses {
  std::uint16_t of[256] = {};
  TCharClasses() {
    for (int c = 0; c < 32; ++c) of[c] = kcForeign;
    for (int c = 127; c < 256; ++c) of[c] = kcForeign;
    for (int c = '0'; c <= '9'; ++c) of[c] = kcNumber;
    of[static_cast<unsigned char>('.')] = kcNumber;
    for (int c = 'A'; c <= 'Z'; ++c) {
      of[c] = kcLetter;
      of[c + 32] = kcLetter | kcLower;
    }
    of[static_cast<unsigned char>(' ')] = kcBlank;
    of[static_cast<unsigned char>('\t')] = kcBlank | kcTab;
    of[static_cast<unsigned char>('(')] = of[static_cast<unsigned char>(';')] = kcComment;
    of[static_cast<unsigned char>('+')] = of[static_cast<unsigned char>('-')] = kcSign;
    for (const char c : {'O', 'o'}) of[static_cast<unsigned char>(c)] |= kcFlatten;
    of[static_cast<unsigned char>('#')] = of[static_cast<unsigned char>('[')] = kcFlatten;
    for (const char c : {'G', 'g'}) of[static_cast<unsigned char>(c)] |= kcG;
    for (const char c : {'X', 'x', 'Y', 'y', 'Z', 'z'}) of[static_cast<unsigned char>(c)] |= kcAxis;
    for (const char c : {'N', 'n'}) of[static_cast<unsigned char>(c)] |= kcN;
  }
};
const TCharClasses kClasses;

std::uint16_t ClassOf(char c) { return kClasses.of[static_cast<unsigned char>(c)]; }

// What a class of character must not be followed by for the line to need
// no blank put in: a number by a letter, a letter or a sign by a blank
// (the word may go on after it).
constexpr std::uint32_t TroubleAfter(std::uint16_t cls) {
  return ((cls & kcNumber) ? std::uint32_t{kcLetter} : 0u) |
         ((cls & (kcLetter | kcSign)) ? std::uint32_t{kcBlank} : 0u);
}

// Each byte's class, and in the upper half what may not follow it.
struct TPairClasses {
  std::uint32_t of[256] = {};
  TPairClasses() {
    for (int c = 0; c < 256; ++c) of[c] = kClasses.of[c] | (TroubleAfter(kClasses.of[c]) << 16);
  }
};
const TPairClasses kPairs;

// True when the first pass would leave the line as it stands: no comment,
// no tab and no pair of characters that it would separate or join. Most
// lines of a program are so. One look-up per character, no branch.
bool AlreadySeparated(std::string_view line, std::uint16_t& seen) {
  std::uint32_t all = 0, trouble = 0, after = 0;
  for (const char c : line) {
    const std::uint32_t e = kPairs.of[static_cast<unsigned char>(c)];
    trouble |= e & after;
    after = e >> 16;
    all |= e;
  }
  seen = static_cast<std::uint16_t>(all);
  return trouble == 0 && (all & (kcComment | kcTab)) == 0;
}

}  // namespace

void SeparateWords(std::string_view line, std::string& out) {
  bool mayFlatten = false;
  TLineTraits traits;
  SeparateWords(line, out, mayFlatten, traits);
}

void SeparateWords(std::string_view line, std::string& out, bool& mayFlatten,
                   TLineTraits& traits) {
  std::uint16_t seen = 0;
  traits = TLineTraits();
  if (AlreadySeparated(line, seen)) {
    out.assign(line.data(), line.size());
    mayFlatten = (seen & kcFlatten) != 0;
    traits.plain = true;
    traits.foreign = (seen & kcForeign) != 0;
    traits.hasG = (seen & kcG) != 0;
    traits.hasAxis = (seen & kcAxis) != 0;
    traits.hasN = (seen & kcN) != 0;
    traits.hasLower = (seen & kcLower) != 0;
    return;
  }
  seen = 0;
  // At most one blank per character: write into room for twice the line.
  out.resize(line.size() * 2);
  char* w = out.data();
  const std::size_t n = line.size();
  std::size_t i = 0;
  while (i < n) {
    const char c = line[i];
    const std::uint16_t cls = ClassOf(c);
    seen |= cls;
    // Comments are copied as they stand.
    if (cls & kcComment) {
      const std::size_t end = c == '(' ? CommentEnd(line, i) : n;
      for (; i < end; ++i) *w++ = line[i];
      continue;
    }
    ++i;
    if (cls & kcTab) {
      *w++ = ' ';  // a tab separates words as a blank does
      continue;
    }
    *w++ = c;
    if (i >= n) break;
    const std::uint16_t next = ClassOf(line[i]);
    if ((cls & kcNumber) && (next & kcLetter)) {
      *w++ = ' ';
    } else if ((cls & kcLetter) && (next & kcBlank)) {
      // A word keeps its number across blanks after its letter and sign.
      const std::size_t number = SpacedNumberStart(line, i - 1);
      if (number == std::string_view::npos) continue;
      i = number;
      if (line[i] == '+' || line[i] == '-') {
        *w++ = line[i];
        i = SkipBlanks(line, i + 1);
      }
    } else if ((cls & kcSign) && (next & kcBlank) && i >= 2 && IsLetter(line[i - 2])) {
      // "X- 1.5": the sign directly after its letter.
      const std::size_t j = SkipBlanks(line, i);
      if (j < n && (IsDigit(line[j]) || line[j] == '.')) i = j;
    }
  }
  out.resize(static_cast<std::size_t>(w - out.data()));
  mayFlatten = (seen & kcFlatten) != 0;
}

std::string SeparateWords(std::string_view line) {
  std::string out;
  SeparateWords(line, out);
  return out;
}


// Walks the text outside comments: "(" to its matching ")" (or the end) and
// ";" to the end count as blanks. Calls visit(index, upper-cased char) for
// every other character and visit(index, ' ') where a comment stands.
template <typename Visit>
void ForEachOutsideComments(std::string_view line, Visit visit) {
  std::size_t i = 0;
  while (i < line.size()) {
    const char c = line[i];
    if (c == '(') {
      visit(i, ' ');
      i = CommentEnd(line, i);
    } else if (c == ';') {
      visit(i, ' ');
      return;
    } else {
      visit(i, UpperChar(c));
      ++i;
    }
  }
}

std::string MaskComments(std::string_view line) {
  std::string masked(line.size(), ' ');
  // A comment is visited once as a blank; everything else keeps its case.
  ForEachOutsideComments(line, [&](std::size_t i, char u) {
    if (u != ' ') masked[i] = line[i];
  });
  return masked;
}

namespace {

// What the second pass needs to know of a line: whether it holds a G and
// an axis letter, where its first N stands, and its last motion word.
struct TLineScan {
  bool hasG = false, hasAxis = false;
  std::size_t firstN = std::string::npos;
  std::string motion;
};

// Beside another motion word G80 gives way, wherever it stands.
bool IsG80(std::string_view word) { return TruncToInt(ParseNumber(word.substr(1), 0.0)) == 80; }

// A token that starts with G, upper-cased, and whether it outgrew its room.
struct TGToken {
  char text[32];
  std::size_t length = 0;
  bool tooLong = false;
  void Append(char u) {
    if (length == sizeof text) {
      tooLong = true;
    } else {
      text[length++] = u;
    }
  }
  // The token is over: it is the line's motion word if it is one.
  void End(TLineScan& scan) {
    const std::string_view word(text, length);
    if (!tooLong && IsMotionWord(word) &&
        (scan.motion.empty() || !IsG80(word) || IsG80(scan.motion)))
      scan.motion.assign(text, length);
    length = 0;
    tooLong = false;
  }
};

void NoteLetter(TLineScan& scan, char u, std::size_t i) {
  if (u == 'G') {
    scan.hasG = true;
  } else if (u == 'X' || u == 'Y' || u == 'Z') {
    scan.hasAxis = true;
  } else if (u == 'N' && scan.firstN == std::string::npos) {
    scan.firstN = i;
  }
}

// The tokens outside comments. A G number broken by blanks goes on in what
// starts with a digit or a point, as the words are read: "G1 8" is G18,
// "G 1" is G1.
TLineScan ScanLine(std::string_view line) {
  TLineScan scan;
  TGToken token;
  bool atStart = true, collecting = false;
  const auto endToken = [&] {
    if (collecting) token.End(scan);  // ends it afresh; only a G token holds text
    collecting = false;
    atStart = true;
  };
  bool blankInToken = false;
  ForEachOutsideComments(line, [&](std::size_t i, char u) {
    if (u == ' ' || u == '\t') {
      if (collecting) {
        blankInToken = true;
      } else {
        endToken();
      }
      return;
    }
    if (blankInToken) {
      blankInToken = false;
      if (IsDigit(u) || u == '.') {
        token.Append(u);
        return;
      }
      endToken();
    }
    NoteLetter(scan, u, i);
    if (atStart) {
      collecting = u == 'G';
      atStart = false;
    }
    if (collecting) token.Append(u);
  });
  endToken();
  return scan;
}

// The same for a line without comments or tabs, a token at a time.
TLineScan ScanPlainLine(std::string_view line) {
  TLineScan scan;
  TGToken token;
  const std::size_t n = line.size();
  // Past the token from `from` to the next blank.
  const auto take = [&](std::size_t from, bool collecting) {
    std::size_t j = from;
    for (; j < n && line[j] != ' '; ++j) {
      const char u = UpperChar(line[j]);
      NoteLetter(scan, u, j);
      if (collecting) token.Append(u);
    }
    return j;
  };
  std::size_t i = 0;
  while (i < n) {
    while (i < n && line[i] == ' ') ++i;
    if (i >= n) break;
    const bool collecting = UpperChar(line[i]) == 'G';
    i = take(i, collecting);
    if (!collecting) continue;
    for (;;) {
      std::size_t j = i;
      while (j < n && line[j] == ' ') ++j;
      if (j >= n || !(IsDigit(line[j]) || line[j] == '.')) break;
      i = take(j, true);
    }
    token.End(scan);
  }
  return scan;
}

}  // namespace

void CarryMotion(std::string& line, TMotionCarry& carry, const TLineTraits& traits) {
  // A block-delete line is read as the controller runs it with the switch
  // off; its motion word goes after the "/".
  const std::size_t first = line.find_first_not_of(" \t");
  if (first != std::string::npos && line[first] == '/') {
    std::string rest = line.substr(first + 1);
    CarryMotion(rest, carry);
    line.resize(first + 1);
    line += rest;
    return;
  }
  const bool plain = traits.plain;
  TLineScan scan;
  if (plain && !traits.hasG) {
    // No motion word to find: only the axis letters and the first N count.
    scan.hasAxis = traits.hasAxis;
    if (traits.hasN) scan.firstN = line.find_first_of("Nn");
  } else {
    scan = plain ? ScanPlainLine(line) : ScanLine(line);
  }
  if (scan.hasG) {
    if (!scan.motion.empty()) carry.carriedGCode.swap(scan.motion);
    return;
  }
  if (!scan.hasAxis) return;

  // Upper case outside comments only: a comment is copied as it stands.
  bool comment = false;
  if (!plain) {
    for (const char c : line) comment = comment || c == '(' || c == ';';
  }
  if (comment) {
    ForEachOutsideComments(line, [&](std::size_t i, char u) {
      if (u != ' ') line[i] = u;
    });
  } else if (!plain || traits.hasLower) {
    for (char& c : line) c = UpperChar(c);
  }
  if (scan.firstN == std::string::npos) {
    // " G01 " in front of the line, moved along in place.
    const std::string& code = carry.carriedGCode;
    const std::size_t n = line.size(), c = code.size();
    line.resize(n + c + 2);
    char* const d = line.data();
    std::memmove(d + c + 2, d, n);
    d[0] = ' ';
    std::memcpy(d + 1, code.data(), c);
    d[c + 1] = ' ';
    return;
  }
  const std::string_view u = line;
  std::string& rewritten = carry.scratch;
  rewritten.clear();
  std::string_view rest = u;
  if (scan.firstN != std::string::npos) {
    const std::string_view after = u.substr(scan.firstN + 1);
    rewritten.append(u.substr(0, scan.firstN));
    rewritten += 'N';
    rewritten += FirstToken(after, ' ');
    rest = TextAfter(after, ' ');
  }
  rewritten += ' ';
  rewritten += carry.carriedGCode;
  rewritten += ' ';
  rewritten += rest;
  line.assign(rewritten);  // keeps the line's buffer
}

void NormaliseLines(std::vector<std::string>& lines) {
  for (std::string& line : lines) line = SeparateWords(line);
  TMotionCarry carry;
  for (std::string& line : lines) CarryMotion(line, carry);
}

namespace {

bool IsWordChar(char c) { return IsLetter(c) || c == '_'; }

// The o-word keywords of subroutines, conditions and loops.
bool IsControlKeyword(std::string_view word) {
  static constexpr std::string_view kKeywords[] = {
      "SUB",    "ENDSUB",    "CALL",   "RETURN", "IF",     "ELSEIF",   "ELSE",  "ENDIF",
      "WHILE",  "ENDWHILE",  "DO",     "REPEAT", "ENDREPEAT", "BREAK", "CONTINUE"};
  for (std::string_view k : kKeywords) {
    if (word == k) return true;
  }
  return false;
}

}  // namespace

bool NeedsFlattening(std::string_view line) {
  bool candidate = false;
  for (const char c : line) {
    if (c == '#' || c == '[' || c == 'O' || c == 'o') {
      candidate = true;
      break;
    }
  }
  if (!candidate) return false;
  bool flatten = false;
  std::string word;
  std::size_t skipUntil = 0;
  ForEachOutsideComments(line, [&](std::size_t i, char u) {
    if (flatten || i < skipUntil) return;
    if (u == '#' || u == '[') {
      flatten = true;
      return;
    }
    if (u != 'O' || (i > 0 && IsWordChar(line[i - 1]))) return;
    // An o-word: a name in angle brackets, or a number and a keyword.
    std::size_t j = i + 1;
    while (j < line.size() && IsBlank(line[j])) ++j;
    if (j < line.size() && line[j] == '<') {
      flatten = true;
      return;
    }
    if (j >= line.size() || !IsDigit(line[j])) return;
    while (j < line.size() && (IsDigit(line[j]) || IsBlank(line[j]))) ++j;
    word.clear();
    while (j < line.size() && IsLetter(line[j])) word += UpperChar(line[j++]);
    flatten = IsControlKeyword(word);
    skipUntil = j;
  });
  return flatten;
}

}  // namespace torvel
