// The header comments at the top of every output file and the running-time
// line that goes between them once the whole program has been read.
#pragma once

#include <string>
#include <vector>

#include "conversion/state.h"

namespace torvel {

constexpr std::size_t kRunningTimeIndex = 5;

// The ten header lines, in order, and the machine's when the run writes
// for one other than the generic output.
std::vector<std::string> HeaderLines(const ConversionState& state);

// "(Total Running Time minimum = ... Seconds. )" for a time in seconds.
std::string RunningTimeLine(double runningTime);

// Inserts the running-time line into the header at its index.
void InsertRunningTime(std::vector<std::string>& header, double runningTime);

// Inserts `line` right after the running-time line: a later one goes first.
void InsertAfterRunningTime(std::vector<std::string>& header, const char* line);

// The line after the running time when detection read I, J, K as relative
// to the arc start. A controller's comment holds no parentheses of its own.
inline constexpr const char* kArcCentresDetectedLine =
    "(Arc centres read as relative to the arc start, detected)";

// The line after the running time when feed moves are in inverse time.
inline constexpr const char* kInverseTimeLine =
    "(Feed moves in inverse time, G93: each F is 1 / the minutes along the tool tip's path, "
    "and the running time counts the same minutes)";

}  // namespace torvel
