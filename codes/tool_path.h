// The tool tip's path on the rotary machine, for feeds that hold along it.
#pragma once

#include <string>

namespace torvel {

// Length, mm, of the path the tool tip follows in one straight move of the
// rotary machine: the axial position (output X) and the radius (output Z
// above the centreline, mm) change linearly with the angle (radians), so
// the tip draws a helix or a spiral, not the chord between its ends.
double ToolTipPathLength(double dx, double rho0, double rho1, double dtheta);

// An inverse-time F: 1 / minutes, with six significant digits (the time it
// stands for is within 0.0005 %) and never in exponent form, which
// controllers do not read.
std::string InverseTimeText(double perMinute);
// Whether an inverse-time F can be written: below 1e-12 it has no digit in
// its 12 decimals (an F0 would stop the controller), from 1e9 on it is no
// time a move takes.
inline bool IsInverseTimeWritable(double perMinute) {
  return perMinute >= 1e-12 && perMinute < 1e9;
}

}  // namespace torvel
