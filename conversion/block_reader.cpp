#include "conversion/block_reader.h"

#include <algorithm>

#include "codes/handlers.h"

namespace torvel {

std::size_t FindSemicolonComment(std::string_view line) {
  bool inParentheses = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (inParentheses) {
      if (c == ')') inParentheses = false;
    } else if (c == '(') {
      inParentheses = true;
    } else if (c == ';') {
      return i;
    }
  }
  return std::string_view::npos;
}

namespace {

// The comment that opens at `open`: up to its ")", or to the end of the
// line, closed there for the machine.
std::size_t CommentEnd(std::string_view line, std::size_t open) {
  const std::size_t close = line.find(')', open);
  return close == std::string_view::npos ? line.size() : close + 1;
}

void AppendComment(std::string& out, std::string_view comment) {
  if (comment.back() == ')') {
    out += comment;
  } else {
    out += TrimText(comment);  // an unclosed comment
    out += ')';
  }
}

// Cuts the "(...)" comments out of the line so that they never end a word
// list: those before the first word go straight to the output line, the
// others to b.trailingComments. `words` gets the line with a blank for each.
void SplitComments(TBlock& b, std::string_view line, std::string& words) {
  words.clear();
  bool beforeFirstWord = true;
  std::size_t i = 0;
  while (i < line.size()) {
    const char c = line[i];
    if (c == '(') {
      const std::size_t end = CommentEnd(line, i);
      AppendComment(beforeFirstWord ? b.outputLine : b.trailingComments, line.substr(i, end - i));
      words += ' ';
      i = end;
      continue;
    }
    if (static_cast<unsigned char>(c) > 32) beforeFirstWord = false;
    words += c;
    ++i;
  }
}

bool IsLeftoverLetter(char c) {
  switch (c) {
    case 'X': case 'Y': case 'Z': case 'A': case 'B': case 'C': case 'I': case 'J': case 'K':
      return true;
    default:
      return false;
  }
}

// A drilling cycle's own words on a line that continues it: R, Q, L, and P
// unless a G4 on the line owns it.
bool IsCycleWord(const TBlock& b, char letter) {
  if (!IsCycleCode(b.state.motionMode)) return false;
  return letter == 'R' || letter == 'Q' || letter == 'L' || (letter == 'P' && !b.dwellOnLine);
}

void ReadWord(TBlock& b) {
  b.UpperRest();
  const char letter = UpperChar(b.FirstChar());
  b.wordLetter = letter;
  b.SkipPast(letter);
  if (IsLeftoverLetter(letter) || IsCycleWord(b, letter)) {
    // An axis word that no code took: the line's move takes it at the end.
    if (b.RestEmpty() || b.FirstChar() == ' ') {
      b.TakeNumber();  // no number follows the letter: dropped
      return;
    }
    b.leftoverWords += letter;
    b.leftoverWords += b.TakeNumberText();
    b.leftoverWords += ' ';
    return;
  }
  b.wordValue = b.TakeNumber();
  ConversionState& s = b.state;
  switch (letter) {
    case 'D':
      b.outputLine += 'D';
      AppendGeneral(b.outputLine, b.wordValue);
      b.outputLine += ' ';
      break;
    case 'F': {
      const double rate = b.wordValue * (s.unitsAreInches ? 25.4 : 1.0);  // mm/min
      if (!UsableValue(b, 'F', rate)) break;
      s.feedRate = rate;
      // In inverse time each feed move carries its own F instead.
      if (!s.inverseTimeFeed || s.inputInverseTime) {
        b.outputLine += 'F';
        AppendGeneral(b.outputLine, s.feedRate);
        b.outputLine += ' ';
      }
      if (s.feedRate > s.rapidFeedRate) s.rapidFeedRate = s.feedRate;
      break;
    }
    case 'G': GHandlerFor(TruncToInt(b.wordValue))(b); break;
    case 'H':
      // "G43 Z25 H1": the H word of a length compensation further on.
      if (b.lengthCompWithoutH) {
        b.outputLine += 'H';
        b.outputLine += FormatInteger(TruncToInt(b.wordValue));
        b.outputLine += ' ';
        b.lengthCompWithoutH = false;
      }
      break;
    case 'M': HandleMWord(b); break;
    case 'N':
    case 'O':
    case 'P':
    case 'R':
    case 'S':
    case 'T': HandleOtherWord(b); break;
    default: break;  // other letters and characters are dropped
  }
}

// Makes the move of motion word `g` from the line's leftover axis words and
// puts its text at `at` in the output line.
void MakeLineMove(TBlock& b, double g, std::size_t at) {
  std::string before;
  before.swap(b.outputLine);
  b.SetLine(b.leftoverWords);
  b.wordLetter = 'G';
  b.wordValue = g;
  b.finishingLine = true;
  GHandlerFor(TruncToInt(g))(b);
  b.finishingLine = false;
  b.ClearRest();  // words the move does not take (I, J, K of a straight move)
  before.insert(std::min(at, before.size()), b.outputLine);
  b.outputLine.swap(before);
}

// After the line's other codes: the move whose words stood apart from its
// motion word, or that the mode in force makes of axis words alone.
void FinishLineMove(TBlock& b) {
  if (b.motionDeferred) {
    MakeLineMove(b, b.deferredMotion, b.deferredAt);
  } else if (!b.leftoverWords.empty()) {
    const bool axisWords = b.leftoverWords.find_first_of("XYZ") != std::string::npos;
    if (!b.motionOnLine && b.machineCoordinates) {
      // "G53 Z0": a rapid in machine coordinates.
      if (axisWords) MakeLineMove(b, 0.0, b.outputLine.size());
    } else if (!b.motionOnLine && b.state.motionMode >= 0.0) {
      // X, Y or Z make a move; rotary or centre words alone are dropped.
      if (axisWords) MakeLineMove(b, b.state.motionMode, b.outputLine.size());
    } else if (b.motionOnLine || axisWords) {
      // After G80 no motion is in force: axis words alone make no move.
      // Words cut off from a move that has been made: never guessed.
      b.outputLine += "\n(";
      b.outputLine += TrimText(b.leftoverWords);
      b.outputLine += " left out)\n ";
      b.errors.Append(etStrayAxisWords);
      b.state.unknownCodesFound = true;
    }
  }
}

// A line only a controller with subroutines and parameters can run: one
// comment holding the line, its own parentheses made brackets.
void WriteFlattenLine(TBlock& b, std::string_view line) {
  line = TrimText(line);
  b.outputLine = "(";
  for (char c : line) b.outputLine += c == '(' ? '[' : c == ')' ? ']' : c;
  b.outputLine += ')';
  b.errors.Append(etFlattenFirst);
  b.state.unknownCodesFound = true;
}

}  // namespace

