// The state of one conversion run and the catalogue of recorded problems.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "conversion/line_budget.h"
#include "conversion/move_log.h"
#include "conversion/output_writer.h"
#include "conversion/run_figures.h"

namespace torvel {

// Names an axis: 0 X, 1 Y, 3 A, 4 B, 5 C; any other value means none chosen.
using AxisCode = int;
constexpr AxisCode kAxisX = 0, kAxisY = 1, kAxisA = 3, kAxisB = 4, kAxisC = 5;

constexpr double kPi = 3.141592653589793;
constexpr double kTwoPi = 6.283185307179586;

// The values a run reads from the window: the texts of the seven boxes and
// the selected indexes of the two drop-down lists (-1 for none).
struct RunSettings {
  std::string inputFile;     // Edit1
  std::string outputFile;    // Edit2
  std::string maxSegment;    // Edit3, mm
  std::string maxAngle;      // Edit4, degrees
  std::string axisZ;         // Edit5, mm, centreline Z in the input
  std::string surfaceZ;      // Edit6, mm, work surface Z in the input
  std::string outputAxisZ;   // Edit7, mm, centreline Z in the output
  // mm; empty: none. With one, maxSegment and maxAngle may be empty:
  // that limit is not set.
  std::string tolerance;
  int wrappedAxisIndex = 1;  // ComboBox1: 0 X, 1 Y
  int rotaryAxisIndex = 0;   // ComboBox2: 0 A (1 B, 2 C from the command line)
  // Feed moves in inverse time (G93), each with its own F along the tool
  // tip's path, instead of the input's F words.
  bool inverseTimeFeed = false;
  bool incrementalArcCentres = false;  // start as if the program began with G91.1
  // Find out from the arcs whether I, J, K are relative to the arc start;
  // without incrementalArcCentres only.
  bool detectArcCentres = false;
  // The controller the output is written for (a row of profiles.def, any
  // case; a name without a row is "generic"), and the rotary's direction
  // over the row's: +1 standard, -1 reversed, 0 the row's own.
  std::string machine = "generic";
  int rotaryDirection = 0;
  // After the program's last retract, the rotary is set back within one
  // turn of 0 by a coordinate reset instead of turning back.
  bool rewind = false;
};

// The start value of every position: not given yet (also what a home move
// or a move in machine coordinates leaves an axis at).
constexpr double kNotGiven = 999.0;
// Bits of ConversionState::unknownAxes.
constexpr std::uint8_t kUnknownX = 1, kUnknownY = 2, kUnknownZ = 4, kUnknownRotary = 8;

enum TErrorType : std::uint8_t {
  etG18Plane = 0,
  etG19Plane = 1,
  etZeroArc = 2,
  etUnknownPlane = 3,
  etUnknownMCode = 4,
  etUnknownGCode = 5,
  etAAxisInput = 6,
  etBAxisInput = 7,
  etCAxisInput = 8,
  etArcGeometry = 9,
  etValueOutOfRange = 10,
  etFlattenFirst = 11,        // o-words, parameters, expressions
  etCutterCompensation = 12,  // G41 and G42, once per run
  etStrayAxisWords = 13,      // axis words cut off from the move they belong to
  etStartNotGiven = 14,       // an arc or a cycle from a position no move has given
  etCycleLeftOut = 15,        // a drilling cycle whose words make no hole
  etArcCentresMixed = 16,     // some arcs fit absolute I, J, K only, others relative only
  etZeroFeedInverseTime = 17,  // a feed move at feed 0 has no inverse time
  etInputInverseTime = 18,     // the input is in G93 itself
  etMachineXY = 19,            // X or Y in machine coordinates (G53)
  etForeignBytes = 24,         // a NUL, a control character or a non-ASCII byte outside comments
  etUnreadableWord = 25,       // a word whose number does not read ("X1.2.3", "X-", "X1,5")
  etUnknownWord = 26,          // a letter no code takes ("E3", "@4"), kept as a comment
  etNegativeValue = 27,        // a negative F or P
  etRefusedLine = 28,          // a line a controller refuses, kept as a comment
  etNestedComment = 29,        // a "(" inside a comment
  etArcRefused = 40,           // R beside a centre word, a centre word outside the plane
  etArcTurns = 41,             // an arc's P that is no whole number of turns
  etWorkOffsetRotation = 31,   // a G10 L2 or L20 whose R turns the XY plane
  etNotAccepted = 43,          // a code the machine does not accept, kept as a comment
  etPastTravel = 44,           // the rotary goes past the machine's travel
  // Warnings: the output is written as without them.
  etOverOneTurn = 20,           // the rotation spans more than 360 degrees
  etCentrelineReached = 21,     // a feed move at or past the centreline
  etSurfaceBelowFeeds = 22,     // every feed move above the nominal surface
  etSurfaceFarAboveFeeds = 23,  // every feed move more than half the radius below it
  etEmptyProgram = 30,          // no word of G code at all
  etArcCentresTie = 42,         // every arc fits both readings of I, J, K
  etLinkStarved = 45,           // moves finish faster than the serial link brings their lines
  etNotRewound = 46,            // --rewind found no retract to reset the rotary after
};

// A kind that warns of the part rather than of the program's codes.
bool IsWarning(TErrorType error);

// How bad a recorded problem is. An error: the output is written, but part
// of the program was not converted as written (exit status 3). A warning:
// the program was converted whole, but the part may not be what was meant
// (exit status 0).
enum class TSeverity : std::uint8_t { svWarning, svError };
inline TSeverity SeverityOf(TErrorType error) {
  return IsWarning(error) ? TSeverity::svWarning : TSeverity::svError;
}

// The text a recorded problem contributes to the report: a tab, the
// sentence, a line break.
const char* ErrorReportText(TErrorType error);

// What an off-circle arc's entry names: how its centre was given and read.
// None: I, J, K read as absolute coordinates.
inline constexpr std::string_view kCentresReadRelative = "relative";  // I, J, K from the start
inline constexpr std::string_view kCentreFromRadius = "R";            // an R too short

// The name a report gives an unknown code, from the code and its words as
// written ("G10 L2 P1 X0"): its letter and number, and the L word that
// picks what a G10 does ("G10 L2"), so that each such code is one line.
std::string UnknownCodeName(std::string_view codeAndWords);

// One recorded problem, the 1-based input line it came from (0: none, as
// for what is found once the whole program has been read) and what it names
// (an index into its list's details; 0: nothing).
struct TErrorEntry {
  TErrorType type;
  std::uint32_t detail;
  std::size_t line;
};

class ErrorList {
 public:
  // Each kind keeps the lines of its first entries and counts the rest: a
  // program that repeats one problem on every one of a million lines
  // needs no more memory than one that has it a thousand times.
  static constexpr std::size_t kKeptPerKind = 1000;
  // Distinct names kept; entries past them name nothing, so a program of a
  // million different unknown codes cannot fill memory with their names.
  static constexpr std::size_t kKeptDetails = 1000;

