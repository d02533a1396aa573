// A view's rectangle on the picture and how the machine's millimetres map
// into it; shared by the path and the marks drawn around it.
#pragma once

#include "preview/picture.h"
#include "preview/projection.h"

namespace torvel {

inline constexpr double kRadians = 3.14159265358979323846 / 180.0;
inline constexpr float kMargin = 24.0f;     // pixels around each view's drawing
inline constexpr float kTitleRoom = 22.0f;  // pixels above it for the view's name

struct TPanel {
  TView view;
  float left, top, width, height;
  double scale = 1.0;             // pixels per mm
  double uMid = 0.0, vMid = 0.0;  // model point at the panel's centre
  double topAngle = 0.0;          // the rotary angle shown on top, times `turn`
  // +1: a standard machine; -1: one whose rotary turns the other way, so
  // that the values the output writes for it are negated.
  int turn = 1;

  // Where on the part the tool is at rotary angle `a`, in degrees from the
  // top towards +Y. A machine's axis directions are the tool's motion
  // relative to the work: a positive A moves the tool right-handed about
  // +X, so at A the tool touches the part at +A, counter-clockwise from
  // the top seen from the +X end; on a reversed machine, clockwise.
  double PartAngle(double a) const { return topAngle - turn * a; }

  TPoint2 Place(const TPoint3& p) const;
  // Scales and centres the panel on the box [x0, x1] x [-r, r] x [-r, r].
  void Fit(double x0, double x1, double r, double zoom);
};

// The nominal surface as drawn: a bar from x0 to x1 of radius r.
struct TCylinder {
  double x0, x1, r;
};

// An empty picture of the panel's rectangle.
TViewPicture ViewOf(const TPanel& panel);

}  // namespace torvel
