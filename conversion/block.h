// What every handler receives while one input line is read: the unread rest
// of the line (`remainingText`), the output line being built and the word
// just cut off, with the run's state.
#pragma once

#include <string>
#include <string_view>

#include "conversion/input_lines.h"
#include "conversion/state.h"
#include "conversion/text.h"
#include "conversion/word_check.h"

namespace torvel {

struct TBlock {
  TBlock(ConversionState& s, ErrorList& e, InputLines& in) : state(s), errors(e), input(in) {}

  ConversionState& state;
  ErrorList& errors;
  InputLines& input;  // arcs insert their segment lines here

  // An error: recorded on the line being read, and the run ends with
  // errors (exit status 3).
  void Report(TErrorType error) { Report(error, {}); }
  // The same, naming what was found ("G10 L2"); the report groups the
  // entries of one kind by it.
  void Report(TErrorType error, std::string_view detail) {
    errors.AppendNamed(error, detail);
    state.unknownCodesFound = true;
  }

  std::string outputLine;
  char wordLetter = 0;
  double wordValue = 0.0;
  bool segmentLine = false;  // an arc's segment line: already millimetres
  // The program line began with "/": every output line it makes, those of
  // its arc or cycle too, begins with "/", so the controller's block-delete
  // switch still skips all of it.
  bool blockDelete = false;

  // What one program line gathers for the move it makes after its other
  // codes: axis words that no code took ("X5 Z2 "), whether a motion word
  // stood on the line, and a motion word whose words come later on it,
  // with where its text goes.
  std::string leftoverWords;
  bool motionOnLine = false;
  bool motionDeferred = false;
  bool finishingLine = false;  // the deferred move is being made now
  double deferredMotion = 0.0;
  std::size_t deferredAt = 0;
  bool lengthCompWithoutH = false;  // a G43/G44 that still wants its H word
  bool dwellOnLine = false;         // a G4 owns the line's P word
  bool inverseTimeStarts = false;   // "G93" goes on a line of its own before this one
  bool inverseTimeEnds = false;     // "G94" does
  bool machineCoordinates = false;  // a G53 on the line: its move is in machine coordinates

  // The words a drilling cycle took from its line, as written (program
  // units), by letter: X Y Z R Q P L F.
  struct TCycleLineWords {
    double value[8] = {};
    bool given[8] = {};
  } cycleWords;

  // Comments cut out of the line: written in front (those before the first
  // word) or after the converted words (the rest).
  std::string trailingComments;
  std::string commentFreeLine;
  std::string cleanLine;  // the line without bytes that are not G code
  std::string programNumberLine;  // a ":2000" line read as "O2000"
  TWordCheck wordCheck;

  // remainingText is text_[pos_, end). Consuming from the front moves pos_;
  // blanks are only ever trimmed from or appended at the end, so every
  // operation costs what it consumes.
  std::string_view Rest() const { return std::string_view(text_).substr(pos_); }
  bool RestEmpty() const { return pos_ >= text_.size(); }
  char FirstChar() const { return text_[pos_]; }
  bool RestStartsWith(std::string_view prefix) const {
    return Rest().substr(0, prefix.size()) == prefix;
  }

  // `upper`: the line holds no lower-case letter, so none needs raising.
  void SetLine(std::string_view line, bool upper = false) {
    text_.assign(line);
    pos_ = 0;
    upper_ = upper;
  }
  // remainingText := TrimText(remainingText)
  void TrimRest();
  // remainingText := TextAfter(remainingText, c)
  void SkipPast(char c);
  // remainingText := remainingText + " "
  void AppendBlank() { text_.push_back(' '); }
  // Upper-cases the rest of the line (done once: what follows stays upper).
  void UpperRest();
  void ClearRest() {
    text_.clear();
    pos_ = 0;
  }
  // Puts `words` back in front of the rest (upper case, blank-separated).
  // They were taken from the text already read, so they fit in front of it
  // without moving the rest, which keeps long lines linear.
  void PrependRest(std::string_view words) {
    if (words.size() <= pos_) {
      pos_ -= words.size();
      text_.replace(pos_, words.size(), words);
    } else {
      text_.replace(0, pos_, words);
      pos_ = 0;
    }
  }

  // Whether the line's F words are inverse times (1 / minutes): a G93 or
  // G94 on the line rules them wherever it stands, else the mode in force.
  bool InverseTimeInput() const {
    return wordCheck.lineFeedMode == 93 ||
           (wordCheck.lineFeedMode != 94 && state.inputInverseTime);
  }

  // The word rule shared by moves, arcs and owned words: drop through the
  // letter, read the number up to the next blank, drop through that blank.
  // The rest is to be trimmed after it.
  double TakeWord(char letter);
  // The number up to the next blank, then past that blank: the second half
  // of reading a word once its letter is gone.
  double TakeNumber();
  // The same, giving the number's text as it stands.
  std::string_view TakeNumberText();
  // Appends the rest's text up to the next blank (or its end) to `out`,
  // then passes that blank: a word taken as it stands.
  void TakeToken(std::string& out) {
    const std::string_view rest = Rest();
    const std::size_t blank = rest.find(' ');
    out.append(rest.substr(0, blank));
    if (blank == std::string_view::npos) {
      ClearRest();
    } else {
      SkipPast(' ');
    }
  }

 private:
  std::string text_;
  std::size_t pos_ = 0;
  bool upper_ = false;
};

}  // namespace torvel