  // The run sets the program line being read; entries appended from then
  // on carry it, those of an arc's or a cycle's inserted moves too.
  void SetLine(std::size_t line) { line_ = line; }
  std::size_t CurrentLine() const { return line_; }
  void Append(TErrorType e) { Append(e, line_); }
  void Append(TErrorType e, std::size_t line) { Add(e, 0, line); }
  // An entry that names what it found ("G10 L2"): entries of one kind and
  // one name are grouped together in the report.
  void AppendNamed(TErrorType e, std::string_view detail) { AppendNamed(e, line_, detail); }
  void AppendNamed(TErrorType e, std::size_t line, std::string_view detail) {
    Add(e, Intern(detail), line);
  }
  // Every entry of `other`, kept and counted, after these.
  void AppendAll(const ErrorList& other);
  std::size_t Unlisted(TErrorType e) const { return unlisted_[e]; }
  // The kinds and names with entries counted only, and how many.
  struct TCountedGroup {
    TErrorType type;
    std::uint32_t detail;
    std::size_t count;
  };
  std::vector<TCountedGroup> CountedGroups() const;
  // The entries kept with their lines.
  std::size_t Count() const { return entries_.size(); }
  TErrorType At(std::size_t index) const { return EntryAt(index).type; }
  std::size_t LineAt(std::size_t index) const { return EntryAt(index).line; }
  std::uint32_t DetailIndexAt(std::size_t index) const { return EntryAt(index).detail; }
  std::string_view DetailAt(std::size_t index) const { return details_[DetailIndexAt(index)]; }
  std::string_view Detail(std::uint32_t detail) const { return details_.at(detail); }
  void Clear();

