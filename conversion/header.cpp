/*
 * Builds the comment lines that head each output file from the conversion settings, and places the
 * running-time line among them once the time is known. HeaderLines gives ten fixed lines, then a
 * machine line and an arc-tolerance line when they apply. InsertRunningTime must run before
 * InsertAfterRunningTime, whose index counts on the running-time line already being in place.
 */
#include "conversion/header.h"

#include "conversion/text.h"

namespace torvel {

std::vector<std::string> HeaderLines(const ConversionState& s) {
  std::vector<std::string> lines;
  // Room for the ten fixed lines plus one; a longer header only costs a regrowth.
  lines.reserve(11);
  lines.emplace_back("(G Code Wrapped by the Quennow GCodeTorvel Program.)");
  lines.emplace_back("(Wrapping a flat toolpath around a rotary axis - torvel)");
  // A limit left unset beside a tolerance: the tolerance alone decides.
  const bool lengthSet = s.arcTolerance == 0.0 || s.maxSegmentLength != 0.0;
  // With arcTolerance 0.01 and maxArcAngle 0 the line reads "none"; with arcTolerance 0 the angle
  // is printed even when it is 0.
  const bool angleSet = s.arcTolerance == 0.0 || s.maxArcAngle != 0.0;
  lines.push_back("(Max Straight segment length = " +
                  (lengthSet ? FormatFixed(s.maxSegmentLength, 4) + "mm)" : "none)"));
  // Back to the typed degrees: times 180, then times the reciprocal of pi.
  lines.push_back("(Max arc angle of segment around centre = " +
                  (angleSet ? FormatFixed(s.maxArcAngle * 180.0 * (1.0 / kPi), 4) + "degrees)"
                            : "none)"));
  lines.emplace_back("(Note: All dimensions are converted to mm)");
  lines.push_back("(Original file Axis height Z = " + FormatFixed(s.inputAxisZ, 4) + ")");
  lines.push_back("(Original file Nominal Work height Z = " + FormatFixed(s.inputSurfaceZ, 4) +
                  ")");
  lines.push_back("(This file Axis height Z = " + FormatFixed(s.outputAxisZ, 4) + ")");
  switch (s.wrappedAxis) {
    case kAxisX: lines.emplace_back("(X axis is wrapped...)"); break;
    case kAxisY: lines.emplace_back("(Y axis is wrapped...)"); break;
    // An unexpected axis value still adds a line rather than throwing, so the header keeps ten
    // lines and kRunningTimeIndex still lands after the dimension note.
    default: lines.emplace_back("(Unknown axis is wrapped. Program error.)"); break;
  }
  switch (s.rotaryAxis) {
    case kAxisA: lines.emplace_back("(...onto the A axis)"); break;
    case kAxisB: lines.emplace_back("(...onto the B axis)"); break;
    case kAxisC: lines.emplace_back("(...onto the C axis)"); break;
    default: lines.emplace_back("(...onto an unknown destination axis. Program error.)"); break;
  }
  // Only a run for another machine, or another direction, says so: the
  // generic header stays as it always was.
  std::string machine = s.writer.HeaderLine();
  if (!machine.empty()) lines.push_back(std::move(machine));
  // Only a positive tolerance adds this line; zero or a negative value adds none.
  if (s.arcTolerance > 0.0) {
    lines.push_back("(Arc tolerance = " + FormatGeneral(s.arcTolerance) +
                    "mm: no arc segment strays further from its arc)");
  }
  return lines;
}

std::string RunningTimeLine(double runningTime) {
  return "(Total Running Time minimum = " + RunningTimeText(runningTime) + ". )";
}

// Index 5 falls after the two title lines, the two limit lines and the dimension note, ahead of
// the "Original file Axis height" line.
void InsertRunningTime(std::vector<std::string>& header, double runningTime) {
  header.insert(header.begin() + static_cast<long>(kRunningTimeIndex),
                RunningTimeLine(runningTime));
}

void InsertAfterRunningTime(std::vector<std::string>& header, const char* line) {
  header.insert(header.begin() + static_cast<long>(kRunningTimeIndex + 1), line);
}

}  // namespace torvel
