// Programs as real controllers read them: tabs, blanks inside words,
// comments between words, codes with words of their own, lines only a
// controller with parameters can run, axis words apart from their motion
// word, offsets and cutter compensation. Each row is worked out by hand.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "conversion/run.h"
#include "test_support.h"

namespace torvel {
namespace {

using test::CheckPrograms;
using test::Entries;
using test::OneMmPerDegree;

using Row = test::TProgramRow;

TEST(ControllerReading, TabsAreBlanks) {
  CheckPrograms({{"tabs between words", "G0\tX1\tY2\tZ3", "G0 X2.0000 Z3.0000 A1.0000\r\n", {}},
                 {"indented", "\tG1\tX5\tF100", "G1 F100 A5.0000\r\n", {}},
                 {"tab before a comment: its words are not read",
                  "G0 Z15\t(T1 S8000 D6 O1)", "G0 Z15.0000 (T1 S8000 D6 O1)\r\n", {}},
                 {"a tab inside a comment stays", "M5 (a\tb)", "M5 (a\tb)\r\n", {}}},
                OneMmPerDegree());
}

TEST(ControllerReading, BlanksInsideAWord) {
  CheckPrograms(
      {{"blanks after the letter", "G0 X  0.0238 Y  0.0918", "G0 X0.0918 A0.0238\r\n", {}},
       {"blank after the sign and the letter", "G1 Z -0.5 F 300", "G1 F300 Z-0.5000\r\n", {}},
       {"G and its number apart", "G 1 X5", "G1 A5.0000\r\n", {}},
       {"sign apart from its digits", "G1 X - 1.5", "G1 A-1.5000\r\n", {}},
       {"modal line of spaced words", "G1 X1\n X 2 Y 3", "G1 A1.0000\r\nG1 X3.0000 A2.0000\r\n",
        {}}},
      OneMmPerDegree());
}

TEST(ControllerReading, CommentsNeverEndAWordList) {
  CheckPrograms(
      {{"comment between the words of a move", "G1 X5 (note) Y3",
        "G1 X3.0000 A5.0000 (note)\r\n", {}},
       {"comment text copied exactly", "G1 X5 (ged4dd48 Rev2a)", "G1 A5.0000 (ged4dd48 Rev2a)\r\n",
        {}},
       {"a first comment stays in front", "(Lower Case) G0 X1", "(Lower Case)G0 A1.0000\r\n", {}},
       // The half circle from (0, 0) to (10, 0) about (5, 0), clockwise,
       // in two segments through (5, 5).
       {"comment between an arc's G word and its words",
        "G0 X0 Y0 Z0\nG2 (270 360) X10 Y0 I5 J0",
        "G0 X0.0000 Z0.0000 A0.0000\r\n(270 360)\r\nG1 X5.0000 A5.0000\r\nG1 X0.0000 A10.0000\r\n",
        {}},
       {"semicolon comment keeps its case", "G0 X1 ; Rapid 2a", "G0 A1.0000 ; Rapid 2a\r\n", {}}},
      OneMmPerDegree());
}

TEST(ControllerReading, UnknownCodesTakeTheirWords) {
  const std::vector<Row> rows = {
      {"tool table setting", "G10 L1 P1 X0 Y0", "(G10 L1 P1 X0 Y0)\r\n", {etUnknownGCode}},
      {"unlisted M code", "M66 P0 L3", "(M66 P0 L3)\r\n", {etUnknownMCode}},
      {"up to the next G or M word", "M98 P100 L2 T5 M8", "(M98 P100 L2 T5)\n M8\r\n",
       {etUnknownMCode}},
  };
  CheckPrograms(rows, OneMmPerDegree());
  // Their words do nothing else: no dwell from P, no tool from T.
  const TConversion c = ConvertText("G10 L2 P1500 X0\nM98 P2000 T5", OneMmPerDegree());
  EXPECT_EQ(c.state.runningTime, 0.0);
  EXPECT_EQ(c.state.toolNumber, 0);
}

// A controller takes one code of each modal group on a line: a line with
// two is refused whole. Codes of different groups stand together, and G80
// beside a motion code gives way to it.
TEST(ControllerReading, OneCodeOfEachModalGroup) {
  const std::vector<Row> rows = {
      {"path modes", "G61 G64", "(G61 G64 - two codes of one modal group)\r\n", {etRefusedLine}},
      {"distance modes", "G90 X1 G91", "(G90 X1 G91 - two codes of one modal group)\r\n",
       {etRefusedLine}},
      {"spindle", "M3 S100 M5", "(M3 S100 M5 - two codes of one modal group)\r\n",
       {etRefusedLine}},
      {"coolant", "M7 M8", "(M7 M8 - two codes of one modal group)\r\n", {etRefusedLine}},
      {"a dwell and machine coordinates", "G4 P1 G53 X1",
       "(G4 P1 G53 X1 - two codes of one modal group)\r\n", {etRefusedLine}},
      {"distance and centre modes are two groups", "G90 G91.1", "G90 G91.1\r\n", {}},
      {"G80 beside a move", "G0 X0 Y0 Z0\nG1 X3 G80 Y1 F100\nX4",
       "G0 X0.0000 Z0.0000 A0.0000\r\nG1 X1.0000 A3.0000 F100\r\nG1 A4.0000\r\n", {}},
  };
  CheckPrograms(rows, OneMmPerDegree());
}

// The running time counts no distance from a place no move has given: the
// first Y move below goes from wherever the tool stands.
TEST(ControllerReading, NoTimeFromAPlaceNotGiven) {
  const struct {
    const char* program;
    double seconds;
  } rows[] = {
      {"G0 Z5\nG1 Y10 F100", 0.0},
      {"G0 Z5\nG1 Y10 F100\nG1 Y20", 6.0},      // 10 mm at 100 mm/min
      {"G0 Z5\nG91 G1 Y10 F100", 6.0},           // an increment is known
      {"G0 Z5\nG1 X10 Y10 F100\nG1 Y0", 6.0},   // the first move reaches a known place
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.program);
    EXPECT_NEAR(ConvertText(r.program, OneMmPerDegree()).state.runningTime, r.seconds, 1e-9);
  }
}

// A controller sets the feed before it takes the line's G20 or G21: the F
// of such a line is in the units before it, the axis words in the new
// ones. In a straight move, an arc and a drilling cycle alike.
TEST(ControllerReading, FeedBeforeTheLinesUnits) {
  const struct {
    const char* program;
    const char* line;  // the output line that shows it
  } rows[] = {
      {"G21\nG20 F6\nG1 Y1", "G21 F6\r\nG1 X25.4000"},  // 6 mm/min, 1 inch
      {"G20\nG21 F6\nG1 Y1", "G21 F152.4\r\nG1 X1.0000"},
      {"G21\nG0 X0 Y0 Z60\nG20 G1 Y1 F6", "G1 F6 X25.4000"},
      {"G21\nG20 F6\nF6\nG1 Y1", "F152.4\r\nG1 X25.4000"},  // the next line's F in inches
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.program);
    const std::string body = ConvertText(r.program, OneMmPerDegree()).body;
    EXPECT_NE(body.find(r.line), std::string::npos) << body;
  }
  // An arc's F follows the same rule: half a circle of radius 1 inch is cut
  // in 8 chords of 22.5 degrees (no longer than 10 mm), 8 x 2 x 25.4 x
  // sin(11.25 degrees) = 79.287 mm, at 6 mm/min 792.9 s (at 6 inch/min it
  // would take 31 s).
  const double arc = ConvertText("G21\nG0 X0 Y0 Z60\nG20 G2 X0 Y2 I0 J1 F6", OneMmPerDegree())
                         .state.runningTime;
  EXPECT_NEAR(arc, 8 * 2 * 25.4 * std::sin(3.141592653589793 / 16) / 6.0 * 60.0, 0.01);
}