 private:
  static std::uint64_t GroupKey(TErrorType e, std::uint32_t detail) {
    return (std::uint64_t{e} << 32) | detail;
  }
  void Add(TErrorType e, std::uint32_t detail, std::size_t line);
  std::uint32_t Intern(std::string_view detail);
  const TErrorEntry& EntryAt(std::size_t index) const {
    if (index >= entries_.size()) throw std::out_of_range("ErrorList index out of range");
    return entries_[index];
  }
  std::vector<TErrorEntry> entries_;
  std::array<std::uint32_t, 256> kept_{};
  std::array<std::size_t, 256> unlisted_{};
  std::map<std::uint64_t, std::size_t> unlistedByGroup_;
  std::vector<std::string> details_{std::string()};
  std::map<std::string, std::uint32_t, std::less<>> detailIndex_;
  std::size_t line_ = 0;
};

struct ConversionState {
  // Settings, fixed for the run.
  double maxSegmentLength = 0.1;  // mm
  double maxArcAngle = 0.0;       // radians
  // The largest distance of an arc's segment from its arc, mm; 0: none.
  // With one, a limit above that the user left empty is 0: not set.
  double arcTolerance = 0.0;
  AxisCode wrappedAxis = -1;
  AxisCode rotaryAxis = 2;
  double inputAxisZ = 0.0;     // mm, input frame
  double inputSurfaceZ = 7.5;  // mm, input frame
  double outputAxisZ = 0.0;    // mm, output frame
  double mmPerDegree = 0.0;    // mm of wrapped travel per degree; negative mirrors
  TOutputWriter writer;        // how the words are spelled for the machine

  // Position; 999 stands for "not given yet".
  double currentX = kNotGiven;        // mm, input frame
  double currentY = kNotGiven;        // mm, input frame
  double currentZ = kNotGiven;        // mm, output frame
  double currentA = kNotGiven;        // degrees
  double currentB = kNotGiven;        // degrees
  double currentC = kNotGiven;        // degrees
  double currentOutputX = kNotGiven;  // mm, the unwrapped input axis, written as X

  double feedRate = 100.0;        // mm/min
  double rapidFeedRate = 2300.0;  // mm/min, only ever raised
  double runningTime = 0.0;       // seconds

  std::int8_t workingPlane = 0;  // 0 XY, 1 XZ, 2 YZ
  bool unitsAreInches = false;
  // The units an F of the line being read is in: those in force before
  // the line, since a controller sets the feed before the line's G20 or
  // G21 (LinuxCNC's order of execution), which the axis words follow.
  bool feedUnitsAreInches = false;
  bool incrementalDistance = false;
  bool incrementalArcCentre = false;
  bool firstMove = true;
  bool unknownCodesFound = false;
  bool cutterCompensationReported = false;

  // Inverse-time output: the setting, whether G93 is in force in the output,
  // and whether the input itself is in G93 (its F words are not rates).
  bool inverseTimeFeed = false;
  bool inverseTimeActive = false;
  bool inputInverseTime = false;
  double inverseFeed = 0.0;  // the input's last F in G93: 1 / minutes

  // Axes whose program position a home move or a move in machine
  // coordinates made unknown (kept as kNotGiven): the next move writes them
  // and adds no time for them. Bits kUnknownX, Y, Z and Rotary.
  std::uint8_t unknownAxes = 0;

