// The wrapped toolpath on its cylinder, projected for a picture: an end
// view and an isometric view side by side.
#pragma once

#include <optional>

#include "conversion/move_log.h"
#include "conversion/run_figures.h"
#include "preview/picture.h"

namespace torvel {

// The isometric view a preview opens with, in degrees.
inline constexpr double kFirstYaw = 30.0, kFirstPitch = 30.0;

struct TViewSetup {
  int width = 1200, height = 600;  // pixels
  // The isometric view: turned about the vertical, then tilted towards
  // the viewer, in degrees.
  double yaw = kFirstYaw, pitch = kFirstPitch;
  // Each view's own: 1, the cylinder and the path fill it.
  double endZoom = 1.0, isoZoom = 1.0;
  // The rotary angle drawn on top of the bar in the end view, and facing
  // the first isometric view; none: the middle of the job's angles.
  std::optional<double> topAngle;
  // Points closer than this to the last one kept are dropped (pixels).
  float minStep = 1.0f;
};

// The view at pixel column `x` of a picture laid out by `setup`: the end
// view on the left, the isometric view on the right.
enum class TViewKind { vkEnd, vkIsometric };
TViewKind ViewAt(const TViewSetup& setup, double x);

// A place in the machine's frame: x along the cylinder axis, y across,
// z up; `angleDegrees` is measured on the part from the top towards +y.
struct TPoint3 {
  double x, y, z;
};
TPoint3 OnCylinder(double x, double angleDegrees, double radius);

// The viewer's frame: u to the right, v up, depth away from the viewer.
struct TView {
  TPoint3 u, v, depth;
  double Across(const TPoint3& p) const { return u.x * p.x + u.y * p.y + u.z * p.z; }
  double Up(const TPoint3& p) const { return v.x * p.x + v.y * p.y + v.z * p.z; }
  double Depth(const TPoint3& p) const {
    return depth.x * p.x + depth.y * p.y + depth.z * p.z;
  }
};
TView EndView();  // from the +X end, along the axis
TView IsometricView(double yawDegrees, double pitchDegrees);

// The angle on the part that faces the viewer most, in degrees.
double FacingAngle(const TView& view);

// Where a line of the path lies: behind the surface when the cylinder's
// face at its angle turns away from the viewer.
bool Behind(const TView& view, double angleDegrees);

// The moves' lines longer than this many degrees of turn are drawn as
// several, since the machine turns along the cylinder, not across it.
inline constexpr double kMaxDegreesPerLine = 4.0;
inline constexpr double kMaxPiecesPerMove = 1800.0;  // five turns in 1-degree pieces

// The share of the surface radius that spans a tenth of a pixel where
// `setup` draws largest: a log merged within it (TMoveLog::MergeWithin)
// draws the same picture to the eye.
double MergeShare(const TViewSetup& setup);

TPicture BuildPicture(const TMoveLog& moves, const TRunFigures& figures, const TViewSetup& setup);

}  // namespace torvel
