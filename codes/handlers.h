// The handlers that the block reader calls: G codes through the dispatch
// table, and the M, N, O, P, R, S and T words.
#pragma once

#include <string_view>

#include "conversion/block.h"

namespace torvel {

using GHandler = void (*)(TBlock&);

// The handler of a dispatch number (the G value truncated toward zero); the
// unknown-G handler for numbers without a row.
GHandler GHandlerFor(std::int32_t dispatchNumber);
// The row of the dispatch table, or nullptr for a number without one.
GHandler GDispatchRow(std::int32_t dispatchNumber);

// Takes the words that follow a code directly, while their letter is one
// of `letters`; calls take(letter, value) for each. Blanks between them,
// and those a comment left ("G92 (here) X1"), do not part a word from its
// code.
template <typename Take>
void TakeOwnedWords(TBlock& b, std::string_view letters, Take take) {
  for (b.TrimRest(); !b.RestEmpty() && letters.find(b.FirstChar()) != std::string_view::npos;
       b.TrimRest()) {
    const char letter = b.FirstChar();
    const double value = b.TakeWord(letter);
    take(letter, value);
  }
}

// Takes the words whose letter `owns` says from the rest of the line,
// whatever other words stand between them, and calls take(letter, value)
// for each; the other words stay for the block reader, in their order.
// `stopAtG`: the next G word other than G53 ends the taking (a move's words
// end there); otherwise G words are passed over too.
template <typename Owns, typename Take>
void TakeLineWords(TBlock& b, Owns owns, Take take, bool stopAtG) {
  std::string others;
  b.TrimRest();
  while (!b.RestEmpty()) {
    const char letter = b.FirstChar();
    if (owns(letter) || (stopAtG && b.RestStartsWith("G53"))) {
      take(letter, b.TakeWord(letter));
    } else if (stopAtG && letter == 'G') {
      break;
    } else {
      b.TakeToken(others);
      others += ' ';
    }
    b.TrimRest();
  }
  if (!others.empty()) b.PrependRest(others);
}

// Axis words among `letters` read before the code on its line ("X15 G92")
// are its own, as the controller reads the line whole: they go back in
// front of the rest, to be taken with the words after the code.
void ReclaimWordsReadBefore(TBlock& b, std::string_view letters);

// A move's words: "G1 X1 S100 Y5" takes X1 and Y5, up to the next G word
// other than G53, which it takes as its own.
template <typename Owns, typename Take>
void TakeMoveWords(TBlock& b, Owns owns, Take take) {
  TakeLineWords(b, owns, take, true);
}

// True when a converted value is a finite number. Otherwise reports it (a
// comment "(X out of range)" on a line of its own, etValueOutOfRange, the
// problem flag) and the caller leaves the word out.
bool UsableValue(TBlock& b, char letter, double value);
// "(F out of range)" on a line of its own, reported: a value computed for
// the output that no controller reads.
void ReportOutOfRange(TBlock& b, char letter);

// Writes "\n(<letter><number><suffix>)\n " so that the note stands on its
// own line: the word's value as read, for an unlisted or unusable code.
void AppendCodeComment(TBlock& b, char letter, std::string_view suffix);

// Records the motion word of a line as the mode in force. True when its
// words do not follow it (the first word is neither a letter `owns` says
// nor G53): the move is then made at the end of the line from the axis
// words that no other code took.
bool DeferMotion(TBlock& b, bool (*owns)(char));
// Keeps the code being read for the end of its line, where it is called
// again with b.finishingLine set and the line's leftover axis words as its
// rest; its text goes where it stood.
void DeferToLineEnd(TBlock& b);

// G0, G1 and every line an arc inserts.
void HandleStraightMove(TBlock& b);
// An arc's segment, read as its line would be; leaves the finished output
// line in b.outputLine.
void ReadSegmentMove(TBlock& b, const TSegmentMove& move);
// G2, G3.
void HandleArc(TBlock& b);
// A G number without a row: reported with its words, never silently dropped.
void HandleUnknownG(TBlock& b);
// A G word through the dispatch table, as the machine of the run accepts
// what its code writes.
void ReadGWord(TBlock& b);
// A code the machine of the run does not accept: "\n(G43 H1)\n ", the code
// and its words up to the next G or M word, which it takes, reported; it
// does nothing else.
void RefuseCode(TBlock& b, char letter);
// "\n(G10 L1 P1)\n ": the code as read and every word after it up to the
// next G or M word, which it takes, so that they do nothing else. Returns
// the comment's text, "G10 L1 P1".
std::string AppendCodeWithWords(TBlock& b, char letter);

// G28 and G30: home by an intermediate point, written in the output's axes.
void HandleHome(TBlock& b);
void HandleMachineCoordinates(TBlock& b);

// G73, G81, G82, G83, G85, G89: drilling cycles expanded into moves; G80
// ends them; G98 and G99 choose where a hole returns to.
void HandleCycle(TBlock& b);
// G73, G74, G76 and G81 to G89: the codes of drilling, tapping and boring
// cycles, which stay in force for the coordinate lines after them.
bool IsCycleCode(double gValue);
void HandleCycleOff(TBlock& b);
void HandleReturnMode(TBlock& b);

void HandleDwell(TBlock& b);
void HandlePlane(TBlock& b);
void HandleInches(TBlock& b);
void HandleMillimetres(TBlock& b);
void HandleCutterCompOff(TBlock& b);
void HandleCutterComp(TBlock& b);
void HandleLengthComp(TBlock& b);
void HandleLengthCompOff(TBlock& b);
void HandleScalingOff(TBlock& b);
void HandleScaling(TBlock& b);
void HandleOffset(TBlock& b);
// G54 to G59.3 choose a work coordinate system, G10 L2 and L20 set one.
void HandleWorkCoordinates(TBlock& b);
void HandleWorkCoordinates59(TBlock& b);
void HandleSetWorkOffset(TBlock& b);
void HandleExactStop(TBlock& b);
void HandleContinuousPath(TBlock& b);
void HandleRotation(TBlock& b);
void HandleRotationOff(TBlock& b);
void HandleAbsolute(TBlock& b);
void HandleIncremental(TBlock& b);
void HandleCodeNumber(TBlock& b);
void HandleFeedMode(TBlock& b);

// The other words, by letter.
void HandleMWord(TBlock& b);
void HandleOtherWord(TBlock& b);  // N, O, P, R, S, T by b.wordLetter

}  // namespace torvel
