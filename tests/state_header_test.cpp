/*
 * Checks how run settings given as text become the starting conversion state, and how that state
 * is written back as header comment lines and an error report. InitialiseState parses the segment,
 * angle and Z boxes with fallbacks, storing the angle in radians and a signed
 * millimetres-per-degree factor. HeaderLines formats those same values back, and InsertRunningTime
 * adds a timing line after a run. ErrorList and the report functions are tested apart from any
 * conversion, and ConvertText only shows that one run leaves nothing behind for the next.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "conversion/header.h"
#include "conversion/run.h"
#include "conversion/state.h"
#include "test_support.h"

namespace torvel {
namespace {

// Takes the boxes in window order: segment, angle, input axis Z, input surface Z, output axis Z,
// then the wrapped and rotary axis indices, so each table row reads like the window.
RunSettings Settings(const std::string& segment, const std::string& angle, const std::string& axisZ,
                     const std::string& surfaceZ, const std::string& outputAxisZ, int wrapped,
                     int rotary) {
  RunSettings s;
  s.maxSegment = segment;
  s.maxAngle = angle;
  s.axisZ = axisZ;
  s.surfaceZ = surfaceZ;
  s.outputAxisZ = outputAxisZ;
  s.wrappedAxisIndex = wrapped;
  s.rotaryAxisIndex = rotary;
  return s;
}

// None of these are read from the settings. firstMove starts true, and the straight move tests
// show that the first move then adds no running time.
TEST(InitialiseState, ConstantStartValues) {
  const ConversionState s = InitialiseState(test::ExampleSettings());
  EXPECT_EQ(s.currentX, 999.0);
  EXPECT_EQ(s.currentY, 999.0);
  EXPECT_EQ(s.currentZ, 999.0);
  EXPECT_EQ(s.currentA, 999.0);
  EXPECT_EQ(s.currentB, 999.0);
  EXPECT_EQ(s.currentC, 999.0);
  EXPECT_EQ(s.currentOutputX, 999.0);
  EXPECT_EQ(s.feedRate, 100.0);
  EXPECT_EQ(s.rapidFeedRate, 2300.0);
  EXPECT_EQ(s.runningTime, 0.0);
  EXPECT_EQ(s.workingPlane, 0);
  EXPECT_FALSE(s.unitsAreInches);
  EXPECT_FALSE(s.incrementalDistance);
  EXPECT_FALSE(s.incrementalArcCentre);
  EXPECT_TRUE(s.firstMove);
  EXPECT_FALSE(s.unknownCodesFound);
  EXPECT_EQ(s.toolNumber, 0);
}

// The angle is stored in radians: 15 times pi/180 is 0.2617993877991494. mmPerDegree is (surface Z
// minus axis Z) times pi/180, so 20 - 0 gives 0.349066 and 7.5 - 10 gives -0.0436332; with Y
// wrapped the sign flips. Empty or unreadable text falls back to 1 degree or 0.1 mm, while a
// number followed by letters keeps its numeric start, so 2.5mm gives 2.5.
TEST(InitialiseState, SettingsFromTheBoxes) {
  struct Row {
    const char* name;
    RunSettings settings;
    double maxSegmentLength;
    double maxArcAngle;
    AxisCode wrappedAxis;
    AxisCode rotaryAxis;
    double inputAxisZ;
    double inputSurfaceZ;
    double outputAxisZ;
    double mmPerDegree;
  };
  // Rotary indices 0, 1 and 2 give axis codes 3, 4 and 5, and the wrapped code equals its index;
  // -1 for both gives wrapped -1 and rotary code 2. The empty Z row shows the fallbacks: axis Z 0,
  // surface Z 7.5 (7.5 times pi/180 is 0.1308997) and output Z 0.
  const Row rows[] = {
      {"15 degrees", Settings("1.0", "15", "0", "20", "0", 0, 0), 1.0, 0.2617993877991494, 0, 3,
       0.0, 20.0, 0.0, 0.3490658503988659},
      {"unreadable angle falls back to 1 degree", Settings("1.0", "abc", "0", "20", "0", 0, 0), 1.0,
       0.017453292519943295, 0, 3, 0.0, 20.0, 0.0, 0.3490658503988659},
      {"empty angle falls back to 1 degree", Settings("1.0", "", "0", "20", "0", 0, 0), 1.0,
       0.017453292519943295, 0, 3, 0.0, 20.0, 0.0, 0.3490658503988659},
      {"empty segment falls back to 0.1", Settings("", "15", "0", "20", "0", 0, 0), 0.1,
       0.2617993877991494, 0, 3, 0.0, 20.0, 0.0, 0.3490658503988659},
      {"unreadable segment falls back to 0.1", Settings("abc", "15", "0", "20", "0", 0, 0), 0.1,
       0.2617993877991494, 0, 3, 0.0, 20.0, 0.0, 0.3490658503988659},
      {"segment keeps its number characters", Settings("2.5mm", "15", "0", "20", "0", 0, 0), 2.5,
       0.2617993877991494, 0, 3, 0.0, 20.0, 0.0, 0.3490658503988659},
      {"Y wrapped mirrors the degree", Settings("1.0", "15", "0", "20", "0", 1, 0), 1.0,
       0.2617993877991494, 1, 3, 0.0, 20.0, 0.0, -0.3490658503988659},
      {"surface below the axis", Settings("1.0", "15", "10", "7.5", "0", 0, 0), 1.0,
       0.2617993877991494, 0, 3, 10.0, 7.5, 0.0, -0.04363323129985824},
      {"empty Z boxes take their fallbacks", Settings("1.0", "15", "", "", "", 0, 0), 1.0,
       0.2617993877991494, 0, 3, 0.0, 7.5, 0.0, 0.1308996938995747},
      {"output axis Z is read on its own", Settings("1.0", "15", "0", "20", "-3.5", 0, 0), 1.0,
       0.2617993877991494, 0, 3, 0.0, 20.0, -3.5, 0.3490658503988659},
      {"B axis", Settings("1.0", "15", "0", "20", "0", 0, 1), 1.0, 0.2617993877991494, 0, 4, 0.0,
       20.0, 0.0, 0.3490658503988659},
      {"C axis", Settings("1.0", "15", "0", "20", "0", 0, 2), 1.0, 0.2617993877991494, 0, 5, 0.0,
       20.0, 0.0, 0.3490658503988659},
      // Nothing selected: no axis; the degree is not mirrored.
      {"nothing selected", Settings("1.0", "15", "0", "20", "0", -1, -1), 1.0, 0.2617993877991494,
       -1, 2, 0.0, 20.0, 0.0, 0.3490658503988659},
  };
  // Doubles are compared exactly, so reordering the arithmetic behind the radians or the factor
  // may change the last bit and fail a row.
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    const ConversionState s = InitialiseState(r.settings);
    EXPECT_EQ(s.maxSegmentLength, r.maxSegmentLength);
    EXPECT_EQ(s.maxArcAngle, r.maxArcAngle);
    EXPECT_EQ(s.wrappedAxis, r.wrappedAxis);
    EXPECT_EQ(s.rotaryAxis, r.rotaryAxis);
    EXPECT_EQ(s.inputAxisZ, r.inputAxisZ);
    EXPECT_EQ(s.inputSurfaceZ, r.inputSurfaceZ);
    EXPECT_EQ(s.outputAxisZ, r.outputAxisZ);
    EXPECT_EQ(s.mmPerDegree, r.mmPerDegree);
  }
}

// The first program turns on inches, incremental distance and arc centres, plane G18 and tool 7,
// and adds an unknown M code, so every flag it sets differs from the fresh state checked below.
TEST(InitialiseState, NothingOfOneRunReachesTheNext) {
  const RunSettings settings = test::ExampleSettings();
  const TConversion first =
      ConvertText("G20\nG91\nG91.1\nG18\nG0 X1 Y2 Z3 A4 F5000\nT7\nM100\nP2000\n", settings);
  ASSERT_TRUE(first.state.unknownCodesFound);
  ASSERT_GT(first.errors.Count(), 0u);

  // An empty program converts no blocks, so any value it returns that differs from a fresh
  // InitialiseState could only have come from the first run.
  const TConversion second = ConvertText("", settings);
  const ConversionState fresh = InitialiseState(settings);
  // An empty program is warned of, and nothing else carries over.
  ASSERT_EQ(second.errors.Count(), 1u);
  EXPECT_EQ(second.errors.At(0), etEmptyProgram);
  EXPECT_EQ(second.body, "");
  EXPECT_EQ(second.state.currentX, fresh.currentX);
  EXPECT_EQ(second.state.currentZ, fresh.currentZ);
  EXPECT_EQ(second.state.currentA, fresh.currentA);
  EXPECT_EQ(second.state.feedRate, fresh.feedRate);
  EXPECT_EQ(second.state.rapidFeedRate, fresh.rapidFeedRate);
  EXPECT_EQ(second.state.runningTime, 0.0);
  EXPECT_EQ(second.state.workingPlane, 0);
  EXPECT_FALSE(second.state.unitsAreInches);
  EXPECT_FALSE(second.state.incrementalDistance);
  EXPECT_FALSE(second.state.incrementalArcCentre);
  EXPECT_TRUE(second.state.firstMove);
  EXPECT_FALSE(second.state.unknownCodesFound);
  EXPECT_EQ(second.state.toolNumber, 0);
}

// At throws std::out_of_range for any index at or past Count rather than returning a default kind.
// Casting -1 to size_t gives the largest index, which must throw too. Clear empties the list so
// the same object can be reused.
TEST(ErrorList, AtOutsideTheEntriesThrows) {
  ErrorList list;
  EXPECT_EQ(list.Count(), 0u);
  EXPECT_THROW(list.At(0), std::out_of_range);
  list.Append(etG19Plane);
  list.Append(etZeroArc);
  list.Append(etG19Plane);  // the same kind may stand many times
  ASSERT_EQ(list.Count(), 3u);
  EXPECT_EQ(list.At(0), etG19Plane);
  EXPECT_EQ(list.At(1), etZeroArc);
  EXPECT_EQ(list.At(2), etG19Plane);
  EXPECT_THROW(list.At(3), std::out_of_range);
  EXPECT_THROW(list.At(static_cast<std::size_t>(-1)), std::out_of_range);
  list.Clear();
  EXPECT_EQ(list.Count(), 0u);
  EXPECT_THROW(list.At(0), std::out_of_range);
}

// Values with no kind of their own, such as 200 and 255, get the internal error text. Every text
// starts with a tab and ends with a newline, so report lines join with no separator.
TEST(ErrorReport, TextOfEveryKind) {
  struct Row {
    TErrorType error;
    const char* text;
  };
  const Row rows[] = {
      {etG18Plane, "\tG18: XZ Plane definition found.\n"},
      {etG19Plane, "\tG19: YZ Plane definition encountered.\n"},
      {etZeroArc, "\tZero size arc met.\n"},
      {etUnknownPlane,
       "\tUnknown Working Plane definition specified. Possible program internal error.\n"},
      {etUnknownMCode, "\tUnknown M code\n"},
      {etUnknownGCode, "\tUnknown G code\n"},
      {etAAxisInput, "\tThe input file contains A Axis Instructions.\n"},
      {etBAxisInput, "\tThe input file contains B Axis Instructions.\n"},
      {etCAxisInput, "\tThe input file contains C Axis Instructions.\n"},
      {static_cast<TErrorType>(200), "\tProgram internal error.\n"},
      {static_cast<TErrorType>(255), "\tProgram internal error.\n"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(static_cast<int>(r.error));
    EXPECT_EQ(std::string(ErrorReportText(r.error)), r.text);
  }
}

// An empty list gives an empty string with no heading. Otherwise the heading comes once, then one
// line per kind; the three distinct kinds keep their order of appending, and a repeated kind has
// (2 times) put before its newline.
TEST(ErrorReport, OneEntryAndThreeEntries) {
  ErrorList none;
  EXPECT_EQ(BuildErrorReport(none), "");

  ErrorList one;
  one.Append(etUnknownMCode);
  EXPECT_EQ(BuildErrorReport(one),
            "Errors (part of the program was not converted):\n\tUnknown M code\n");

  ErrorList two;
  two.Append(etUnknownGCode);
  two.Append(etUnknownGCode);
  // One kind twice: listed once with its count.
  EXPECT_EQ(BuildErrorReport(two),
            "Errors (part of the program was not converted):\n\tUnknown G code (2 times)\n");

  ErrorList three;
  three.Append(etG18Plane);
  three.Append(etZeroArc);
  three.Append(etUnknownMCode);
  EXPECT_EQ(BuildErrorReport(three),
            "Errors (part of the program was not converted):\n"
            "\tG18: XZ Plane definition found.\n"
            "\tZero size arc met.\n"
            "\tUnknown M code\n");
}

// The credit line at index 1 is checked only for shape, one parenthesised line, so its wording can
// change freely. The angle is shown back in degrees with four decimals although the state holds
// radians, and wrapped index 1 gives the Y line.
TEST(HeaderLines, TenLinesInOrder) {
  const ConversionState s = InitialiseState(Settings("0.1", "1", "0", "7.5", "0", 1, 0));
  const std::vector<std::string> lines = HeaderLines(s);
  ASSERT_EQ(lines.size(), 10u);
  EXPECT_EQ(lines[0], "(G Code Wrapped by the Quennow GCodeTorvel Program.)");
  // The credit is one comment of the maker's own words.
  ASSERT_GE(lines[1].size(), 2u);
  EXPECT_EQ(lines[1].front(), '(');
  EXPECT_EQ(lines[1].back(), ')');
  EXPECT_EQ(lines[1].find_first_of("\r\n"), std::string::npos);
  const std::vector<std::string> rest(lines.begin() + 2, lines.end());
  const std::vector<std::string> expected = {
      "(Max Straight segment length = 0.1000mm)",
      "(Max arc angle of segment around centre = 1.0000degrees)",
      "(Note: All dimensions are converted to mm)",
      "(Original file Axis height Z = 0.0000)",
      "(Original file Nominal Work height Z = 7.5000)",
      "(This file Axis height Z = 0.0000)",
      "(Y axis is wrapped...)",
      "(...onto the A axis)",
  };
  EXPECT_EQ(rest, expected);
}

// Each row checks one line by index: 2 segment, 3 angle, 5 to 7 the three Z values, 8 the wrapped
// axis, 9 the rotary axis. Numbers are rounded to four decimals, so 0.123456 is written 0.1235 and
// -12.34567 is written -12.3457. An index of -1 writes a program error line instead of failing.
TEST(HeaderLines, ValuesAndAxes) {
  struct Row {
    const char* name;
    RunSettings settings;
    std::size_t index;
    const char* line;
  };
  const Row rows[] = {
      {"segment", Settings("1.0", "10", "0", "7.5", "0", 0, 0), 2,
       "(Max Straight segment length = 1.0000mm)"},
      {"segment fallback", Settings("abc", "10", "0", "7.5", "0", 0, 0), 2,
       "(Max Straight segment length = 0.1000mm)"},
      {"segment rounded", Settings("0.123456", "10", "0", "7.5", "0", 0, 0), 2,
       "(Max Straight segment length = 0.1235mm)"},
      {"angle 10", Settings("1.0", "10", "0", "7.5", "0", 0, 0), 3,
       "(Max arc angle of segment around centre = 10.0000degrees)"},
      {"angle 15", Settings("1.0", "15", "0", "7.5", "0", 0, 0), 3,
       "(Max arc angle of segment around centre = 15.0000degrees)"},
      {"angle 2.5", Settings("1.0", "2.5", "0", "7.5", "0", 0, 0), 3,
       "(Max arc angle of segment around centre = 2.5000degrees)"},
      {"angle fallback", Settings("1.0", "abc", "0", "7.5", "0", 0, 0), 3,
       "(Max arc angle of segment around centre = 1.0000degrees)"},
      {"negative axis Z", Settings("1.0", "10", "-12.34567", "7.5", "0", 0, 0), 5,
       "(Original file Axis height Z = -12.3457)"},
      {"surface Z", Settings("1.0", "10", "0", "20", "0", 0, 0), 6,
       "(Original file Nominal Work height Z = 20.0000)"},
      {"negative output axis Z", Settings("1.0", "10", "0", "7.5", "-12.34567", 0, 0), 7,
       "(This file Axis height Z = -12.3457)"},
      {"X wrapped", Settings("1.0", "10", "0", "7.5", "0", 0, 0), 8, "(X axis is wrapped...)"},
      {"Y wrapped", Settings("1.0", "10", "0", "7.5", "0", 1, 0), 8, "(Y axis is wrapped...)"},
      {"no wrapped axis", Settings("1.0", "10", "0", "7.5", "0", -1, 0), 8,
       "(Unknown axis is wrapped. Program error.)"},
      {"onto A", Settings("1.0", "10", "0", "7.5", "0", 0, 0), 9, "(...onto the A axis)"},
      {"onto B", Settings("1.0", "10", "0", "7.5", "0", 0, 1), 9, "(...onto the B axis)"},
      {"onto C", Settings("1.0", "10", "0", "7.5", "0", 0, 2), 9, "(...onto the C axis)"},
      {"no rotary axis", Settings("1.0", "10", "0", "7.5", "0", 0, -1), 9,
       "(...onto an unknown destination axis. Program error.)"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    const std::vector<std::string> lines = HeaderLines(InitialiseState(r.settings));
    ASSERT_EQ(lines.size(), 10u);
    EXPECT_EQ(lines[r.index], r.line);
  }
}

TEST(RunningTimeLine, HoursMinutesSeconds) {
  struct Row {
    double seconds;
    const char* line;
  };
  const Row rows[] = {
      {0.0, "(Total Running Time minimum = 0.00 Seconds. )"},
      {16.479436268410976, "(Total Running Time minimum = 16.48 Seconds. )"},
      {59.994, "(Total Running Time minimum = 59.99 Seconds. )"},
      {59.996, "(Total Running Time minimum = 60.00 Seconds. )"},
      {60.0, "(Total Running Time minimum = 1 Minutes, 0.00 Seconds. )"},
      {75.5, "(Total Running Time minimum = 1 Minutes, 15.50 Seconds. )"},
      {119.999, "(Total Running Time minimum = 1 Minutes, 60.00 Seconds. )"},
      {120.0, "(Total Running Time minimum = 2 Minutes, 0.00 Seconds. )"},
      {3600.0, "(Total Running Time minimum = 1 Hours, 0.00 Seconds. )"},
      {3660.0, "(Total Running Time minimum = 1 Hours, 1 Minutes, 0.00 Seconds. )"},
      {3725.25, "(Total Running Time minimum = 1 Hours, 2 Minutes, 5.25 Seconds. )"},
      {7200.0, "(Total Running Time minimum = 2 Hours, 0.00 Seconds. )"},
      {90061.5, "(Total Running Time minimum = 25 Hours, 1 Minutes, 1.50 Seconds. )"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.seconds);
    EXPECT_EQ(RunningTimeLine(r.seconds), r.line);
  }
}

// The timing line goes in at index 5, right after the units note, and pushes the Z lines down one
// place, so the header grows from ten to eleven lines.
TEST(RunningTimeLine, InsertedAtIndexFive) {
  std::vector<std::string> header = HeaderLines(InitialiseState(test::ExampleSettings()));
  InsertRunningTime(header, 75.5);
  ASSERT_EQ(header.size(), 11u);
  EXPECT_EQ(header[4], "(Note: All dimensions are converted to mm)");
  EXPECT_EQ(header[5], "(Total Running Time minimum = 1 Minutes, 15.50 Seconds. )");
  EXPECT_EQ(header[6], "(Original file Axis height Z = 0.0000)");
  EXPECT_EQ(header[10], "(...onto the A axis)");
}

// Even an empty program gets the full eleven-line header with zero running time. The credit line
// is taken from the output itself, so only its position is checked; the fallback text makes a
// short header fail the comparison instead of indexing out of range.
TEST(RunningTimeLine, EmptyProgramGivesElevenHeaderLines) {
  const TConversion c = ConvertText("", test::ExampleSettings());
  EXPECT_EQ(c.body, "");
  const std::vector<std::string> expected = {
      "(G Code Wrapped by the Quennow GCodeTorvel Program.)",
      c.header.size() > 1 ? c.header[1] : std::string("<missing>"),
      "(Max Straight segment length = 1.0000mm)",
      "(Max arc angle of segment around centre = 10.0000degrees)",
      "(Note: All dimensions are converted to mm)",
      "(Total Running Time minimum = 0.00 Seconds. )",
      "(Original file Axis height Z = 0.0000)",
      "(Original file Nominal Work height Z = 7.5000)",
      "(This file Axis height Z = 0.0000)",
      "(X axis is wrapped...)",
      "(...onto the A axis)",
  };
  EXPECT_EQ(c.header, expected);
}

}  // namespace
}  // namespace torvel
