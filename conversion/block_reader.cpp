#include "conversion/block_reader.h"

#include <algorithm>

#include "codes/handlers.h"
#include "conversion/word_check.h"

namespace torvel {

std::size_t FindSemicolonComment(std::string_view line) {
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '(') {
      i = CommentEnd(line, i) - 1;
    } else if (line[i] == ';') {
      return i;
    }
  }
  return std::string_view::npos;
}

namespace {

// The comment as the controller takes it: closed at the end of the line
// when it never was, and a comment inside it bracketed, since a controller
// refuses nested parentheses.
void AppendComment(std::string& out, std::string_view comment, bool nested) {
  const bool closed = comment.back() == ')';
  if (!closed) comment = TrimText(comment);
  if (nested) {
    out += '(';
    const std::string_view inner = comment.substr(1, comment.size() - (closed ? 2 : 1));
    for (const char c : inner) out += c == '(' ? '[' : c == ')' ? ']' : c;
    out += ')';
  } else {
    out += comment;
    if (!closed) out += ')';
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
      bool nested = false;
      const std::size_t end = CommentEnd(line, i, &nested);
      AppendComment(beforeFirstWord ? b.outputLine : b.trailingComments, line.substr(i, end - i),
                    nested);
      if (nested) {
        b.Report(etNestedComment);
      }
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

// The motion code the line's words belong to: the line's own, else the
// mode in force.
double LineMotion(const TBlock& b) {
  const double lineMotion = b.wordCheck.lineMotion;
  return lineMotion != -1.0 ? lineMotion : b.state.motionMode;
}

// A drilling cycle's own words: R, Q, L, and P unless a G4 on the line owns
// it, when the line's motion code is a cycle, or when the line has none and
// continues the cycle in force. The pre-pass found the line's code, so the
// words read before it ("L2 G81", "R2 X4 G81") are the cycle's too.
bool IsCycleWord(const TBlock& b, char letter) {
  if (!IsCycleCode(LineMotion(b))) return false;
  return letter == 'R' || letter == 'Q' || letter == 'L' ||
         (letter == 'P' && !b.dwellOnLine && !b.wordCheck.lineDwell);
}

// An arc's own words when the line's motion code, or the mode in force on
// a line without one, is G2 or G3: R, and P (its turns) unless a G4 owns
// it. Written before the G2 ("X10 Y0 R5 G2"), they are still the arc's.
bool IsArcWord(const TBlock& b, char letter) {
  const std::int32_t motion = TruncToInt(LineMotion(b));
  if (motion != 2 && motion != 3) return false;
  return letter == 'R' || (letter == 'P' && !b.dwellOnLine && !b.wordCheck.lineDwell);
}

// A word that no code takes stays in the output as a comment: "(E3)".
void AppendUnknownWord(TBlock& b, char letter, std::string_view numberText) {
  b.outputLine += "\n(";
  b.outputLine += letter;
  b.outputLine += numberText;
  b.outputLine += ")\n ";
  b.Report(etUnknownWord);
}

void ReadWord(TBlock& b) {
  b.UpperRest();
  const char letter = UpperChar(b.FirstChar());
  b.wordLetter = letter;
  b.SkipPast(letter);
  // The L, P and R of a G10 further on the line are its own.
  const bool offsetWord = b.wordCheck.lineSetsOffset && !b.wordCheck.lineDwell &&
                          (letter == 'L' || letter == 'P' || letter == 'R');
  if (IsLeftoverLetter(letter) || IsCycleWord(b, letter) || IsArcWord(b, letter) || offsetWord) {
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
  const std::string_view numberText = b.TakeNumberText();
  b.wordValue = ParseNumber(numberText, 0.0);
  ConversionState& s = b.state;
  if (letter != '%') s.wordsRead = true;
  switch (letter) {
    case 'D':
      b.outputLine += 'D';
      AppendGeneral(b.outputLine, b.wordValue);
      b.outputLine += ' ';
      break;
    case 'F': {
      if (b.InverseTimeInput()) {
        // 1 / minutes of the line's move: as it stands.
        s.inverseFeed = b.wordValue;
        s.writer.AppendInverseTimeAsRead(b.outputLine, b.wordValue);
        break;
      }
      const double rate = b.wordValue * FeedUnit(s);  // mm/min
      if (!UsableValue(b, 'F', rate)) break;
      s.feedRate = rate;
      // In inverse time each feed move carries its own F instead.
      if (!s.inverseTimeFeed || b.InverseTimeInput()) s.writer.AppendFeed(b.outputLine, s.feedRate);
      if (s.feedRate > s.rapidFeedRate) s.rapidFeedRate = s.feedRate;
      break;
    }
    case 'G': ReadGWord(b); break;
    case 'H':
      // "G43 Z25 H1": the H word of a length compensation further on.
      if (b.lengthCompWithoutH) {
        b.outputLine += 'H';
        b.outputLine += FormatInteger(TruncToInt(b.wordValue));
        b.outputLine += ' ';
        b.lengthCompWithoutH = false;
      } else {
        AppendUnknownWord(b, letter, numberText);
      }
      break;
    case 'M': HandleMWord(b); break;
    case 'N':
    case 'O':
    case 'P':
    case 'R':
    case 'S':
    case 'T': HandleOtherWord(b); break;
    case '%': break;  // the program's start and end marks
    default: AppendUnknownWord(b, letter, numberText); break;
  }
}

// "(I5 J0 left out)" on a line of its own, reported.
void AppendLeftOut(TBlock& b, std::string_view words) {
  b.outputLine += "\n(";
  b.outputLine += TrimText(words);
  b.outputLine += " left out)\n ";
  b.Report(etStrayAxisWords);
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
  // Words the move does not take (I, J, K of a straight move): a
  // controller refuses them, so they are shown, never dropped.
  b.TrimRest();
  if (!b.RestEmpty()) AppendLeftOut(b, b.Rest());
  b.ClearRest();
  before.insert(std::min(at, before.size()), b.outputLine);
  b.outputLine.swap(before);
}

// After the line's other codes: the move whose words stood apart from its
// motion word, or that the mode in force makes of axis words alone.
void FinishLineMove(TBlock& b) {
  if (b.motionDeferred) {
    MakeLineMove(b, b.deferredMotion, b.deferredAt);
  } else if (!b.leftoverWords.empty()) {
    // Under G2 or G3, centre words alone are a full circle ("I-2.738 J0").
    const double mode = b.state.motionMode;
    const bool arcMode = mode == 2.0 || mode == 3.0;
    const bool axisWords = b.leftoverWords.find_first_of(arcMode ? "XYZIJK" : "XYZ") !=
                           std::string::npos;
    if (!b.motionOnLine && b.machineCoordinates && axisWords) {
      // "G53 Z0": a rapid in machine coordinates.
      MakeLineMove(b, 0.0, b.outputLine.size());
    } else if (!b.motionOnLine && !b.machineCoordinates && b.state.motionMode >= 0.0 &&
               axisWords) {
      // X, Y or Z make a move in the mode in force.
      MakeLineMove(b, b.state.motionMode, b.outputLine.size());
    } else {
      // After G80 no motion is in force: axis words alone make no move;
      // rotary or centre words alone make none either. Words cut off from
      // a move that has been made are never guessed.
      AppendLeftOut(b, b.leftoverWords);
    }
  }
}

// The whole line as one comment, its own parentheses made brackets, with
// why it stands there: "(G1 X10 G1 Y5 - two motion codes)".
void WriteLineAsComment(TBlock& b, std::string_view line, const char* why, TErrorType error) {
  line = TrimText(line);
  b.outputLine += '(';
  for (char c : line) b.outputLine += c == '(' ? '[' : c == ')' ? ']' : c;
  if (why) {
    b.outputLine += " - ";
    b.outputLine += why;
  }
  b.outputLine += ')';
  b.Report(error);
}

}  // namespace

void ReadBlock(TBlock& b, std::string_view line, bool flatten, const TLineTraits& traits) {
  b.outputLine.clear();
  const bool plain = traits.plain && !traits.foreign;
  if (!plain && DropForeignBytes(line, b.cleanLine, b.outputLine)) {
    line = b.cleanLine;
    b.Report(etForeignBytes);
  }
  // "/" first: block delete. The line is converted as the controller runs
  // it with the switch off; the run puts the "/" back on each output line.
  const std::size_t first = line.find_first_not_of(" \t");
  b.blockDelete = first != std::string_view::npos && line[first] == '/';
  if (b.blockDelete) line.remove_prefix(first + 1);
  // ":2000": a program number in the other dialect, kept as its O word.
  const std::size_t number = line.find_first_not_of(" \t");
  if (number != std::string_view::npos && line[number] == ':') {
    b.programNumberLine.assign(line);
    b.programNumberLine[number] = 'O';
    line = b.programNumberLine;
  }
  if (flatten) {
    // A line only a controller with subroutines and parameters can run.
    WriteLineAsComment(b, line, nullptr, etFlattenFirst);
    return;
  }
  b.trailingComments.clear();
  b.leftoverWords.clear();
  b.motionOnLine = b.motionDeferred = b.lengthCompWithoutH = b.dwellOnLine = false;
  b.machineCoordinates = false;
  b.cycleWords = TBlock::TCycleLineWords();
  const std::string_view whole = line;
  // A ";" comment is cut off before the words are read and copied at the end.
  std::string_view semicolonComment;
  const std::size_t semicolon = plain ? std::string_view::npos : FindSemicolonComment(line);
  if (semicolon != std::string_view::npos) {
    semicolonComment = line.substr(semicolon);
    while (!semicolonComment.empty() &&
           static_cast<unsigned char>(semicolonComment.back()) <= 32)
      semicolonComment.remove_suffix(1);
    line = line.substr(0, semicolon);
  }
  std::string_view words = line;
  const std::size_t beforeComments = b.outputLine.size();
  if (!plain && line.find('(') != std::string_view::npos) {
    SplitComments(b, line, b.commentFreeLine);
    words = b.commentFreeLine;
  }
  CheckWords(words, b.wordCheck);
  if (b.wordCheck.refusal) {
    b.outputLine.resize(beforeComments);  // the comments go with the line
    WriteLineAsComment(b, whole, b.wordCheck.refusal, etRefusedLine);
    return;
  }
  for (const TErrorType e : b.wordCheck.errors) b.Report(e);
  // Units and distance mode rule the whole line, numbers before them too.
  b.state.feedUnitsAreInches = b.state.unitsAreInches;
  if (b.wordCheck.lineUnits != 0) b.state.unitsAreInches = b.wordCheck.lineUnits == 20;
  if (b.wordCheck.lineDistance != 0) b.state.incrementalDistance = b.wordCheck.lineDistance == 91;
  b.outputLine += b.wordCheck.notes;
  b.SetLine(b.wordCheck.rewritten ? std::string_view(b.wordCheck.words) : words,
            plain && !traits.hasLower);
  while (!b.RestEmpty()) {
    b.TrimRest();
    if (b.RestEmpty()) break;  // blanks only: no word
    b.AppendBlank();
    ReadWord(b);
  }
  FinishLineMove(b);
  b.outputLine += b.trailingComments;
  b.state.writer.AppendSemicolonComment(b.outputLine, semicolonComment);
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
