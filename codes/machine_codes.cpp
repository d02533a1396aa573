// M codes and the N, O, P, R, S and T words.
#include "codes/handlers.h"

namespace torvel {
namespace {

struct MRow {
  std::int32_t number;
  const char* text;
};

constexpr MRow kMCodes[] = {
    {0, "M0 "},  {1, "M1 "},   {2, "M2 "},   {3, "M3 "},
    {4, "M4 "},   {5, "M5 "},   {6, "M6 "},    {7, "M7 "},
    {8, "M8 "},   {9, "M9 "},    {30, "M30 "}, {47, "M47 "},
    {48, "M48 "}, {49, "M49 "},  {60, "M60 "},
};

}  // namespace

void HandleMWord(TBlock& b) {
  const std::int32_t n = TruncToInt(b.wordValue);
  for (const MRow& row : kMCodes) {
    if (row.number != n) continue;
    // Feed rates per minute again before the program ends.
    if ((n == 2 || n == 30) && b.state.inverseTimeActive) {
      b.outputLine += "G94 ";
      b.state.inverseTimeActive = false;
    }
    b.outputLine += row.text;
    return;
  }
  // An unlisted code stands as a comment on a line of its own, with its words.
  AppendCodeWithWords(b, 'M');
  b.state.unknownCodesFound = true;
  b.errors.Append(etUnknownMCode);
}

void HandleOtherWord(TBlock& b) {
  const char letter = b.wordLetter;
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