// G28 and G30 go home through a point written in the output's axes; the
// axes they name are not known afterwards, so the next move writes them.
TEST(ControllerReading, HomeThroughAnIntermediatePoint) {
  CheckPrograms({{"intermediate point", "G28 X0 Y0", "G28 X0.0000 A0.0000\r\n", {}},
                 {"G91 on the line applies to the point", "G28 G91 Z0", "G28 Z0.0000 G91\r\n", {}},
                 {"every axis when none is named", "G0 X1 Y2 Z3\nG28\nG0 X1 Y2 Z3",
                  "G0 X2.0000 Z3.0000 A1.0000\r\nG28\r\nG0 X2.0000 Z3.0000 A1.0000\r\n", {}},
                 {"only the named axes", "G0 X1 Y2 Z3\nG30 Z10\nG0 X1 Y2 Z3",
                  "G0 X2.0000 Z3.0000 A1.0000\r\nG30 Z10.0000\r\nG0 Z3.0000\r\n", {}},
                 {"storing the position", "G28.1", "G28.1\r\n", {}}},
                OneMmPerDegree());
  CheckPrograms({{"a point's Z gets the centreline shift", "G30 Z10", "G30 Z-10.0000\r\n", {}}},
                OneMmPerDegree("-20"));
}

TEST(ControllerReading, LinesToFlattenAreWrittenAsComments) {
  CheckPrograms({{"subroutine", "o100 sub", "(o100 sub)\r\n", {etFlattenFirst}},
                 {"named call", "o<probe> call [1]", "(o<probe> call [1])\r\n", {etFlattenFirst}},
                 {"keyword after blanks", "O 200 WHILE [#1 LT 3]", "(O 200 WHILE [#1 LT 3])\r\n",
                  {etFlattenFirst}},
                 {"parameter set, its comment made brackets", "#1 = [2 * 3] (six)",
                  "(#1 = [2 * 3] [six])\r\n", {etFlattenFirst}},
                 {"a move from parameters is never made", "G1 X#1 Y[#2+1]", "(G1 X#1 Y[#2+1])\r\n",
                  {etFlattenFirst}},
                 {"program number", "O1000", "O1000\r\n", {}},
                 {"program number and a comment", "O100 (sub)", "O100 (sub)\r\n", {}},
                 {"parameter only in a comment", "(#1 = 2) G0 X1", "(#1 = 2)G0 A1.0000\r\n", {}},
                 {"the motion word of a flattened line is still carried", "G1 X[#1]\nX5",
                  "(G1 X[#1])\r\nG1 A5.0000\r\n", {etFlattenFirst}}},
                OneMmPerDegree());
}