  // The motion mode in force (0 to 3, as the G word was read): axis words
  // on a line without a motion word move in it.
  double motionMode = 0.0;
  // G52 and G92 offsets in force, mm in the input frame (X, Y, Z); the
  // position fields are program coordinates, so they move with these.
  // NaN where the run cannot know one (a G92 from a place not known, a
  // G92.3 of values the program never saved).
  double offsetX = 0.0, offsetY = 0.0, offsetZ = 0.0;
  // The work coordinate systems G54 to G59.3 (P1 to P9 of G10 L2 and L20)
  // and the G92 offsets that G92.3 restores, mm in the input frame (X, Y,
  // Z). Empty where the program never set one: the controller holds its
  // own, which the run cannot know.
  struct TWorkOffsets {
    std::array<std::array<std::optional<double>, 3>, 9> system;
    int inForce = 0;  // 0 for G54 ... 8 for G59.3
    std::array<std::optional<double>, 3> savedG92;
  } workOffsets;

  // Canned drilling cycles: the words that stay in force from hole to hole
  // (program units as written, P in seconds), the return plane (G98 to the
  // Z before the series, G99 to R) and that Z. A series runs from its first
  // cycle block to G80 or another motion code.
  struct TCycleWords {
    double r = 0.0, z = 0.0, q = 0.0, p = 0.0;
    bool rGiven = false, zGiven = false, qGiven = false, pGiven = false;
  } cycle;
  bool retractToR = true;      // G99, as LinuxCNC starts; G98 clears it
  bool cycleSeries = false;    // a series of holes is under way
  double cycleInitialZ = 0.0;  // program units, input frame: where G98 returns

  std::int32_t toolNumber = 0;
  bool wordsRead = false;  // any word of G code, "%" aside: an empty program is warned of

  // Finding out how I, J, K are meant: the centre arcs read before any
  // G90.1 or G91.1, counted by the one reading their end point fits.
  bool detectArcCentres = false;
  // A G90.1 or G91.1 was read: the arcs of its line and after it do not count.
  bool arcCentreCodeRead = false;
  std::int64_t arcsFitAbsoluteOnly = 0;
  std::int64_t arcsFitRelativeOnly = 0;
  std::int64_t arcsFitBoth = 0;  // full circles, arcs about the origin
  std::int64_t arcsFitNeither = 0;  // counted too: each reading cuts them otherwise
  // The run has chosen relative centres part way through its reading: arcs
  // are read so from there, and still counted, for a mix found later.
  bool arcCentresCountedRelative = false;
  // A counted arc was followed in that reading and would have been left
  // out in the first one, or the other way round: the tool stood elsewhere
  // after it, so the counts after it may not be what the first reading
  // gives.
  bool arcCountsMayDiffer = false;
  // Where the last arc or drilling cycle left the tool, as programmed (mm,
  // input frame, X Y Z): its moves end there to 4 decimals, and what starts
  // from there starts from the programmed place.
  bool arcEndsKept = false;
  double arcProgrammedEnd[3] = {0.0, 0.0, 0.0};
  // Some arcs fit relative centres only and none absolute only: this pass
  // will be read again, so its arcs are cut in one segment and its output
  // is not kept.
  bool arcsCutShort = false;

  // The positions the moves reached, for the figures after the run.
  TRunFigures figures;

