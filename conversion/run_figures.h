// What a run's moves covered, gathered as they are stored.
#pragma once

#include <algorithm>
#include <cmath>
#include <optional>

namespace torvel {

// The lowest and highest of the values noted; empty until one is.
struct TRange {
  std::optional<double> min, max;
  void Note(double v) {
    min = min ? std::min(*min, v) : v;
    max = max ? std::max(*max, v) : v;
  }
};

struct TRunFigures {
  TRange rotation;  // degrees of the rotary axis
  TRange x;         // mm, output X
  TRange z;         // mm, output Z
  double outputAxisZ = 0.0;    // mm, output centreline Z
  double surfaceRadius = 0.0;  // mm, surface Z - axis Z in the input
  double runningTime = 0.0;    // seconds

  std::optional<double> RotationSpan() const {
    if (!rotation.min) return std::nullopt;
    return *rotation.max - *rotation.min;
  }
  // The tool tip's least height above the centreline.
  std::optional<double> SmallestRadius() const {
    if (!z.min) return std::nullopt;
    return *z.min - outputAxisZ;
  }
  double Circumference() const { return 6.283185307179586 * surfaceRadius; }
};

}  // namespace torvel
