// The check job: a short air-cut program that shows which way a machine's
// rotary turns and whether its controller times an inverse-time move as
// written. It is a flat three-axis program made here and converted by the
// run like any other, so that the machine profile formats it.
#pragma once

#include <string>

#include "conversion/state.h"

namespace torvel {

// Why the job cannot be written to `file`, or empty: the file exists, or
// the surface is not above the centreline (no bar to draw on).
std::string DirectionTestRefusal(const RunSettings& settings, const std::string& file);

// Converts the job with the run's settings in inverse time, and saves it
// whole or not at all; throws TFileError.
void WriteDirectionTest(const RunSettings& settings, const std::string& file);

// What the user must watch, and what to change when it is wrong.
std::string DirectionTestText(const RunSettings& settings, const std::string& file);

}  // namespace torvel
