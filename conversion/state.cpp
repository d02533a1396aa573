#include "conversion/state.h"

#include <cmath>
#include <cstdint>
#include <string_view>
#include <limits>

#include "conversion/text.h"

namespace torvel {

ConversionState InitialiseState(const RunSettings& settings) {
  ConversionState s;  // constant start values first
  s.maxSegmentLength = ParseNumber(settings.maxSegment, 0.1);
  // Typed degrees to radians: times pi, then times the reciprocal of 180.
  s.maxArcAngle = ParseNumber(settings.maxAngle, 1.0) * kPi * (1.0 / 180.0);
  s.wrappedAxis = (settings.wrappedAxisIndex == 0 || settings.wrappedAxisIndex == 1)
                      ? settings.wrappedAxisIndex
                      : -1;
  s.rotaryAxis = (settings.rotaryAxisIndex >= 0 && settings.rotaryAxisIndex <= 2)
                     ? settings.rotaryAxisIndex + 3
                     : 2;
  s.inputAxisZ = ParseNumber(settings.axisZ, 0.0);
  s.inputSurfaceZ = ParseNumber(settings.surfaceZ, 7.5);
  s.outputAxisZ = ParseNumber(settings.outputAxisZ, 0.0);
  s.mmPerDegree = (s.inputSurfaceZ - s.inputAxisZ) * kPi * (1.0 / 180.0);
  if (s.wrappedAxis == kAxisY) s.mmPerDegree = -s.mmPerDegree;
  s.incrementalArcCentre = settings.incrementalArcCentres;
  s.figures.outputAxisZ = s.outputAxisZ;
  s.figures.surfaceRadius = s.inputSurfaceZ - s.inputAxisZ;
  s.figures.rotaryLetter = s.rotaryAxis >= kAxisA ? "ABC"[s.rotaryAxis - kAxisA] : 0;
  s.figures.outputFile = settings.outputFile;
  s.inverseTimeFeed = settings.inverseTimeFeed;
  return s;
}

void AddRunningTime(ConversionState& state, double seconds) {
  const double sum = state.runningTime + seconds;
  if (std::isfinite(sum)) {
    state.runningTime = sum;
  } else if (!std::isnan(sum)) {
    state.runningTime = sum > 0 ? std::numeric_limits<double>::max()
                                : -std::numeric_limits<double>::max();
  }
}

const char* ErrorReportText(TErrorType error) {
  switch (error) {
    case etG18Plane: return "\tG18: XZ Plane definition found.\n";
    case etG19Plane: return "\tG19: YZ Plane definition encountered.\n";
    case etZeroArc: return "\tZero size arc met.\n";
    case etUnknownPlane:
      return "\tUnknown Working Plane definition specified. Possible program internal error.\n";
    case etUnknownMCode: return "\tUnknown M Code Encountered.\n";
    case etUnknownGCode: return "\tUnknown G Code Encountered.\n";
    case etAAxisInput: return "\tThe input file contains A Axis Instructions.\n";
    case etBAxisInput: return "\tThe input file contains B Axis Instructions.\n";
    case etCAxisInput: return "\tThe input file contains C Axis Instructions.\n";
    case etArcGeometry:
      return "\tArc end point not on its circle (are I, J, K relative to the arc start? Add "
             "G91.1).\n";
    case etValueOutOfRange:
      return "\tA value too large to convert was left out.\n";
    case etFlattenFirst:
      return "\tA line with o-words, parameters or expressions was written as a comment: "
             "flatten the program first (expand its subroutines, loops and parameters in the "
             "CAM system or the controller).\n";
    case etCutterCompensation:
      return "\tCutter compensation (G41, G42) on X and the rotary axis does not follow the "
             "wrapped surface: let the CAM system compensate instead.\n";
    case etStrayAxisWords:
      return "\tAxis words separated from their move by other codes were left out.\n";
    case etZeroFeedInverseTime:
      return "\tA feed move at a feed rate of zero has no inverse time: it was written without "
             "F.\n";
    case etInputInverseTime:
      return "\tThe input is in inverse time (G93) itself: its feed moves were written with "
             "their own F words, as they stand.\n";
    case etMachineXY:
      return "\tA move in machine coordinates (G53) along X or Y cannot be wrapped: its X and Y "
             "were left out.\n";
    case etCycleLeftOut:
      return "\tA drilling cycle without R or Z, whose Z is above its R, whose peck Q is not "
             "above zero or whose L is below 1 was left out.\n";
    case etStartNotGiven:
      return "\tAn arc or a drilling cycle starts where no move has put the tool yet, so its "
             "path is not known: it was left out. Give the start position first.\n";
    case etArcCentresMixed:
      return "\tArc centres fit neither reading throughout: some arcs fit absolute I, J, K only "
             "and others relative only; read as absolute.\n";
    case etForeignBytes:
      return "\tA byte that is not G code (a NUL, a control character, or a non-ASCII character "
             "outside a comment) was left out.\n";
    case etUnreadableWord:
      return "\tA word whose number cannot be read was left out.\n";
    case etUnknownWord:
      return "\tA word that no code takes (a letter G code does not have, or a word without its "
             "code) was written as a comment.\n";
    case etNegativeValue:
      return "\tA negative feed rate (F) or dwell (P) was left out.\n";
    case etRefusedLine:
      return "\tA line that a controller refuses (two motion codes, two codes of one modal "
             "group, a letter given twice, a dwell without P or with a negative P) was written "
             "as a comment.\n";
    case etNestedComment:
      return "\tA comment holding another \"(\" was written with brackets: a controller refuses "
             "nested comments.\n";
    case etArcRefused:
      return "\tAn arc that a controller refuses (R beside I, J or K, or a centre word outside "
             "the arc's plane) was left out.\n";
    case etArcTurns:
      return "\tAn arc's P (its number of turns) that is not a whole number of at least 1 was "
             "left out: the arc was cut once.\n";
    case etArcCentresTie:
      return "\tArc centres could not be told apart; read as absolute. Choose Relative if the "
             "program was written for a controller that measures I, J, K from the arc start.\n";
    case etEmptyProgram:
      return "\tThe program holds no G code: nothing was converted.\n";
    case etWorkOffsetRotation:
      return "\tA work offset with a rotation (G10 L2 or L20 with an R other than 0) was "
             "written as a comment: the rotary machine has no flat X and Y to turn.\n";
    case etOverOneTurn:
      return "\tThe job spans more than one turn: the drawing overlaps itself.\n";
    case etCentrelineReached:
      return "\tA feed move reaches or passes the centreline: the tool would cut through the "
             "axis.\n";
    case etSurfaceBelowFeeds:
      return "\tThe nominal surface is below every feed move: nothing would be cut.\n";
    case etSurfaceFarAboveFeeds:
      return "\tThe nominal surface is far above every feed move (more than half the radius): "
             "is its Z right?\n";
    default: return "\tProgram internal error.\n";
  }
}

bool IsWarning(TErrorType error) {
  switch (error) {
    case etOverOneTurn:
    case etCentrelineReached:
    case etSurfaceBelowFeeds:
    case etSurfaceFarAboveFeeds:
    case etArcCentresTie:
    case etEmptyProgram: return true;
    default: return false;
  }
}

bool HasWarnings(const ErrorList& errors) {
  for (std::size_t i = 0; i < errors.Count(); ++i) {
    if (IsWarning(errors.At(i))) return true;
  }
  return false;
}

void RecordWarnings(const ConversionState& state, ErrorList& errors) {
  if (!state.wordsRead) errors.Append(etEmptyProgram, 0);
  // Every arc fits either reading of its centre words: the absolute one
  // is kept, which most controllers would not take.
  if (state.detectArcCentres && state.arcsFitBoth > 0 && state.arcsFitAbsoluteOnly == 0 &&
      state.arcsFitRelativeOnly == 0)
    errors.Append(etArcCentresTie, 0);
  if (state.overOneTurnLine) errors.Append(etOverOneTurn, *state.overOneTurnLine);
  errors.AppendAll(state.centrelineWarnings);
  const ConversionState::TFeedReach& reach = state.feedReach;
  if (!reach.lowest) return;  // no feed move: nothing to judge the surface by
  // The surface moved into the output frame as the moves' Z are: the same
  // sum in the same order, so a feed at the surface's own Z compares equal.
  const double surface = state.inputSurfaceZ + state.outputAxisZ - state.inputAxisZ;
  const double radius = std::fabs(state.inputSurfaceZ - state.inputAxisZ);
  if (*reach.lowest > surface) {
    errors.Append(etSurfaceBelowFeeds, reach.lowestLine);
  } else if (surface - *reach.highest > 0.5 * radius) {
    errors.Append(etSurfaceFarAboveFeeds, reach.highestLine);
  }
}

namespace {

// The span past one turn, in degrees, and the surface Z and the centreline
// Z in the input that would make the flat drawing's length one
// circumference: the radius grows by span / 360, from either end.
std::string OverOneTurnText(const ConversionState& state) {
  if (!state.feedRotation.min) return ErrorReportText(etOverOneTurn);
  const double span = *state.feedRotation.max - *state.feedRotation.min;
  const double stretch = (state.inputSurfaceZ - state.inputAxisZ) * span / 360.0;
  return "\tThe job spans " + FormatFixed(span, 3) + " degrees, " + FormatFixed(span - 360.0, 3) +
         " more than one turn: the drawing overlaps itself. It fits in one turn with the surface "
         "at Z " +
         FormatFixed(state.inputAxisZ + stretch, 3) + " or the centreline at Z " +
         FormatFixed(state.inputSurfaceZ - stretch, 3) + " (input Z).\n";
}

// A kind's text, with the state's figures for it when the state is given.
std::string KindText(TErrorType type, const ConversionState* state) {
  if (state == nullptr) return ErrorReportText(type);
  if (type == etOverOneTurn) return OverOneTurnText(*state);
  if (type == etArcCentresTie) {
    const std::int64_t both = state->arcsFitBoth;
    return "\tArc centres could not be told apart; read as absolute. Choose Relative if the "
           "program was written for a controller that measures I, J, K from the arc start (" +
           FormatInteger(both) + (both == 1 ? " arc fits" : " arcs fit") + " both readings).\n";
  }
  if (type != etArcCentresMixed) return ErrorReportText(type);
  const std::int64_t absolute = state->arcsFitAbsoluteOnly;
  return "\tArc centres fit neither reading throughout: " + FormatInteger(absolute) +
         (absolute == 1 ? " arc fits" : " arcs fit") + " absolute I, J, K only and " +
         FormatInteger(state->arcsFitRelativeOnly) + " relative only; read as absolute.\n";
}

// The kinds recorded, in the order of their first entry, and how often.
struct TKindCount {
  TErrorType type;
  std::size_t count;
};

std::vector<TKindCount> CountKinds(const ErrorList& errors) {
  std::vector<TKindCount> kinds;
  std::size_t slot[256];
  for (std::size_t& s : slot) s = SIZE_MAX;
  for (std::size_t i = 0; i < errors.Count(); ++i) {
    const TErrorType type = errors.At(i);
    if (slot[type] == SIZE_MAX) {
      slot[type] = kinds.size();
      kinds.push_back({type, 0});
    }
    ++kinds[slot[type]].count;
  }
  for (TKindCount& k : kinds) k.count += errors.Unlisted(k.type);
  return kinds;
}

std::string Report(const ErrorList& errors, const ConversionState* state) {
  const std::vector<TKindCount> kinds = CountKinds(errors);
  bool warningsOnly = !kinds.empty();
  for (const TKindCount& k : kinds) warningsOnly = warningsOnly && IsWarning(k.type);
  std::string report = warningsOnly ? "The following Warning" : "The following Error";
  report += kinds.size() < 2 ? " was " : "s were ";
  report += warningsOnly ? "found:\n" : "encountered:\n";
  for (const TKindCount& k : kinds) {
    std::string text = KindText(k.type, state);
    if (k.count > 1) {
      // Each kind is counted in what it is recorded for.
      const char* unit = " times)";
      if (k.type == etArcGeometry || k.type == etZeroArc) unit = " arcs)";
      if (k.type == etCentrelineReached) unit = " lines)";
      text.insert(text.size() - 1, " (" + FormatInteger(static_cast<std::int64_t>(k.count)) + unit);
    }
    report += text;
  }
  return report;
}

}  // namespace

std::string BuildErrorReport(const ErrorList& errors) { return Report(errors, nullptr); }

std::string BuildErrorReport(const ErrorList& errors, const ConversionState& state) {
  return Report(errors, &state);
}

std::string BuildErrorLineList(const ErrorList& errors, const ConversionState& state,
                               std::size_t perKind) {
  std::string list;
  for (const TKindCount& k : CountKinds(errors)) {
    const std::string text = KindText(k.type, &state);
    const std::string_view sentence = std::string_view(text).substr(1, text.size() - 2);
    std::size_t listed = 0;
    for (std::size_t i = 0; i < errors.Count(); ++i) {
      if (errors.At(i) != k.type) continue;
      if (perKind > 0 && listed == perKind) break;
      ++listed;
      const std::size_t line = errors.LineAt(i);
      if (line > 0) list += "line " + FormatInteger(static_cast<std::int64_t>(line)) + ": ";
      list += sentence;
      list += '\n';
    }
    if (listed < k.count)
      list += "... and " + FormatInteger(static_cast<std::int64_t>(k.count - listed)) + " more\n";
  }
  return list;
}

}  // namespace torvel
