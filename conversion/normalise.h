// Rewrites the loaded lines in place before any is converted: a blank after
// every number that runs into a letter, and the modal motion word in front
// of lines that hold coordinates but no G word.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace torvel {

// First pass on one line: one blank between a digit or "." and a letter.
std::string SeparateWords(std::string_view line);
void SeparateWords(std::string_view line, std::string& out);

// What the first pass saw of a line that came through as it stood, holding
// no comment and no tab (`plain`): the passes after it then read it the
// short way. Only `plain` is set for any other line.
struct TLineTraits {
  bool plain = false;
  bool foreign = false;  // a byte no G code holds
  bool hasG = false, hasAxis = false, hasN = false;  // G, X/Y/Z, N in either case
  bool hasLower = false;  // a lower-case letter
};

// The same; `mayFlatten` tells whether the line holds a character that may
// start an o-word, a parameter or an expression (NeedsFlattening decides),
// `traits` what the pass saw.
void SeparateWords(std::string_view line, std::string& out, bool& mayFlatten,
                   TLineTraits& traits);

// Second pass state: the motion word carried to lines without a G word.
struct TMotionCarry {
  std::string carriedGCode = "G00";
  std::string scratch;  // reused for rewritten lines
};

// Second pass on one line (already through the first pass), with the
// traits the first pass gave.
void CarryMotion(std::string& line, TMotionCarry& carry, const TLineTraits& traits = {});

void NormaliseLines(std::vector<std::string>& lines);

// The line with every comment character replaced by a blank: "(" to the
// next ")" (or the end of the line) and ";" outside parentheses to the end.
std::string MaskComments(std::string_view line);

// True for a line that only a controller with subroutines, parameters and
// expressions can run: an o-word with its keyword ("o100 sub", "o<name>
// call"), a "#" parameter or a "[...]" expression outside comments.
bool NeedsFlattening(std::string_view line);

}  // namespace torvel
