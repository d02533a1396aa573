// What a program line is checked for before its words are read: bytes that
// are not G code, words whose numbers cannot be read, and lines that a
// controller refuses whole. Nothing found here is ever dropped in silence:
// each is written into the output as a comment and recorded.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "conversion/state.h"

namespace torvel {

// The line without the bytes that cannot stand in G code: a NUL anywhere,
// and outside comments every control character but the tab, DEL and every
// byte above 127. False when there is none; otherwise `clean` holds the
// line without them and `note` the comment that names them.
bool DropForeignBytes(std::string_view line, std::string& clean, std::string& note);

// A G or M code's number as last read, and what it gave.
struct TCodeMemo {
  char text[12];
  std::size_t length = 0;  // 0: nothing kept
  double code = -1.0;
  int group = -1;            // its modal group, -1 for none
  std::int32_t whole = 0;    // the number's whole part, toward zero
  bool exact = false;        // no fraction
  bool Holds(std::string_view number) const;
  void Keep(char letter, std::string_view number);
};

struct TWordCheck {
  // The words to read, when they differ from the line's: blanks inside a
  // number closed up ("X1 0.5" is X10.5, as a controller reads it), the
  // words left out blanked.
  std::string words;
  bool rewritten = false;
  // One comment line per word left out: "\n(X1.2.3 unreadable)\n ".
  std::string notes;
  std::vector<TErrorType> errors;
  // Why the whole line is refused ("two motion codes"); null when it is not.
  const char* refusal = nullptr;
  // The line's motion code (G0 to G3, a cycle, ...) as read, 81.0 for
  // "G81", or -1.0 when it holds none: words written before their code
  // ("R2 G81", "X10 Y0 R5 G2") belong to it, not to the mode in force.
  double lineMotion = -1.0;
  bool lineDwell = false;  // a G4 on the line: its P is the dwell's wherever it stands
  bool lineSetsOffset = false;  // a G10 on the line: its L, P and R wherever they stand
  // 93 or 94 when a G93 or G94 stands on the line (it rules every F of the
  // line, wherever it stands), else 0.
  int lineFeedMode = 0;
  // The same for units (20 or 21, G70/G71 as 20/21) and distance mode (90
  // or 91): a controller applies them to every number of the line.
  int lineUnits = 0;
  int lineDistance = 0;
  // A G code other than G53 after the line's motion code ("G1 X5 G4 P1
  // Y3", "G2 Y2 Z0 J1 K0 G19"): the move is made once the whole line is
  // read, from all of its words, under the codes that stand after it.
  bool codeAfterMotion = false;
  std::string joined;  // a number whose blanks are closed up, while it is checked
  TCodeMemo gMemo, mMemo;
};

// Checks the comment-free words of one line (after normalisation).
void CheckWords(std::string_view words, TWordCheck& check);

}  // namespace torvel