TEST(ControllerReading, AxisWordsWithoutAMotionWordMove) {
  CheckPrograms({{"length compensation with Z and H after it", "G0 X0 Y0 Z50\nG43 Z25 H1",
                  "G0 X0.0000 Z50.0000 A0.0000\r\nG43 H1 G0 Z25.0000\r\n", {}},
                 {"compact, with a coolant code", "G1 X1 F100\nN4 G43H1  Z2. M8",
                  "G1 F100 A1.0000\r\nN4 G43 H1 M8 G1 Z2.0000\r\n", {}},
                 {"motion word before the code", "G0 G43 Z0.875 H9", "G0 Z0.8750 G43 H9\r\n", {}},
                 {"motion word before a work offset", "G00 G54 X0.8 Y1.63",
                  "G0 X1.6300 A0.8000 G54\r\n", {}},
                 {"compensation between motion and words", "G1 G41 X0.325 Y0.3375 D2",
                  "G1 X0.3375 A0.3250 G41 D2\r\n", {etCutterCompensation}},
                 // A controller reads the whole line before it moves: words
                 // after another code are the move's, and a plane or centre
                 // mode set after the arc's words is the arc's.
                 {"words after another G code", "G1 X5 G4 P1 Y3", "G1 X3.0000 A5.0000 G4 P1\r\n",
                  {}},
                 {"a plane set after the arc's words (YZ, centre Y5 Z0)",
                  "G0 X0 Y0 Z0\nG2 Y10 Z0 J5 K0 G19",
                  "G0 X0.0000 Z0.0000 A0.0000\r\nG1 X5.0000 Z5.0000\r\nG1 X10.0000 Z0.0000\r\n",
                  {}},
                 {"centres read from the start by a later G91.1 (centre X15 Y0)",
                  "G0 X10 Y0 Z0\nG90.1\nG2 X20 Y0 I5 J0 G91.1",
                  "G0 X0.0000 Z0.0000 A10.0000\r\nG90.1\r\nG91.1\r\nG1 X5.0000 A15.0000\r\n"
                  "G1 X0.0000 A20.0000\r\n",
                  {}},
                 {"G92's words after a units code", "G20\nG0 X0 Y0 Z0\nG92 G21 X1",
                  "G21\r\nG0 X0.0000 Z0.0000 A0.0000\r\nG92 A1.0000 G21\r\n", {}},
                 {"a move beside G92 is refused", "G1 F100 G92 Y0",
                  "(G1 F100 G92 Y0 - two codes that both use axis words)\r\n", {etRefusedLine}},
                 {"arc mode in force", "G0 X0 Y0 Z0\nG2 X10 Y0 I5 J0\nG17 X0 Y0 I5 J0",
                  "G0 X0.0000 Z0.0000 A0.0000\r\nG1 X5.0000 A5.0000\r\nG1 X0.0000 A10.0000\r\n"
                  "G17\r\nG1 X-5.0000 A5.0000\r\nG1 X0.0000 A0.0000\r\n",
                  {}}},
                OneMmPerDegree());
}

