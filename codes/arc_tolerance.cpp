// How many equal-angle segments keep an arc within a chord tolerance.
#include <cmath>

#include "codes/arc.h"

namespace torvel {
namespace {

// The most a segment turning `t` radians can stray from the arc's path.
// On a circle of radius r a chord lies r (1 - cos(t / 2)) from its arc, at
// its middle; at each share s of the segment the arc's point lies no
// further than that from the chord's point at s while t is at most 90
// degrees. A helix's linear axis runs linearly along both, so it adds
// nothing. A radius changing by d over the segment puts the point
// s d |e(s t) - e(t)| further, at most d t / 4.
double Straying(double t, double radius, double change) {
  return radius * (1.0 - std::cos(0.5 * t)) + change * t * 0.25;
}

}  // namespace

double ToleranceSegmentCount(const TArcBlock& arc, double tolerance) {
  if (!(tolerance > 0.0) || !(arc.sweep > 0.0)) return 0.0;
  const double r = std::fmax(arc.radius, arc.endRadius);
  if (tolerance >= r) return 1.0;
  // The fewest on the circle of the larger radius: none can do with less.
  double fewest = std::ceil(arc.sweep / (2.0 * std::acos(1.0 - tolerance / r)));
  const double perRadian = std::fabs(arc.endRadius - arc.radius) / arc.sweep;
  if (perRadian == 0.0) return fewest;
  // 1 - cos(t / 2) <= t^2 / 8: the quadratic's angle is always enough.
  double enough = std::ceil(arc.sweep / std::sqrt(tolerance / (0.125 * r + 0.25 * perRadian)));
  const auto fits = [&](double n) {
    const double t = arc.sweep / n;
    return Straying(t, r, perRadian * t) <= tolerance;
  };
  if (!(enough <= kMaxArcSegments)) return enough;  // refused as too many anyway
  while (fewest < enough) {
    const double middle = std::floor(0.5 * (fewest + enough));
    if (fits(middle)) {
      enough = middle;
    } else {
      fewest = middle + 1.0;
    }
  }
  return enough;
}

}  // namespace torvel
