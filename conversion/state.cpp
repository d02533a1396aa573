/*
 * Sets up the starting ConversionState from the settings, keeps a run's problems in ErrorList, and
 * phrases them as report texts. ErrorList keeps up to kKeptPerKind entries of each kind, each with
 * its line and an interned detail, and only counts the rest by kind and detail. RecordWarnings
 * adds the end-of-run warnings after a conversion. CountKinds then merges the kept and counted
 * problems into one ordered list of kinds. Report and BuildErrorLineList phrase that list, adding
 * the state's figures when a state is given.
 */
#include "conversion/state.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <string_view>

#include "conversion/text.h"

namespace torvel {

ConversionState InitialiseState(const RunSettings& settings) {
  ConversionState s;  // constant start values first
  s.maxSegmentLength = ParseNumber(settings.maxSegment, 0.1);
  // Typed degrees to radians: times pi, then times the reciprocal of 180.
  s.maxArcAngle = ParseNumber(settings.maxAngle, 1.0) * kPi * (1.0 / 180.0);
  if (!settings.tolerance.empty()) {
    s.arcTolerance = ParseNumber(settings.tolerance, 0.0);
    // With a tolerance, an arc limit left empty is stored as 0 instead of being parsed;
    // NumberSettingsProblem lets such an empty limit through.
    if (settings.maxSegment.empty()) s.maxSegmentLength = 0.0;
    if (settings.maxAngle.empty()) s.maxArcAngle = 0.0;
  }
  // Only indices 0 and 1 name a wrapped axis; any other index stores -1.
  s.wrappedAxis = (settings.wrappedAxisIndex == 0 || settings.wrappedAxisIndex == 1)
                      ? settings.wrappedAxisIndex
                      : -1;
  // Rotary indices 0 to 2 become axis numbers 3 to 5; any other index stores 2.
  s.rotaryAxis = (settings.rotaryAxisIndex >= 0 && settings.rotaryAxisIndex <= 2)
                     ? settings.rotaryAxisIndex + 3
                     : 2;
  s.inputAxisZ = ParseNumber(settings.axisZ, 0.0);
  s.inputSurfaceZ = ParseNumber(settings.surfaceZ, 7.5);
  s.outputAxisZ = ParseNumber(settings.outputAxisZ, 0.0);
  // The length on the surface per degree. Example: a surface 7.5 mm above an axis at 0 gives 7.5 ×
  // pi / 180 ≈ 0.1309 mm per degree. The sign is turned when Y is the wrapped axis.
  s.mmPerDegree = (s.inputSurfaceZ - s.inputAxisZ) * kPi * (1.0 / 180.0);
  if (s.wrappedAxis == kAxisY) s.mmPerDegree = -s.mmPerDegree;
  s.incrementalArcCentre = settings.incrementalArcCentres;
  s.figures.outputAxisZ = s.outputAxisZ;
  s.figures.surfaceRadius = s.inputSurfaceZ - s.inputAxisZ;
  // A letter is chosen only when rotaryAxis is at least kAxisA; otherwise the writer is given 0.
  const char chosenRotary = s.rotaryAxis >= kAxisA ? "ABC"[s.rotaryAxis - kAxisA] : 0;
  // An unknown machine falls back to the generic profile for writing. The link speed below reads
  // only a profile that was found, so the generic profile has no link.
  const TMachineProfile* profile = FindProfile(settings.machine);
  s.writer =
      TOutputWriter(profile ? *profile : GenericProfile(), chosenRotary, settings.rotaryDirection);
  s.figures.rotaryLetter = s.writer.RotaryLetter();
  s.figures.rotaryDirection = s.writer.Direction();
  s.figures.outputFile = settings.outputFile;
  // A start bit, 8 data bits and a stop bit carry a byte.
  s.figures.linkBytesPerSecond = profile ? profile->serialBaud / 10.0 : 0.0;
  s.lineBudget = TLineBudget(s.figures.linkBytesPerSecond);
  s.inverseTimeFeed = settings.inverseTimeFeed;
  s.rewindAsked = settings.rewind;
  return s;
}

// A finite sum is stored. An overflow to infinity is clamped to the largest finite double of its
// sign, so the total stays finite. A NaN sum leaves the total as it was.
void AddRunningTime(ConversionState& state, double seconds) {
  const double sum = state.runningTime + seconds;
  if (std::isfinite(sum)) {
    state.runningTime = sum;
  } else if (!std::isnan(sum)) {
    state.runningTime = sum > 0 ? std::numeric_limits<double>::max()
                                : -std::numeric_limits<double>::max();
  }
}

// Each text starts with a tab and ends with a newline. KindText inserts its additions before the
// last character, and BuildErrorLineList cuts off the first and last characters.
const char* ErrorReportText(TErrorType error) {
  switch (error) {
    case etG18Plane: return "\tG18: XZ Plane definition found.\n";
    case etG19Plane: return "\tG19: YZ Plane definition encountered.\n";
    case etZeroArc: return "\tZero size arc met.\n";
    case etUnknownPlane:
      return "\tUnknown Working Plane definition specified. Possible program internal error.\n";
    case etUnknownMCode: return "\tUnknown M code\n";
    case etUnknownGCode: return "\tUnknown G code\n";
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
    // This text ends in a colon because KindText puts the code's name before its newline.
    case etNotAccepted:
      return "\tA code the machine does not accept was written as a comment and left out:\n";
    case etWorkOffsetRotation:
      return "\tA work offset with a rotation (G10 L2 or L20 with an R other than 0) was "
             "written as a comment: the rotary machine has no flat X and Y to turn.\n";
    case etOverOneTurn:
      return "\tThe job spans more than one turn: the drawing overlaps itself.\n";
    case etPastTravel:
      return "\tThe rotary goes past the machine's travel: the controller would stop the job "
             "there.\n";
    case etCentrelineReached:
      return "\tA feed move reaches or passes the centreline: the tool would cut through the "
             "axis.\n";
    case etSurfaceBelowFeeds:
      return "\tThe nominal surface is below every feed move: nothing would be cut.\n";
    case etSurfaceFarAboveFeeds:
      return "\tThe nominal surface is far above every feed move (more than half the radius): "
             "is its Z right?\n";
    case etLinkStarved:
      return "\tMoves here need more lines a second than the serial link carries: the "
             "controller would wait for them.\n";
    case etNotRewound:
      return "\tNot rewound: the job leaves the rotary more than a turn from 0, and no retract "
             "(a move that raises Z alone) came where its place was known; the controller "
             "would turn it back.\n";
    default: return "\tProgram internal error.\n";
  }
}

// Only these nine kinds are warnings. Every other kind counts as an error in CountProblems, in
// TErrorReport::Severity and in the report's headings.
bool IsWarning(TErrorType error) {
  switch (error) {
    case etOverOneTurn:
    case etPastTravel:
    case etCentrelineReached:
    case etSurfaceBelowFeeds:
    case etSurfaceFarAboveFeeds:
    case etArcCentresTie:
    case etLinkStarved:
    case etNotRewound:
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

// The counted groups are added as well as the kept entries, so the totals include problems past
// the per-kind cap.
TProblemCounts CountProblems(const ErrorList& errors) {
  TProblemCounts counts;
  const auto add = [&](TErrorType type, std::size_t n) {
    (IsWarning(type) ? counts.warnings : counts.errors) += n;
  };
  for (std::size_t i = 0; i < errors.Count(); ++i) add(errors.At(i), 1);
  for (const ErrorList::TCountedGroup& g : errors.CountedGroups()) add(g.type, g.count);
  return counts;
}

// Returns the first space-separated word. For G10 the first L word is added, so "G10 L2 P1 R5"
// gives "G10 L2".
std::string UnknownCodeName(std::string_view codeAndWords) {
  std::vector<std::string_view> words;
  for (std::size_t at = 0; at < codeAndWords.size();) {
    // find returns npos on the last word; min turns that into the end. Repeated spaces give empty
    // words, which are skipped.
    const std::size_t end = std::min(codeAndWords.find(' ', at), codeAndWords.size());
    if (end > at) words.push_back(codeAndWords.substr(at, end - at));
    at = end + 1;
  }
  if (words.empty()) return {};
  const std::string code(words.front());
  if (code == "G10") {
    for (const std::string_view word : words) {
      if (word.front() == 'L') return code + ' ' + std::string(word);
    }
  }
  return code;
}

// Past kKeptPerKind entries of a kind, a problem keeps no line. It only raises the kind's count
// and the count of its (kind, detail) group.
void ErrorList::Add(TErrorType e, std::uint32_t detail, std::size_t line) {
  if (kept_[e] < kKeptPerKind) {
    entries_.push_back({e, detail, line});
    ++kept_[e];
  } else {
    ++unlisted_[e];
    ++unlistedByGroup_[GroupKey(e, detail)];
  }
}

// Index 0 stands for no detail. Once more than kKeptDetails details are held, a new detail also
// maps to 0 and loses its text, while details already known keep their index.
std::uint32_t ErrorList::Intern(std::string_view detail) {
  if (detail.empty()) return 0;
  const auto found = detailIndex_.find(detail);
  if (found != detailIndex_.end()) return found->second;
  if (details_.size() > kKeptDetails) return 0;
  const auto index = static_cast<std::uint32_t>(details_.size());
  details_.emplace_back(detail);
  detailIndex_.emplace(std::string(detail), index);
  return index;
}

// Details are interned again because indices belong to each list. The other list's entries pass
// Add's cap, so some may become counted here; its counted groups go straight into the counts.
void ErrorList::AppendAll(const ErrorList& other) {
  for (const TErrorEntry& e : other.entries_) Add(e.type, Intern(other.details_[e.detail]), e.line);
  for (const TCountedGroup& g : other.CountedGroups()) {
    unlisted_[g.type] += g.count;
    unlistedByGroup_[GroupKey(g.type, Intern(other.details_[g.detail]))] += g.count;
  }
}

// A group key holds the type in its upper 32 bits and the detail in its lower 32. The map is
// ordered by key, so the groups come by type, then by detail.
std::vector<ErrorList::TCountedGroup> ErrorList::CountedGroups() const {
  std::vector<TCountedGroup> groups;
  for (const auto& [key, count] : unlistedByGroup_) {
    groups.push_back({static_cast<TErrorType>(key >> 32),
                      static_cast<std::uint32_t>(key & 0xFFFFFFFFu), count});
  }
  return groups;
}

// The empty detail is put back at index 0, so 0 keeps meaning no detail for Intern and Detail.
void ErrorList::Clear() {
  entries_.clear();
  kept_.fill(0);
  unlisted_.fill(0);
  unlistedByGroup_.clear();
  details_.assign(1, std::string());
  detailIndex_.clear();
  line_ = 0;
}

void RecordWarnings(const ConversionState& state, ErrorList& errors) {
  // No word read at all gives the empty-program warning, with no line.
  if (!state.wordsRead) errors.Append(etEmptyProgram, 0);
  // Every arc fits either reading of its centre words: the absolute one
  // is kept, which most controllers would not take.
  if (state.detectArcCentres && state.arcsFitBoth > 0 && state.arcsFitAbsoluteOnly == 0 &&
      state.arcsFitRelativeOnly == 0)
    errors.Append(etArcCentresTie, 0);
  if (state.overOneTurnLine) errors.Append(etOverOneTurn, *state.overOneTurnLine);
  if (state.pastTravelLine) errors.Append(etPastTravel, *state.pastTravelLine);
  errors.AppendAll(state.centrelineWarnings);
  const TLineBudget& budget = state.lineBudget;
  for (const TStarvedStretch& stretch : budget.Stretches()) errors.Append(etLinkStarved, stretch.line);
  for (std::size_t i = budget.Stretches().size(); i < budget.StretchCount(); ++i) {
    errors.Append(etLinkStarved, 0);  // counted beyond those kept
  }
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

// The feed moves' reach in the input's Z, where the settings are typed.
struct TReachIn {
  double lowest, highest;
};

// Output Z goes back to input Z by adding inputAxisZ - outputAxisZ. Example: an output feed at 12,
// with the axis at 0 in the input and 10 in the output, gives 2.
std::optional<TReachIn> ReachIn(const ConversionState& s) {
  if (!s.feedReach.lowest) return std::nullopt;
  const double shift = s.inputAxisZ - s.outputAxisZ;
  return TReachIn{*s.feedReach.lowest + shift, *s.feedReach.highest + shift};
}

// The warnings of the surface and the centreline that a centreline at
// `axis` and a surface at `surface` (input Z) would give for that reach, as
// RecordWarnings and the moves judge them.
struct TSetUpWarnings {
  bool reachesAxis, surfaceBelow, surfaceFarAbove;
};

// These are the tests RecordWarnings and the moves make, done in input Z with a candidate axis and
// surface. This lets OverOneTurnText and CentrelineText test a set-up before they suggest it.
TSetUpWarnings Judge(const TReachIn& reach, double axis, double surface) {
  TSetUpWarnings w{};
  w.reachesAxis = reach.lowest - axis <= 0.0;
  w.surfaceBelow = reach.lowest > surface;
  w.surfaceFarAbove = !w.surfaceBelow && surface - reach.highest > 0.5 * std::fabs(surface - axis);
  return w;
}

// The kinds a report holds, by type.
using TPresent = std::array<bool, 256>;

// The span past one turn, in degrees, and the surface Z and the centreline
// Z in the input that would make the flat drawing's length one
// circumference: the radius grows by span / 360, from either end. A value
// at which the surface would lie below or far above the feed moves, or the
// centreline would still be reached, is not offered: the report would
// contradict itself.
std::string OverOneTurnText(const ConversionState& state, const TPresent& present) {
  if (!state.feedRotation.min) return ErrorReportText(etOverOneTurn);
  const double span = *state.feedRotation.max - *state.feedRotation.min;
  // Example: a surface 7.5 above an axis at 0 and a span of 480 degrees give a stretch of 10. One
  // turn then fits with the surface at Z 10 or the centreline at Z -2.5.
  const double stretch = (state.inputSurfaceZ - state.inputAxisZ) * span / 360.0;
  const double surfaceFix = state.inputAxisZ + stretch;
  const double axisFix = state.inputSurfaceZ - stretch;
  // When the report already warns that the surface is far above the feeds, the surface is not
  // offered.
  bool offerSurface = !present[etSurfaceFarAboveFeeds];
  bool offerAxis = true;
  if (const std::optional<TReachIn> reach = ReachIn(state)) {
    const TSetUpWarnings atSurface = Judge(*reach, state.inputAxisZ, surfaceFix);
    offerSurface = offerSurface && !atSurface.surfaceBelow && !atSurface.surfaceFarAbove;
    offerAxis = !Judge(*reach, axisFix, state.inputSurfaceZ).reachesAxis;
  }
  std::string text = "\tThe job spans " + FormatFixed(span, 3) + " degrees, " +
                     FormatFixed(span - 360.0, 3) +
                     " more than one turn: the drawing overlaps itself.";
  if (offerSurface || offerAxis) {
    text += " It fits in one turn with the ";
    if (offerSurface) text += "surface at Z " + FormatFixed(surfaceFix, 3);
    if (offerSurface && offerAxis) text += " or the ";
    if (offerAxis) text += "centreline at Z " + FormatFixed(axisFix, 3);
    text += " (input Z).";
  }
  return text + "\n";
}

// The written rotary value farthest from 0, degrees.
double FarthestRotary(const TRange& rotation) {
  if (!rotation.min) return 0.0;
  // The bound with the larger magnitude is kept, and a tie keeps min. Example: -300 to 200 gives
  // -300.
  return std::fabs(*rotation.max) > std::fabs(*rotation.min) ? *rotation.max : *rotation.min;
}

// How far the rotary goes, against the travel the machine's row gives.
std::string PastTravelText(const ConversionState& state) {
  return "\tThe rotary goes to " + std::string(1, state.writer.RotaryLetter()) +
         FormatFixed(FarthestRotary(state.figures.rotation), 3) + ", past the machine's travel of " +
         FormatFixed(state.writer.Profile().travelLimit, 0) +
         " degrees either way from 0: the controller would stop the job there.\n";
}

// The deepest feed move, in the input's Z, and what clears it of the axis:
// the centreline below it, or the surface moved down with the centreline
// so that the radius stays, unless the surface would then lie far above
// every feed move.
std::string CentrelineText(const ConversionState& state) {
  const std::optional<TReachIn> reach = ReachIn(state);
  std::string text = ErrorReportText(etCentrelineReached);
  if (!reach) return text;
  const double deepest = reach->lowest;
  const double radius = state.inputSurfaceZ - state.inputAxisZ;
  // The newline is removed so that the sentence can go on; the ending adds it back.
  text.pop_back();
  text += " The deepest, on line " +
          FormatInteger(static_cast<std::int64_t>(state.feedReach.lowestLine)) + ", is at Z " +
          FormatFixed(deepest, 3) + " (input Z): it clears the axis with the centreline below Z " +
          FormatFixed(deepest, 3);
  // The candidate puts the centreline at the deepest feed and the surface one radius above it.
  // Example: deepest -1 and radius 7.5 give a surface at 6.5. Only the surface tests are used,
  // since this centreline touches the feed by construction.
  const TSetUpWarnings shifted = Judge(*reach, deepest, deepest + radius);
  if (radius > 0 && !shifted.surfaceBelow && !shifted.surfaceFarAbove) {
    text += ", or with the surface below Z " + FormatFixed(deepest + radius, 3) +
            " and the centreline " + FormatFixed(radius, 3) + " under it";
  }
  return text + ".\n";
}

// The stretch that needs the most lines a second, in its numbers: arcs can
// take a larger tolerance, any move a lower feed.
std::string LinkStarvedText(const ConversionState& state) {
  const std::optional<TStarvedStretch>& worst = state.lineBudget.Worst();
  // Without a recorded worst stretch, the plain text is used.
  if (!worst) return ErrorReportText(etLinkStarved);
  return std::string("\t") + (worst->arcs ? "Arcs" : "Moves") + " at line " +
         FormatInteger(static_cast<std::int64_t>(worst->line)) + " need " +
         FormatFixed(worst->needed, 0) + " lines/s; the link carries about " +
         FormatFixed(worst->carried, 0) +
         (worst->arcs ? ": raise the tolerance or lower the feed.\n" : ": lower the feed.\n");
}

// An off-circle arc's advice follows how its centre was read: the other
// reading of I, J, K, or, for an R, the radius itself.
std::string OffCircleText(std::string_view detail) {
  if (detail == kCentresReadRelative) {
    return "\tArc end point not on its circle (I, J, K were read relative to the arc start: are "
           "they absolute? Add G90.1).\n";
  }
  if (detail == kCentreFromRadius) {
    return "\tArc end point not on its circle (its R is less than half the distance from its "
           "start to its end).\n";
  }
  return ErrorReportText(etArcGeometry);
}

// A kind's text, with what its entries name and the state's figures for it
// when the state is given.
std::string KindText(TErrorType type, std::string_view detail, const ConversionState* state,
                     const TPresent& present) {
  if (type == etUnknownGCode || type == etUnknownMCode || type == etNotAccepted) {
    std::string text = ErrorReportText(type);
    // The detail, such as the code's name, goes just before the newline.
    if (!detail.empty()) text.insert(text.size() - 1, " " + std::string(detail));
    return text;
  }
  // The off-circle advice needs only the detail, so it is chosen before the test for a state.
  // Without a state, every other kind below gets its plain text.
  if (type == etArcGeometry) return OffCircleText(detail);
  if (state == nullptr) return ErrorReportText(type);
  if (type == etOverOneTurn) return OverOneTurnText(*state, present);
  if (type == etPastTravel) return PastTravelText(*state);
  if (type == etCentrelineReached) return CentrelineText(*state);
  if (type == etLinkStarved) return LinkStarvedText(*state);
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

// The kinds recorded, each with what it names, and how often: the errors
// in the order of their first entry, then the warnings so; a kind whose
// entries were all counted only comes after those of its severity.
struct TKindCount {
  TErrorType type;
  std::uint32_t detail;
  std::size_t count;
};

// The map gives each (type, detail) pair a slot in the order first seen, kept entries before
// counted groups. stable_partition then moves errors ahead of warnings and keeps that order within
// each.
std::vector<TKindCount> CountKinds(const ErrorList& errors) {
  std::vector<TKindCount> kinds;
  std::map<std::uint64_t, std::size_t> slot;
  const auto note = [&](TErrorType type, std::uint32_t detail, std::size_t n) {
    const auto [at, added] = slot.emplace((std::uint64_t{type} << 32) | detail, kinds.size());
    if (added) kinds.push_back({type, detail, 0});
    kinds[at->second].count += n;
  };
  for (std::size_t i = 0; i < errors.Count(); ++i) note(errors.At(i), errors.DetailIndexAt(i), 1);
  for (const ErrorList::TCountedGroup& g : errors.CountedGroups()) note(g.type, g.detail, g.count);
  std::stable_partition(kinds.begin(), kinds.end(),
                        [](const TKindCount& k) { return !IsWarning(k.type); });
  return kinds;
}

TPresent PresentKinds(const std::vector<TKindCount>& kinds) {
  TPresent present{};
  for (const TKindCount& k : kinds) present[k.type] = true;
  return present;
}

std::string Report(const ErrorList& errors, const ConversionState* state) {
  const std::vector<TKindCount> kinds = CountKinds(errors);
  const TPresent present = PresentKinds(kinds);
  std::string report;
  bool warningsHeaded = false;
  for (std::size_t i = 0; i < kinds.size(); ++i) {
    const TKindCount& k = kinds[i];
    // The errors heading appears only when the first kind is an error. The warnings heading comes
    // before the first warning.
    if (i == 0 && !IsWarning(k.type)) report += kErrorsHeading;
    if (IsWarning(k.type) && !warningsHeaded) {
      report += kWarningsHeading;
      warningsHeaded = true;
    }
    std::string text = KindText(k.type, errors.Detail(k.detail), state, present);
    if (k.count > 1) {
      // Each kind is counted in what it is recorded for.
      const char* unit = " times)";
      if (k.type == etArcGeometry || k.type == etZeroArc) unit = " arcs)";
      if (k.type == etCentrelineReached) unit = " lines)";
      if (k.type == etLinkStarved) unit = " places)";
      // Example: three off-circle arcs get " (3 arcs)" just before the newline.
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

// For each kind, lists its kept entries with their lines, up to perKind (0 for no limit), then
// "... and N more". A kind whose entries were all counted gets a single "... N more:" line with
// its sentence.
std::string BuildErrorLineList(const ErrorList& errors, const ConversionState& state,
                               std::size_t perKind) {
  std::string list;
  const std::vector<TKindCount> kinds = CountKinds(errors);
  const TPresent present = PresentKinds(kinds);
  for (const TKindCount& k : kinds) {
    // The clearing Z belongs to the deepest feed alone, not to each line.
    // So does the link's figure to its worst stretch.
    const std::string text = k.type == etCentrelineReached || k.type == etLinkStarved
                                 ? ErrorReportText(k.type)
                                 : KindText(k.type, errors.Detail(k.detail), &state, present);
    // The sentence without its leading tab and trailing newline.
    const std::string_view sentence = std::string_view(text).substr(1, text.size() - 2);
    std::size_t listed = 0;
    for (std::size_t i = 0; i < errors.Count(); ++i) {
      if (errors.At(i) != k.type || errors.DetailIndexAt(i) != k.detail) continue;
      if (perKind > 0 && listed == perKind) break;
      ++listed;
      const std::size_t line = errors.LineAt(i);
      if (line > 0) list += "line " + FormatInteger(static_cast<std::int64_t>(line)) + ": ";
      list += sentence;
      list += '\n';
    }
    if (listed == 0) {
      list += "... " + FormatInteger(static_cast<std::int64_t>(k.count)) + " more: ";
      list += sentence;
      list += '\n';
    } else if (listed < k.count) {
      list += "... and " + FormatInteger(static_cast<std::int64_t>(k.count - listed)) + " more\n";
    }
  }
  return list;
}

}  // namespace torvel
