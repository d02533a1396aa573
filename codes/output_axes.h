// Input axes as the output writes them: the axis that is not wrapped as X,
// the wrapped one as degrees of the rotary axis, Z with the centreline
// shift when it is a position.
#pragma once

#include <string>

#include "conversion/state.h"

namespace torvel {

// True when input axis 'X' or 'Y' is the one wrapped onto the rotary axis.
inline bool IsWrapped(const ConversionState& s, char axis) {
  return (axis == 'X') == (s.wrappedAxis == kAxisX);
}

// "A", "B" or "C" for the rotary axis chosen for the run; 0 for none. The
// output writes it with the writer's letter.
char RotaryLetter(const ConversionState& s);
// The kept position of the rotary axis, or nullptr.
double* RotaryPosition(ConversionState& s);
const double* RotaryPosition(const ConversionState& s);

// Output words of one code in the order moves write them: X, Z, rotary.
struct TOutputAxes {
  std::string x, z, rotary;
  std::string Text() const { return x + z + rotary; }
};

// Adds input axis `axis` ('X', 'Y' or 'Z') at `mm` (input frame) to `out`,
// as the run's writer spells it.
// `position`: a coordinate (Z shifted to the output's centreline) rather
// than an offset or an increment.
void AddOutputAxis(TOutputAxes& out, const ConversionState& s, char axis, double mm,
                   bool position);

}  // namespace torvel
