// Offsets a program sets for itself: the work coordinate systems of G10 L2
// and L20 and their choice by G54 to G59.3, the G92 offsets cleared, zeroed
// and restored, and the words of such codes wherever blanks and comments
// put them. Each expected output is worked out by hand: under
// OneMmPerDegree() X is wrapped onto A at 1 mm a degree (A reads the flat
// X), the flat Y is the output's X and Z is shifted by the output axis Z.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "conversion/run.h"
#include "conversion/state.h"
#include "test_support.h"

namespace torvel {
namespace {

using test::CheckPrograms;
using test::EntriesAt;
using test::OneMmPerDegree;
using test::TAt;

using Row = test::TProgramRow;

// The words of a code are its own however many blanks, or the blank a
// comment leaves, stand before them.
TEST(OwnedWords, BlanksAndCommentsBeforeThem) {
  CheckPrograms(
      {{"G92 after a comment", "G0 X0 Y0 Z5\nG92 (here) X1",
        "G0 X0.0000 Z5.0000 A0.0000\r\nG92 A1.0000 (here)\r\n", {}},
       {"G92 after two blanks", "G0 X0 Y0 Z5\nG92  X1 Y2",
        "G0 X0.0000 Z5.0000 A0.0000\r\nG92 X2.0000 A1.0000\r\n", {}},
       // An offset: Z without the centreline shift.
       {"G52 after a tab", "G52\t\tY2 Z-1", "G52 X2.0000 Z-1.0000\r\n", {}},
       {"G51 keeps its factor", "G51  X2", "G51 X2.0000\r\n", {}},
       {"G43 keeps its H", "G43  H1", "G43 H1\r\n", {}},
       {"G41 keeps its D", "G41  D2", "G41 D2\r\n", {etCutterCompensation}},
       {"G59 keeps its P", "G59  P3", "G59 P3\r\n", {}},
       // The rotation and its angle are dropped together, not the angle
       // left behind as an R word.
       {"G68 takes its R", "G68 (turn) R90", "(turn)\r\n", {}},
       // Words before the code are its own: the tool now reads X15.002,
       // so X20 is 4.998 along; G52 moves the origin to X1 Y3.
       {"words before G92 and G52", "G0 X0 Y0 Z5\nX15.002G92\nG0 X20\nY3 G52 X1\n",
        "G0 X0.0000 Z5.0000 A0.0000\r\nG92 A15.0020\r\nG0 A20.0000\r\n"
        "G52 X3.0000 A1.0000\r\n",
        {}}},
      OneMmPerDegree());
  // The P of G59 is no dwell.
  EXPECT_EQ(ConvertText("G59  P3", OneMmPerDegree()).state.runningTime, 0.0);
}

// G10 L2 and L20 in the output's axes, the output axis Z at -20: L2's
// values are origins (Z without the centreline shift), L20's are what the
// current point shall read (Z shifted).
TEST(SetWorkOffsets, OutputLines) {
  CheckPrograms(
      {{"L2 origins", "G10 L2 P1 X5 Y10 Z-1", "G10 L2 P1 X10.0000 Z-1.0000 A5.0000\r\n", {}},
       {"L20 readings", "G10 L20 P2 X5 Y10 Z-1", "G10 L20 P2 X10.0000 Z-21.0000 A5.0000\r\n",
        {}},
       {"inches converted", "G20\nG10 L2 P3 Y1 Z0.5", "G21\r\nG10 L2 P3 X25.4000 Z12.7000\r\n",
        {}},
       {"P0, the system in force, as read", "G10 L20 P0 X1", "G10 L20 P0 A1.0000\r\n", {}},
       // LinuxCNC takes the whole part of P + 0.0001.
       {"P as a controller reads it", "G10 L2 P1.9999 X1\nG10 L2 P1.5 X1",
        "G10 L2 P2 A1.0000\r\nG10 L2 P1 A1.0000\r\n", {}},
       {"R0 kept: the system stays unturned", "G10 L2 P1 R0 X1", "G10 L2 P1 A1.0000 R0\r\n",
        {}},
       {"its words wherever they stand on the line", "G10 G90 L20 P1 X1 F100 Y2",
        "G10 L20 P1 X2.0000 A1.0000 G90 F100\r\n", {}},
       {"compact and lower case", "G10L2P1X1Y2\ng10 l2 p2 y-3",
        "G10 L2 P1 X2.0000 A1.0000\r\nG10 L2 P2 X-3.0000\r\n", {}},
       {"no axis words", "G10 L2 P4", "G10 L2 P4\r\n", {}},
       {"the input's rotary words are left out", "G10 L2 P1 X1 B2",
        "G10 L2 P1 A1.0000\r\n", {etBAxisInput}},
       // LinuxCNC gives the origin every axis word of the line, one before
       // the G10 too.
       {"an axis word before it", "X5 G10 L20 P1 Y1", "G10 L20 P1 X1.0000 A5.0000\r\n", {}},
       {"L and P before it", "X1.2112 P0 L20 G10 Y0.2986",
        "G10 L20 P0 X0.2986 A1.2112\r\n", {}}},
      OneMmPerDegree("-20"));
}

// What a controller refuses, or what the rotary machine cannot do, stays a
// comment and is reported; nothing of it is set.
TEST(SetWorkOffsets, ReportedForms) {
  CheckPrograms(
      {{"a turned system", "G10 L2 P1 X0 R30", "(G10 L2 P1 X0 R30)\r\n",
        {etWorkOffsetRotation}},
       // The comment gives the words' numbers as read.
       {"R anywhere", "G10 L20 P2 R-22.50 Y1", "(G10 L20 P2 R-22.5 Y1)\r\n",
        {etWorkOffsetRotation}},
       {"a turned system sets nothing", "G0 X1 Y2 Z3\nG10 L2 P1 X5 R30\nG0 X1 Y2 Z3",
        "G0 X2.0000 Z-17.0000 A1.0000\r\n(G10 L2 P1 X5 R30)\r\n",
        {etWorkOffsetRotation}},
       {"tool table L1", "G10 L1 P1 Z3", "(G10 L1 P1 Z3)\r\n", {etUnknownGCode}},
       {"tool table L10 and L11", "G10 L10 P2 Z1\nG10 L11 P2 Z1",
        "(G10 L10 P2 Z1)\r\n(G10 L11 P2 Z1)\r\n", {etUnknownGCode, etUnknownGCode}},
       {"no such L", "G10 L3 P1 X1", "(G10 L3 P1 X1)\r\n", {etUnknownGCode}},
       {"no P", "G10 L2 X1", "(G10 L2 X1)\r\n", {etUnknownGCode}},
       {"P past G59.3", "G10 L20 P10 X1", "(G10 L20 P10 X1)\r\n", {etUnknownGCode}},
       {"G10 with a fraction", "G10.1 L2 P1 X1", "(G10.1 L2 P1 X1)\r\n", {etUnknownGCode}}},
      OneMmPerDegree("-20"));
  const TConversion c = ConvertText("G0 X1 Y2 Z3\nG10 L2 P1 X5 R30\n", OneMmPerDegree());
  EXPECT_EQ(EntriesAt(c.errors), (std::vector<TAt>{{etWorkOffsetRotation, 2}}));
  EXPECT_EQ(BuildErrorReport(c.errors),
            test::kErrorsHeading +
                "\tA work offset with a rotation (G10 L2 or L20 with an R other than 0) was "
                "written as a comment: the rotary machine has no flat X and Y to turn.\n");
}

// The kept position follows the origins as a controller's does, so a move
// writes only the axes it moves; where an origin is the controller's own
// (never set by the program) the next move writes its axes in full.
TEST(SetWorkOffsets, KeptPositionFollows) {
  CheckPrograms(
      {// G54's X from 0 to 5 and Z from 0 to -1: the point reads X-4, Z4.
       {"L2 on the system in force", "G10 L2 P1 X0 Y0 Z0\nG0 X1 Y2 Z3\nG10 L2 P1 X5 Z-1\n"
        "G0 X-4 Y2 Z4\nG0 X1",
        "G10 L2 P1 X0.0000 Z0.0000 A0.0000\r\nG0 X2.0000 Z-17.0000 A1.0000\r\n"
        "G10 L2 P1 Z-1.0000 A5.0000\r\nG0 A1.0000\r\n", {}},
       {"L2 on an origin never set", "G0 X1 Y2 Z3\nG10 L2 P1 X5 Y10 Z-1\nG0 X1 Y2 Z3",
        "G0 X2.0000 Z-17.0000 A1.0000\r\nG10 L2 P1 X10.0000 Z-1.0000 A5.0000\r\n"
        "G0 X2.0000 Z-17.0000 A1.0000\r\n", {}},
       {"L20 on the system in force", "G0 X1 Y2 Z3\nG10 L20 P0 X0 Y0\nG0 X0 Y0 Z3\nG0 X1",
        "G0 X2.0000 Z-17.0000 A1.0000\r\nG10 L20 P0 X0.0000 A0.0000\r\nG0 A1.0000\r\n",
        {}},
       // G55's origin is where the point (10, 20, 5) of G54 reads 0, 0, 0.
       {"L20 on another system", "G10 L2 P1 X0 Y0 Z0\nG0 X10 Y20 Z5\nG10 L20 P2 X0 Y0 Z0\n"
        "G55\nG0 X0 Y0 Z0\nG0 X1",
        "G10 L2 P1 X0.0000 Z0.0000 A0.0000\r\nG0 X20.0000 Z-15.0000 A10.0000\r\n"
        "G10 L20 P2 X0.0000 Z-20.0000 A0.0000\r\nG55\r\nG0 A1.0000\r\n", {}},
       // G92 X0 at X5: offset 5. G55's X origin is where the point, 0 under
       // the G92 offset, reads 1: -1, so in G55 it reads 1.
       {"L20 under a G92 offset", "G10 L2 P1 X0 Y0 Z0\nG0 X5 Y0 Z5\nG92 X0\n"
        "G10 L20 P2 X1\nG55\nG0 X1",
        "G10 L2 P1 X0.0000 Z0.0000 A0.0000\r\nG0 X0.0000 Z-15.0000 A5.0000\r\n"
        "G92 A0.0000\r\nG10 L20 P2 A1.0000\r\nG55\r\n", {}},
       // G55's X origin 10 past G54's: X reads 10 less in G55.
       {"between two systems set", "G10 L2 P1 X0 Y0 Z0\nG10 L2 P2 X10 Y0 Z0\nG0 X0 Y0 Z5\n"
        "G55\nG0 X-10 Y0 Z5\nG0 X0\nG54\nG0 X10",
        "G10 L2 P1 X0.0000 Z0.0000 A0.0000\r\nG10 L2 P2 X0.0000 Z0.0000 A10.0000\r\n"
        "G0 X0.0000 Z-15.0000 A0.0000\r\nG55\r\nG0 A0.0000\r\nG54\r\n", {}},
       {"between systems never set", "G0 X0 Y0 Z5\nG55\nG0 X0 Y0 Z5\nG55\nG0 X0 Y0 Z5\n"
        "G54\nG0 X0 Y0 Z5",
        "G0 X0.0000 Z-15.0000 A0.0000\r\nG55\r\nG0 X0.0000 Z-15.0000 A0.0000\r\nG55\r\n"
        "G54\r\nG0 X0.0000 Z-15.0000 A0.0000\r\n", {}},
       // Only X is set in both: Y and Z are written in full.
       // The G55 further on is chosen first, as a controller does: P0 is
       // G55, whose X origin 20 makes the point read -20.
       {"P0 with a system chosen on its line", "G10 L2 P1 X0 Y0 Z0\nG10 L2 P2 X10 Y0 Z0\n"
        "G0 X0 Y0 Z5\nG10 L2 P0 X20 G55\nG0 X-20",
        "G10 L2 P1 X0.0000 Z0.0000 A0.0000\r\nG10 L2 P2 X0.0000 Z0.0000 A10.0000\r\n"
        "G0 X0.0000 Z-15.0000 A0.0000\r\nG10 L2 P0 A20.0000 G55\r\n", {}},
       {"partly set", "G10 L2 P1 X0\nG10 L2 P2 X3\nG0 X1 Y2 Z3\nG55\nG0 X-2 Y2 Z3",
        "G10 L2 P1 A0.0000\r\nG10 L2 P2 A3.0000\r\nG0 X2.0000 Z-17.0000 A1.0000\r\nG55\r\n"
        "G0 X2.0000 Z-17.0000\r\n", {}},
       {"G59.3 is P9", "G10 L2 P9 X2 Y0 Z0\nG10 L2 P1 X0 Y0 Z0\nG0 X0 Y0 Z5\nG59.3\n"
        "G0 X-2 Y0 Z5",
        "G10 L2 P9 X0.0000 Z0.0000 A2.0000\r\nG10 L2 P1 X0.0000 Z0.0000 A0.0000\r\n"
        "G0 X0.0000 Z-15.0000 A0.0000\r\nG59.3\r\n", {}},
       {"G59.1 is P7", "G10 L2 P7 X1\nG10 L2 P1 X0\nG0 X0 Y0 Z5\nG59.1\nG0 X-1 Y0 Z5",
        "G10 L2 P7 A1.0000\r\nG10 L2 P1 A0.0000\r\nG0 X0.0000 Z-15.0000 A0.0000\r\nG59.1\r\n"
        "G0 X0.0000 Z-15.0000\r\n", {}},
       // Choosing the system in force, or one before any position is
       // known, changes nothing.
       {"the system in force again", "G54\nG0 X1 Y2 Z3\nG54 G1 Z-1 F100",
        "G54\r\nG0 X2.0000 Z-17.0000 A1.0000\r\nG54 G1 F100 Z-21.0000\r\n", {}},
       {"a system chosen before any move", "G17 G21 G55 G90\nG0 X1 Y2 Z3\nG55\nG1 Z-1 F100",
        "G17 G21 G55 G90\r\nG0 X2.0000 Z-17.0000 A1.0000\r\nG55\r\nG1 F100 Z-21.0000\r\n",
        {}}},
      OneMmPerDegree("-20"));
  // 4 mm of Z at 100 mm/min: the first move is not timed.
  EXPECT_NEAR(ConvertText("G17 G21 G55 G90\nG0 X1 Y2 Z3\nG55\nG1 Z-1 F100", OneMmPerDegree())
                  .state.runningTime,
              2.4, 1e-9);
}

// The table the run keeps, in mm of the input frame: L20 in inches from
// the point (25.4, 50.8, 5.08) with G54 at 0 puts G55's X at 25.4 - 12.7.
TEST(SetWorkOffsets, TheTableTheRunKeeps) {
  const TConversion c = ConvertText(
      "G20\nG10 L2 P1 X0 Y0 Z0\nG0 X1 Y2 Z0.2\nG10 L20 P2 X0.5\nG55\nG0 X0.5",
      OneMmPerDegree("-20"));
  EXPECT_EQ(c.body,
            "G21\r\nG10 L2 P1 X0.0000 Z0.0000 A0.0000\r\nG0 X50.8000 Z-14.9200 A25.4000\r\n"
            "G10 L20 P2 A12.7000\r\nG55\r\n");
  const ConversionState::TWorkOffsets& w = c.state.workOffsets;
  EXPECT_EQ(w.inForce, 1);
  for (const std::optional<double>& origin : w.system[0]) EXPECT_EQ(origin, 0.0);
  ASSERT_TRUE(w.system[1][0].has_value());
  EXPECT_NEAR(*w.system[1][0], 12.7, 1e-9);
  EXPECT_FALSE(w.system[1][1].has_value());
  EXPECT_FALSE(w.system[1][2].has_value());
  for (std::size_t i = 2; i < 9; ++i) {
    for (const std::optional<double>& origin : w.system[i]) EXPECT_FALSE(origin.has_value());
  }
}

TEST(ChooseWorkOffsets, WrittenAsRead) {
  CheckPrograms({{"G59", "G59", "G59\r\n", {}},
                 {"G59.1", "G59.1", "G59.1\r\n", {}},
                 {"G59.2", "G59.2", "G59.2\r\n", {}},
                 {"G59.3 with zeros", "G059.30", "G59.3\r\n", {}},
                 {"G59.4: no controller reads it", "G59.4", "(G59.4)\r\n", {etUnknownGCode}}},
                OneMmPerDegree());
}

// G92.1 clears the G92 offsets and the saved ones, G92.2 clears only the
// offsets, G92.3 restores the saved ones; G52 and G92 share them and save
// them. The kept position follows each.
TEST(G92Offsets, ClearedZeroedRestored) {
  CheckPrograms(
      {// G52 X5: X reads -4; G92.2: 1 again; G92.3: -4 again.
       {"G92.2 keeps the saved offsets for G92.3", "G0 X1 Y2 Z3\nG52 X5\nG92.2\nG0 X1\nG92.3\n"
        "G0 X1",
        "G0 X2.0000 Z-17.0000 A1.0000\r\nG52 A5.0000\r\nG92.2\r\nG92.3\r\nG0 A1.0000\r\n",
        {}},
       // G52 Z-2: Z reads 5; G92.2: 3; G92.3: 5.
       {"and of Z", "G0 X1 Y2 Z3\nG52 Z-2\nG92.2\nG0 Z3\nG92.3\nG0 Z5",
        "G0 X2.0000 Z-17.0000 A1.0000\r\nG52 Z-2.0000\r\nG92.2\r\nG92.3\r\n", {}},
       {"G92.1 clears the saved offsets too", "G0 X1 Y2 Z3\nG92 X0\nG92.1\nG92.3\nG0 X1",
        "G0 X2.0000 Z-17.0000 A1.0000\r\nG92 A0.0000\r\nG92.1\r\nG92.3\r\n", {}},
       // G92 X0: offset 1; G52 X7: X reads -6; restored after G92.2.
       {"G52 saves the offsets G92 set", "G0 X1 Y2 Z3\nG92 X0\nG52 X7\nG92.2\nG92.3\nG0 X-6",
        "G0 X2.0000 Z-17.0000 A1.0000\r\nG92 A0.0000\r\nG52 A7.0000\r\nG92.2\r\nG92.3\r\n"
        "", {}},
       {"G92.3 of offsets the program never saved", "G0 X1 Y2 Z3\nG92.3\nG0 X1 Y2 Z3",
        "G0 X2.0000 Z-17.0000 A1.0000\r\nG92.3\r\nG0 X2.0000 Z-17.0000 A1.0000\r\n", {}},
       // Before any move the point is not known, so neither is the offset
       // that makes it read 0; the point itself is.
       {"G92 from a place not known", "G92 X0 Y0 Z0\nG0 X0 Y0 Z5\nG92.1\nG0 X0 Y0 Z5",
        "G92 X0.0000 Z-20.0000 A0.0000\r\nG0 Z-15.0000\r\nG92.1\r\n"
        "G0 X0.0000 Z-15.0000 A0.0000\r\n", {}},
       // On LinuxCNC the axis words after G92.1 make a move.
       {"G92.1 takes no words", "G0 X1 Y2 Z3\nG92.1 X4",
        "G0 X2.0000 Z-17.0000 A1.0000\r\nG92.1 G0 A4.0000\r\n", {}},
       {"G92.4", "G92.4 X1", "(G92.4 X1)\r\n", {etUnknownGCode}},
       {"G52.1", "G52.1 X1", "(G52.1 X1)\r\n", {etUnknownGCode}}},
      OneMmPerDegree("-20"));
  const TConversion c = ConvertText("G0 X1 Y2 Z3\nG52 X5\nG92.2", OneMmPerDegree());
  const ConversionState::TWorkOffsets& w = c.state.workOffsets;
  EXPECT_EQ(w.savedG92[0], 5.0);
  EXPECT_EQ(w.savedG92[1], 0.0);
  EXPECT_EQ(w.savedG92[2], 0.0);
  EXPECT_EQ(c.state.offsetX, 0.0);
  EXPECT_FALSE(ConvertText("G0 X1", OneMmPerDegree()).state.workOffsets.savedG92[0]);
}

}  // namespace
}  // namespace torvel
