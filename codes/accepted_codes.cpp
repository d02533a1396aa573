// Codes the machine of the run does not accept. A code that makes the
// controller do something (G43 H1, G41, M6, G52, a program number on grbl)
// becomes a reported comment, as an unknown code does, and does nothing
// else: the run goes on as that controller will. A code that only
// tells how to read the program (G90.1, G91.1, G98, G99: arcs and drilling
// cycles are written as straight moves) is read all the same and written
// as a comment, since nothing of it is left for the controller to do.
#include "codes/handlers.h"

namespace torvel {
namespace {

enum class TGFate { gfWritten, gfReadOnly, gfNothingWritten, gfStraightMoves };

// What the output holds of a G code: the code as read, the straight moves
// and dwells of an arc or a drilling cycle, G21 for inches, or nothing.
TGFate GFate(double g, double& written) {
  written = g;
  switch (TruncToInt(g)) {
    case 2: case 3: case 73: case 81: case 82: case 83: case 85: case 89:
      return TGFate::gfStraightMoves;
    case 20: case 21: case 70: case 71:
      written = 21.0;
      return TGFate::gfWritten;
    case 18: case 19: case 68: case 80: return TGFate::gfNothingWritten;
    case 98: case 99: return TGFate::gfReadOnly;
    case 90: case 91: return g == 90.1 || g == 91.1 ? TGFate::gfReadOnly : TGFate::gfWritten;
    default: return TGFate::gfWritten;
  }
}

// Codes whose axis words are places of their own, not a move.
bool TakesPlaces(double g) {
  switch (TruncToInt(g)) {
    case 10: case 28: case 30: case 51: case 52: case 68: case 92: return true;
    default: return false;
  }
}

bool IsDataLetter(char c) {
  return c == 'D' || c == 'H' || c == 'L' || c == 'P' || c == 'Q' || c == 'R';
}

}  // namespace

// A code that names places takes every word up to the next G or M word, as
// an unknown code does; any other takes its own data words only (D, H, L,
// P, Q, R), so that the line's axis and F words still make its move: the
// Z25 of "G43 H1 Z25" is a rapid the program wants.
void RefuseCode(TBlock& b, char letter) {
  if (letter == 'G' && TakesPlaces(b.wordValue)) {
    b.Report(etNotAccepted, UnknownCodeName(AppendCodeWithWords(b, letter)));
    return;
  }
  std::string code(1, letter);
  AppendGeneral(code, b.wordValue);
  std::string others;
  for (b.TrimRest(); !b.RestEmpty() && b.FirstChar() != 'G' && b.FirstChar() != 'M';
       b.TrimRest()) {
    if (IsDataLetter(b.FirstChar())) {
      code += ' ';
      b.TakeToken(code);
    } else {
      b.TakeToken(others);
      others += ' ';
    }
  }
  if (!others.empty()) b.PrependRest(others);
  b.outputLine += "\n(" + code + ")\n ";
  b.Report(etNotAccepted, UnknownCodeName(code));
}

void ReadGWord(TBlock& b) {
  const GHandler handler = GHandlerFor(TruncToInt(b.wordValue));
  const TOutputWriter& w = b.state.writer;
  // An unknown code is reported as such; a G10 knows its L word itself.
  if (w.AcceptsAll() || handler == HandleUnknownG || TruncToInt(b.wordValue) == 10) {
    handler(b);
    return;
  }
  double written = 0.0;
  switch (GFate(b.wordValue, written)) {
    case TGFate::gfNothingWritten: handler(b); return;
    case TGFate::gfStraightMoves:
      if (w.Accepts('G', 0.0) && w.Accepts('G', 1.0) && w.Accepts('G', 4.0)) {
        handler(b);
      } else {
        RefuseCode(b, 'G');
      }
      return;
    case TGFate::gfReadOnly: {
      if (w.Accepts('G', written)) {
        handler(b);
        return;
      }
      const std::size_t from = b.outputLine.size();
      handler(b);
      const std::string code(TrimText(std::string_view(b.outputLine).substr(from)));
      b.outputLine.resize(from);
      b.outputLine += "\n(" + code + ")\n ";
      return;
    }
    case TGFate::gfWritten:
      if (w.Accepts('G', written)) {
        handler(b);
      } else {
        RefuseCode(b, 'G');
      }
      return;
  }
}

}  // namespace torvel
