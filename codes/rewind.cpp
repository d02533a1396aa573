#include "codes/rewind.h"

#include <cmath>

#include "codes/output_axes.h"

namespace torvel {

std::optional<double> RotaryPlaceAsRead(const ConversionState& s) {
  const double* place = RotaryPosition(s);
  const int wrappedBit = s.wrappedAxis == kAxisX ? kUnknownX : kUnknownY;
  if (!place || *place == kNotGiven || (s.unknownAxes & kUnknownRotary) ||
      ((s.unknownAxes | s.guessedAxes) & wrappedBit))
    return std::nullopt;
  return s.writer.RotaryAsRead(s.writer.RotaryWritten(*place - s.rotaryShift));
}

namespace {

// Rounded as the controller reads it: a place a hair short of a turn is a
// turn.
bool PastATurn(const std::optional<double>& asRead) {
  return asRead && std::isfinite(*asRead) && std::fabs(*asRead) >= 360.0;
}

}  // namespace

bool LeftUnrewound(const ConversionState& s) {
  return s.rewindAsked && !s.rewound && PastATurn(RotaryPlaceAsRead(s));
}

std::string RewindLines(ConversionState& s) {
  const std::optional<double> asRead = RotaryPlaceAsRead(s);
  if (!PastATurn(asRead)) return {};
  const TOutputWriter& w = s.writer;
  const double* place = RotaryPosition(s);
  // Whole turns, so that every angle on the part stays where it was.
  const double turns = std::trunc(*asRead / 360.0) * 360.0;
  const double before = w.RotaryAsRead(*place - s.rotaryShift);
  s.rotaryShift += w.Direction() < 0 ? -turns : turns;
  s.rewound = true;
  const double after = w.RotaryAsRead(*place - s.rotaryShift);

  std::string lines = "(Rewind: the rotary at ";
  w.AppendRotary(lines, before);
  lines.back() = ' ';
  lines += "is called ";
  w.AppendRotary(lines, after);
  lines.back() = ')';
  lines += '\n';
  lines += w.Accepts('G', 10, 20) ? "G10 L20 P0 " : "G92 ";
  w.AppendRotary(lines, after);
  lines.pop_back();
  w.EndLine(lines);
  return lines;
}

}  // namespace torvel