  // What the warnings are judged from once the whole program is read.
  // Heights in mm, output frame; lines are 1-based program lines (an arc's
  // or a cycle's moves carry its line).
  struct TFeedReach {
    std::optional<double> lowest, highest;  // feed-move points with a known Z
    std::size_t lowestLine = 0, highestLine = 0;
    // The first of equal heights keeps its line.
    void Note(double z, std::size_t line) {
      if (!lowest || z < *lowest) {
        lowest = z;
        lowestLine = line;
      }
      if (!highest || z > *highest) {
        highest = z;
        highestLine = line;
      }
    }
  } feedReach;
  // Feed moves at or past the centreline, once per line, as the report
  // lists them after the errors.
  ErrorList centrelineWarnings;
  std::size_t lastCentrelineLine = 0;
  TRange feedRotation;                         // degrees the feed moves cut through
  std::optional<std::size_t> overOneTurnLine;  // the feed move that took them past 360 degrees
  // The first move past the machine's travel.
  std::optional<std::size_t> pastTravelLine;
  // The last program line whose move raises Z only (a retract), and the
  // line after which a rewind is written (0: none). From then on rotary
  // places are written `rotaryShift` degrees (whole turns) lower, and a
  // rapid turns the short way to its place on the part.
  std::size_t lastRetractLine = 0;
  // The input's program number ("O1000") where the output's wrapper
  // numbers the program: it moves to the wrapper's place.
  std::string programNumber;
  std::size_t rewindAfterLine = 0;
  double rotaryShift = 0.0;
  bool rewindAsked = false;
  bool rewound = false;
  // Axes (kUnknownX, Y, Z bits) reached by incremental moves from a place
  // no move has given: their values count from nowhere.
  std::uint8_t guessedAxes = 0;
  // Where the moves went, for a preview; null when no one asked.
  TMoveLog* moveLog = nullptr;
  // The lines a second the moves need, against the profile's serial link.
  TLineBudget lineBudget;
};

ConversionState InitialiseState(const RunSettings& settings);

// mm per unit of an F per minute on the line being read.
inline double FeedUnit(const ConversionState& s) { return s.feedUnitsAreInches ? 25.4 : 1.0; }

// Axis `i` (0 X, 1 Y, 2 Z; mm, input frame) as programmed when the tool
// stands where the last arc or cycle left it, a 4-decimal rounding away.
inline double AsProgrammed(const ConversionState& s, int i, double mm) {
  const double gap = mm - s.arcProgrammedEnd[i];
  return s.arcEndsKept && gap <= 0.001 && gap >= -0.001 ? s.arcProgrammedEnd[i] : mm;
}

// Whether the program has given the place of input axis X, Y or Z (bit
// kUnknownX, Y or Z): not the start value, not one a home move or machine
// coordinates left unknown, not one reached by increments from such a place.
inline bool PlaceGiven(const ConversionState& s, double value, std::uint8_t bit) {
  return value != kNotGiven && !((s.unknownAxes | s.guessedAxes) & bit);
}

// Adds seconds to the running time; a sum beyond the largest double stays
// at the largest double, so the estimate never reads "inf".
void AddRunningTime(ConversionState& state, double seconds);

// Whether any entry is a warning.
bool HasWarnings(const ErrorList& errors);

// The problems of each severity, those counted beyond the kept ones too.
struct TProblemCounts {
  std::size_t errors = 0;
  std::size_t warnings = 0;
};
TProblemCounts CountProblems(const ErrorList& errors);

// Appends the warnings that the state's notes of the moves give, after the
// whole program is read: the span past one turn, each feed move at or past
// the centreline, a surface below or far above every feed move.
void RecordWarnings(const ConversionState& state, ErrorList& errors);

// The report heading each severity's kinds.
inline constexpr const char* kErrorsHeading = "Errors (part of the program was not converted):\n";
inline constexpr const char* kWarningsHeading = "Warnings (the part may not be what was meant):\n";

// The errors under kErrorsHeading, then the warnings under kWarningsHeading
// (a heading only over kinds of its own); each kind once, with what it
// names ("\tUnknown M code M66"), in the order of its first entry, its count
// before the line break when it occurred more than once: "(3 times)".
std::string BuildErrorReport(const ErrorList& errors);
// The same, with the figures of the state where the report names them: the
// counts of the arc-centre readings, the span past one turn with the Z
// values that fit it into one, the Z values that clear the deepest feed of
// the centreline. A value that would give another warning of the report is
// not offered.
std::string BuildErrorReport(const ErrorList& errors, const ConversionState& state);

// One line per entry, "line 75: <text>" (the text alone for line 0), kind
// by kind in the order of the report, entries in the order recorded. With
// `perKind` above 0, a kind lists that many and then "... and N more".
std::string BuildErrorLineList(const ErrorList& errors, const ConversionState& state,
                               std::size_t perKind);

}  // namespace torvel