// G52 and G92 in the output's axes (Y is X, X is degrees of A, Z a position
// with the centreline shift of -20, an offset without it); the position
// kept by the run follows them as a controller's does.
TEST(ControllerReading, OffsetsLandOnTheOutputAxes) {
  const TConversion c = ConvertText(
      "G0 X0 Y0 Z5\n"
      "G52 X20 Y10\n"       // the origin moves: the tool now reads X-20 Y-10
      "G1 X5 Y5 F100\n"     // 25 along X, 15 along Y: 29.155 mm at 100 mm/min
      "G52 X0 Y0\n"         // back: the tool reads X25 Y15
      "G1 X25 Y15\n"        // no move: no line
      "G92 X0 Y0 Z0\n"      // the tool now reads 0, 0, 0
      "G1 Z-1\n"            // 1 mm: 0.6 s
      "G92.1\n"             // offsets cleared: X25 Y15 Z4
      "G1 X25 Y15 Z4\n",    // no move: no line
      OneMmPerDegree("-20"));
  EXPECT_EQ(c.body,
            "G0 X0.0000 Z-15.0000 A0.0000\r\n"
            "G52 X10.0000 A20.0000\r\n"
            "G1 F100 X5.0000 A5.0000\r\n"
            "G52 X0.0000 A0.0000\r\n"
            "G92 X0.0000 Z-20.0000 A0.0000\r\n"
            "G1 Z-21.0000\r\n"
            "G92.1\r\n");
  EXPECT_NEAR(c.state.runningTime, std::hypot(25.0, 15.0) * 60 / 100 + 0.6, 1e-9);
  EXPECT_TRUE(Entries(c.errors).empty());

  CheckPrograms({{"inch offset", "G20\nG92 X1 Y2", "G21\r\nG92 X50.8000 A25.4000\r\n", {}},
                 {"offset of Z without the centreline shift", "G52 Z-1", "G52 Z-1.0000\r\n", {}}},
                OneMmPerDegree("-20"));
}

