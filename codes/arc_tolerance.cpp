// How many equal-angle segments keep an arc within a chord tolerance.
#include <cmath>

#include "codes/arc.h"

namespace torvel {

double ToleranceSegmentCount(const TArcBlock& arc, double tolerance) {
  if (!(tolerance > 0.0) || !(arc.sweep > 0.0)) return 0.0;
  const double r = std::fmax(arc.radius, arc.endRadius);
  double largest = 0.0;  // radians a segment may turn
  if (arc.radius == arc.endRadius) {
    // A chord of angle t lies r (1 - cos(t / 2)) from its circle at its
    // middle. A helix adds nothing: its point at the middle angle lies on
    // the plane that halves the chord at right angles, at that distance,
    // and every other point lies closer (a segment turns at most 90
    // degrees), so its Z step never enters.
    if (tolerance >= r) return 1.0;
    largest = 2.0 * std::acos(1.0 - tolerance / r);
  } else {
    // The radius runs linearly from start to end: no sagitta holds exactly.
    // A curve lies within |p''| / 8 of its chord (p over a segment's share
    // 0..1); here |p''| = t sqrt(4 d^2 + r^2 t^2), d the radius change of a
    // segment, d = D t / sweep, so the distance stays below
    // t^2 sqrt(4 D^2 / sweep^2 + r^2) / 8. A change along the linear axis
    // is linear too and adds nothing.
    const double change = (arc.endRadius - arc.radius) / arc.sweep;
    largest = std::sqrt(8.0 * tolerance / std::sqrt(4.0 * change * change + r * r));
  }
  return std::ceil(arc.sweep / largest);
}

}  // namespace torvel
