// M codes and the N, O, P, R, S and T words.
#include "codes/handlers.h"

namespace torvel {
namespace {

// The M codes written as they stand (their number, truncated); any other
// becomes a comment.
constexpr std::int32_t kMCodes[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 30, 47, 48, 49, 60};

}  // namespace

void HandleMWord(TBlock& b) {
  const std::int32_t n = TruncToInt(b.wordValue);
  for (const std::int32_t code : kMCodes) {
    if (code != n) continue;
    if (!b.state.writer.Accepts('M', n)) {
      RefuseCode(b, 'M');
      return;
    }
    // Feed rates per minute again before the program ends.
    if ((n == 2 || n == 30) && b.state.inverseTimeActive) {
      b.outputLine += "G94 ";
      b.state.inverseTimeActive = false;
    }
    b.outputLine += 'M';
    b.outputLine += FormatInteger(n);
    b.outputLine += ' ';
    return;
  }
  // An unlisted code stands as a comment on a line of its own, with its words.
  b.Report(etUnknownMCode, UnknownCodeName(AppendCodeWithWords(b, 'M')));
}

void HandleOtherWord(TBlock& b) {
  const char letter = b.wordLetter;
  // A program number where the controller takes none.
  if (letter == 'O' && !b.state.writer.Accepts('O', 0.0)) {
    b.outputLine += "\n(O";
    AppendGeneral(b.outputLine, b.wordValue);
    b.outputLine += ")\n ";
    b.Report(etNotAccepted, "O");
    return;
  }
  // The first program number goes where the controller wants it, before
  // the header, in place of the wrapper's own.
  if (letter == 'O' && b.state.writer.NumbersProgram() && b.state.programNumber.empty()) {
    b.state.programNumber = "O";
    AppendGeneral(b.state.programNumber, b.wordValue);
    return;
  }
  if (letter == 'P') {
    AddRunningTime(b.state, b.wordValue * 0.001);  // a dwell in milliseconds, in every plane
  } else if (letter == 'T') {
    b.state.toolNumber = TruncToInt(b.wordValue);
  }
  b.outputLine += letter;
  if (letter == 'T') {
    b.outputLine += FormatInteger(b.state.toolNumber);
  } else {
    AppendGeneral(b.outputLine, b.wordValue);
  }
  b.outputLine += ' ';
}

}  // namespace torvel
