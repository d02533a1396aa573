// The tool tip's path on the rotary machine, for feeds that hold along it.
#pragma once

#include <string>

// InverseTimeText and IsInverseTimeWritable: how an inverse-time F is written.
#include "conversion/output_writer.h"

namespace torvel {

// Length, mm, of the path the tool tip follows in one straight move of the
// rotary machine: the axial position (output X) and the radius (output Z
// above the centreline, mm) change linearly with the angle (radians), so
// the tip draws a helix or a spiral, not the chord between its ends.
double ToolTipPathLength(double dx, double rho0, double rho1, double dtheta);

}  // namespace torvel
