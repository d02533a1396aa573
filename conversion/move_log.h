// The wrapped toolpath as the moves are stored: where each move ends on
// the cylinder. Kept for a picture of the job, so floats suffice.
#pragma once

#include <cstdint>
#include <vector>

namespace torvel {

enum class TMoveKind : std::uint8_t {
  mkJump,   // reached from a place not known: no line leads here
  mkRapid,
  mkFeed,
};

struct TLoggedMove {
  float x;       // mm, output X: along the cylinder axis
  float angle;   // degrees of the rotary axis
  float radius;  // mm, tool tip above the centreline
  TMoveKind kind;
};

using TMoveLog = std::vector<TLoggedMove>;

}  // namespace torvel