void ReadBlock(TBlock& b, std::string_view line, bool flatten) {
  b.outputLine.clear();
  if (flatten) {
    WriteFlattenLine(b, line);
    return;
  }
  b.trailingComments.clear();
  b.leftoverWords.clear();
  b.motionOnLine = b.motionDeferred = b.lengthCompWithoutH = b.dwellOnLine = false;
  b.machineCoordinates = false;
  b.cycleWords = TBlock::TCycleLineWords();
  // A ";" comment is cut off before the words are read and copied at the end.
  std::string_view semicolonComment;
  const std::size_t semicolon = FindSemicolonComment(line);
  if (semicolon != std::string_view::npos) {
    semicolonComment = line.substr(semicolon);
    while (!semicolonComment.empty() &&
           static_cast<unsigned char>(semicolonComment.back()) <= 32)
      semicolonComment.remove_suffix(1);
    line = line.substr(0, semicolon);
  }
  if (line.find('(') == std::string_view::npos) {
    b.SetLine(line);
  } else {
    SplitComments(b, line, b.commentFreeLine);
    b.SetLine(b.commentFreeLine);
  }
  while (!b.RestEmpty()) {
    b.TrimRest();
    b.AppendBlank();
    ReadWord(b);
  }
  FinishLineMove(b);
  b.outputLine += b.trailingComments;
  b.outputLine += semicolonComment;
  FinishOutputLine(b);
}

void FinishOutputLine(TBlock& b) {
  // Trim in place: the output line keeps its buffer from line to line.
  std::string& out = b.outputLine;
  std::size_t end = out.size();
  while (end > 0 && static_cast<unsigned char>(out[end - 1]) <= 32) --end;
  out.resize(end);
  std::size_t start = 0;
  while (start < out.size() && static_cast<unsigned char>(out[start]) <= 32) ++start;
  if (start > 0) out.erase(0, start);
  if (b.inverseTimeStarts) {
    out.insert(0, "G93\n");
    b.inverseTimeStarts = false;
  }
  if (b.inverseTimeEnds) {
    out.insert(0, "G94\n");
    b.inverseTimeEnds = false;
  }
}

}  // namespace torvel
