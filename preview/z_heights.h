// The three Z values of the window drawn on the bar's end view, for the
// help: the bar at its nominal surface, its centreline, the flat program's
// surface touching its top, and each height named with the window's words.
#pragma once

#include "preview/picture.h"

namespace torvel {

struct TZHeights {
  double inputAxisZ = 0.0;   // mm, the centreline in the flat program
  double surfaceZ = 7.5;     // mm, the nominal surface in the flat program
  double outputAxisZ = 0.0;  // mm, the centreline on the machine
};

// Pixels. A diagram, not to scale: the bar is drawn one size whatever its
// radius, which the labels give in millimetres.
inline constexpr int kZHeightsWidth = 760, kZHeightsHeight = 324;
inline constexpr float kZHeightsRadius = 120.0f;

// The window's words for the three boxes, without their unit, in two lines
// each so that the picture stays narrow enough for a page.
struct TZWords {
  const char* first;
  const char* second;  // the value follows
};
inline constexpr TZWords kInputAxisWords{"Z value of Wrapped Axis Centreline", "in Input File"};
inline constexpr TZWords kSurfaceWords{"Z Value of nominal work surface", "in Input File"};
inline constexpr TZWords kOutputAxisWords{"Z value of Wrapped Axis Centreline", "in Output File"};

// One view filling the picture; the surface is drawn above the centreline
// whatever the sign of the radius, which its label gives.
TPicture ZHeightsPicture(const TZHeights& heights);

}  // namespace torvel