// A controller knows where the tool is; the run knows only what the
// program has said. An arc that needs a start nobody gave is left out.
TEST(ControllerReading, ArcsFromAPositionNotGiven) {
  CheckPrograms({{"no position at all", "G2 X10 Y0 I5 J0",
                  "(G2 from a position not given yet)\r\n", {etStartNotGiven}},
                 {"a helix from a Z not given", "G0 X0 Y0\nG2 X10 Y0 Z-1 I5 J0",
                  "G0 X0.0000 A0.0000\r\n(G2 from a position not given yet)\r\n",
                  {etStartNotGiven}},
                 {"a flat arc needs no Z", "G0 X0 Y0\nG2 X10 Y0 I5 J0",
                  "G0 X0.0000 A0.0000\r\nG1 X5.0000 A5.0000\r\nG1 X0.0000 A10.0000\r\n", {}},
                 {"an XZ arc needs Z", "G0 X0 Y0\nG18 G2 X10 Z0 I5 K0",
                  "G0 X0.0000 A0.0000\r\n(G2 from a position not given yet)\r\n",
                  {etStartNotGiven}}},
                OneMmPerDegree());
}

// The first arc ends at X10.00003, but its last segment leaves the tool at
// X10.0000 (4 decimals). The next arc is programmed from that end back to
// it: a full circle, as the controller cuts it, not a 0.00003 mm sliver.
TEST(ControllerReading, FullCircleAfterAnArcThatEndedRounded) {
  const TConversion c = ConvertText(
      "G0 X0 Y0 Z0\nG2 X10.00003 Y0 I5.000015 J0\nG2 X10.00003 Y0 I5.000015 J0",
      OneMmPerDegree());
  EXPECT_EQ(c.body,
            "G0 X0.0000 Z0.0000 A0.0000\r\n"
            "G1 X5.0000 A5.0000\r\nG1 X0.0000 A10.0000\r\n"
            "G1 X-5.0000 A5.0000\r\nG1 X0.0000 A0.0000\r\nG1 X5.0000 A5.0000\r\n"
            "G1 X0.0000 A10.0000\r\n");
  EXPECT_TRUE(Entries(c.errors).empty());
}

// G53 moves in machine coordinates: a Z retract goes to the rotary
// machine's own Z as written (no centreline shift), and the Z the program
// reads is not known until the next move gives it. Flat X and Y have no
// place on the wrapped machine.
TEST(ControllerReading, MachineCoordinates) {
  CheckPrograms({{"retract before a motion word", "G0 X1 Y2 Z5\nG53 G0 Z0\nG0 Z5",
                  "G0 X2.0000 Z-15.0000 A1.0000\r\nG0 G53 Z0.0000\r\nG0 Z-15.0000\r\n", {}},
                 {"retract after it", "G0 X1 Y2 Z5\nG0 G53 Z-10\nG1 X3 F100",
                  "G0 X2.0000 Z-15.0000 A1.0000\r\nG0 G53 Z-10.0000\r\nG1 F100 A3.0000\r\n", {}},
                 {"with other codes and no motion word", "G0 X1 Y2 Z5\nG53 G49 Z0 M5",
                  "G0 X2.0000 Z-15.0000 A1.0000\r\nG49 M5 G0 G53 Z0.0000\r\n", {}},
                 {"X and Y left out", "G0 X1 Y2 Z5\nG53 G0 X0 Y0",
                  "G0 X2.0000 Z-15.0000 A1.0000\r\n(X0 Y0 in machine coordinates left out)\r\n",
                  {etMachineXY}}},
                OneMmPerDegree("-20"));
  // The Z after the retract counts no time: where the tool went is the
  // machine's business; the moves along X and A count.
  const TConversion c =
      ConvertText("G0 X0 Y0 Z5\nG53 G0 Z0\nG0 Z5 X23", OneMmPerDegree("-20"));
  EXPECT_NEAR(c.state.runningTime, 23 * 60.0 / 2300, 1e-9);
}

TEST(ControllerReading, CutterCompensationIsReportedOnce) {
  CheckPrograms({{"G41 and G42 in one run", "G41 D1\nG40\nG42 D1", "G41 D1\r\nG40\r\nG42 D1\r\n",
                  {etCutterCompensation}}},
                OneMmPerDegree());
}

}  // namespace
}  // namespace torvel
