// The check job: a short air-cut program that shows which way a machine's
// rotary turns and whether its controller times an inverse-time move as
// written. It is a flat three-axis program made here and converted by the
// run like any other, so that the machine profile formats it.
#pragma once

#include <string>

#include "conversion/state.h"

namespace torvel {

// Heights above the nominal surface, mm: the F is drawn at the first, the
// tool lifts to the second between strokes and makes the turn there.
inline constexpr double kCheckDrawAbove = 5.0;
inline constexpr double kCheckLiftAbove = 10.0;

// The turn: one whole turn at the lift height, timed in inverse time.
struct TCheckTurn {
  double radius;  // mm, tool tip above the centreline
  double length;  // mm, the tip's circle
  double feed;    // mm/min along it
  double Seconds() const { return 60.0 * length / feed; }
};
TCheckTurn CheckTurn(const RunSettings& settings);

// The flat program: an F on the part, then the turn.
std::string DirectionTestProgram(const RunSettings& settings);

// The settings the job is converted with: the run's, in inverse time.
RunSettings DirectionTestSettings(const RunSettings& settings);

// Why the job cannot be written to `file`, or empty: the file exists, or
// the surface is not above the centreline (no bar to draw on).
std::string DirectionTestRefusal(const RunSettings& settings, const std::string& file);

// Converts the job and saves it whole or not at all; throws TFileError.
void WriteDirectionTest(const RunSettings& settings, const std::string& file);

// What the user must watch, and what to change when it is wrong.
std::string DirectionTestText(const RunSettings& settings, const std::string& file);

}  // namespace torvel
