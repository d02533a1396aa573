// G2 and G3: the arc worked out from its block, then replaced by straight
// segments. Everything here is in the input's frame and in millimetres.
#pragma once

#include <cstdint>

#include "conversion/block.h"

namespace torvel {

// Segment counts above this take the zero-size path instead of exhausting
// memory and time.
constexpr double kMaxArcSegments = 10000000.0;

struct TArcBlock {
  bool counterClockwise = false;
  double startX = 0, startY = 0, startZ = 0;  // mm, input frame
  double startA = 0, startB = 0, startC = 0;  // degrees
  double endX = 0, endY = 0, endZ = 0, endA = 0, endB = 0, endC = 0;
  double centreX = 0, centreY = 0, centreZ = 0;
  double arcFeed = 0;  // mm/min; in inverse time 1 / the minutes the whole arc takes
  bool feedGiven = false;
  double turns = 1;  // P: full turns after the first pass counts one
  bool machineCoordinates = false;  // a G53 word

  // Derived, in the working plane.
  double radius = 0;     // mm, from the centre to the start
  double endRadius = 0;  // mm, from the centre to the end; the cut runs between the two
  double startAngle = 0, endAngle = 0;  // radians
  double sweep = 0;                     // radians, never negative
  double arcLength = 0;                 // mm
};

// A plane's (u, v, l) back in (X, Y, Z).
struct TXyz {
  double x, y, z;
};
inline TXyz FromPlane(int plane, double u, double v, double l) {
  switch (plane) {
    case 1: return {v, l, u};
    case 2: return {l, u, v};
    default: return {u, v, l};
  }
}

// In-plane axes u, v and the linear axis l of a working plane, as copies of
// an arc's start, end and centre: (X, Y, Z) in XY, (Z, X, Y) in XZ and
// (Y, Z, X) in YZ, so that G2 turns from +v towards +u in each.
struct TPlaneAxes {
  double su, sv, sl;
  double eu, ev, el;
  double cu, cv;
};
bool PlaneAxes(const TArcBlock& arc, int plane, TPlaneAxes& axes);

// The angle of (pu, pv) about (cu, cv), from the +u axis towards +v,
// in [0, 2 pi).
double PointAngle(double pu, double pv, double cu, double cv);

// The fewest equal-angle segments that keep every one within `tolerance`
// (mm) of the arc's true path, helix and changing radius included; 0 for no
// tolerance (0 or less).
double ToleranceSegmentCount(const TArcBlock& arc, double tolerance);

// Replaces the worked-out arc by segments in the working plane, or reports
// it as a zero-size arc (false).
bool SegmentArc(TBlock& b, const TArcBlock& arc);

// The zero-size report: a comment line, etZeroArc, the problem flag.
void ReportZeroArc(TBlock& b);

}  // namespace torvel
