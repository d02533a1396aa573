// Arcs as a controller cuts them: ends exactly where programmed, full
// circles from centre words alone, P turns, inverse time in the input,
// increments that add up, and the words a controller refuses on an arc.
// Under OneMmPerDegree the A values read as the flat X and the output's X
// as the flat Y; each expectation is worked out from the arc's geometry.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "conversion/run.h"
#include "test_support.h"

namespace torvel {
namespace {

using test::CheckPrograms;
using test::OneMmPerDegree;

TEST(ControllerArcs, EndsTurnsAndFullCircles) {
  CheckPrograms(
      {
          // About (5, 0), radius 5: the arc over the top in two steps, then
          // "I-5 J0" alone under G2 is the full circle about the same
          // centre, four quarter turns from 0 degrees clockwise.
          {"centre words alone under G2 are a full circle",
           "G91.1\nG0 X0 Y0\nG2 X10 Y0 I5 J0 F100\nI-5 J0\n",
           "G91.1\r\nG0 X0.0000 A0.0000\r\nF100\r\n"
           "G1 X5.0000 A5.0000\r\nG1 X0.0000 A10.0000\r\n"
           "G1 X-5.0000 A5.0000\r\nG1 X0.0000 A0.0000\r\n"
           "G1 X5.0000 A5.0000\r\nG1 X0.0000 A10.0000\r\n",
           {}},
          // The half circle under the axis and one more turn: 540 degrees
          // in six quarter turns, Z falling 0.5 on each.
          {"P2: one more turn, the helix at one rate",
           "G91.1\nG0 X0 Y0 Z0\nG3 X10 Y0 I5 J0 Z-3 P2 F100\n",
           "G91.1\r\nG0 X0.0000 Z0.0000 A0.0000\r\nF100\r\n"
           "G1 X-5.0000 Z-0.5000 A5.0000\r\nG1 X0.0000 Z-1.0000 A10.0000\r\n"
           "G1 X5.0000 Z-1.5000 A5.0000\r\nG1 X0.0000 Z-2.0000 A0.0000\r\n"
           "G1 X-5.0000 Z-2.5000 A5.0000\r\nG1 X0.0000 Z-3.0000 A10.0000\r\n",
           {}},
          {"P1 is the arc alone", "G91.1\nG0 X0 Y0\nG3 X10 Y0 I5 J0 P1\n",
           "G91.1\r\nG0 X0.0000 A0.0000\r\nG1 X-5.0000 A5.0000\r\nG1 X0.0000 A10.0000\r\n",
           {}},
          {"P not whole: shown, the arc cut once", "G91.1\nG0 X0 Y0\nG3 X10 Y0 I5 J0 P2.5\n",
           "G91.1\r\nG0 X0.0000 A0.0000\r\n(P2.5 not a whole number of turns)\r\n"
           "G1 X-5.0000 A5.0000\r\nG1 X0.0000 A10.0000\r\n",
           {etArcTurns}},
          {"P0: shown, the arc cut once", "G91.1\nG0 X0 Y0\nG3 X10 Y0 I5 J0 P0\n",
           "G91.1\r\nG0 X0.0000 A0.0000\r\n(P0 not a whole number of turns)\r\n"
           "G1 X-5.0000 A5.0000\r\nG1 X0.0000 A10.0000\r\n",
           {etArcTurns}},
          // An inch half circle whose end is 0.0001 in (2.54 um) outside
          // its circle: the radius grows from 12.7 to 12.70254 over four
          // steps of 45 degrees, and the cut ends on the programmed end, so
          // the next move, which names Y only, stays on the program's line.
          {"an end a few microns off its circle is reached",
           "G20 G91.1\nG0 X0 Y0\nG2 X1.0001 Y0 I0.5 J0 F10\nG1 Y1\n",
           "G21 G91.1\r\nG0 X0.0000 A0.0000\r\nF254\r\n"
           "G1 X8.9807 A3.7193\r\nG1 X12.7013 A12.7000\r\nG1 X8.9816 A21.6816\r\n"
           "G1 X0.0000 A25.4025\r\nG1 X25.4000\r\n",
           {}},
          // Words written before their motion word are its own, as the
          // controller reads the line as a whole.
          {"words before their code",
           "G91.1\nG0 X0 Y0\nX10 Y0 R5 G2 F100\nX20 G1 Y5\nP2 X30 Y5 I5 J0 G3\n",
           "G91.1\r\nG0 X0.0000 A0.0000\r\nF100\r\nG1 X5.0000 A5.0000\r\n"
           "G1 X0.0000 A10.0000\r\nG1 X5.0000 A20.0000\r\n"
           "G1 X0.0000 A25.0000\r\nG1 X5.0000 A30.0000\r\nG1 X10.0000 A25.0000\r\n"
           "G1 X5.0000 A20.0000\r\nG1 X0.0000 A25.0000\r\nG1 X5.0000 A30.0000\r\n",
           {}},
          {"R alone under G2 is no arc", "G0 X0 Y0\nG2 X10 Y0 R5\nR5\n",
           "G0 X0.0000 A0.0000\r\nG1 X5.0000 A5.0000\r\nG1 X0.0000 A10.0000\r\n"
           "(R5 left out)\r\n",
           {etStrayAxisWords}},
          {"a centre word outside the plane: XY", "G0 X0 Y0 Z0\nG2 X10 Y0 I5 J0 K1\n",
           "G0 X0.0000 Z0.0000 A0.0000\r\n(G2 with K in the XY plane left out)\r\n",
           {etArcRefused}},
          // The controller stops there; if it is made to go on, the arc's
          // F holds and the next move starts from the arc's end.
          {"an arc left out keeps its F", "G0 X0 Y0 Z0\nG2 X10 Y0 I5 J0 K1 F150\nG1 X20\n",
           "G0 X0.0000 Z0.0000 A0.0000\r\n(G2 with K in the XY plane left out)\n F150\r\n"
           "G1 A20.0000\r\n",
           {etArcRefused}},
          {"a centre word outside the plane: XZ", "G18\nG0 X0 Y0 Z0\nG2 X10 Z0 I5 J1\n",
           "G0 X0.0000 Z0.0000 A0.0000\r\n(G2 with J in the XZ plane left out)\r\n",
           {etArcRefused}},
          {"a centre word outside the plane: YZ", "G19\nG0 X0 Y0 Z0\nG2 Y10 Z0 J5 I1\n",
           "G0 X0.0000 Z0.0000 A0.0000\r\n(G2 with I in the YZ plane left out)\r\n",
           {etArcRefused}},
      },
      OneMmPerDegree());
}

// Inverse time in the input: F is 1 / minutes whatever the units, and the
// segments of an arc share its time.
TEST(ControllerArcs, InverseTimeInput) {
  {
    const TConversion c = test::CheckProgram(
        {"an inch move in G93 keeps its F", "G20\nG0 X0 Y0 Z0\nG93 G1 X1 F30\nG94\n",
         "G21\r\nG0 X0.0000 Z0.0000 A0.0000\r\nG93 G1 F30 A25.4000\r\nG94\r\n", {}},
        OneMmPerDegree());
    EXPECT_DOUBLE_EQ(c.state.runningTime, 2.0);  // 1/30 min
  }
  {
    // A G93 after the F on its line still rules it.
    const TConversion c = test::CheckProgram(
        {"G93 after its F", "G20\nG0 X0 Y0 Z0\nG1 X1 F30 G93\nG94\n",
         "G21\r\nG0 X0.0000 Z0.0000 A0.0000\r\nG1 A25.4000 F30 G93\r\nG94\r\n", {}},
        OneMmPerDegree());
    EXPECT_DOUBLE_EQ(c.state.runningTime, 2.0);
  }
  {
    // The half circle, 5 pi mm in 1/2 min, is cut in two chords of
    // 5 sqrt 2 mm, each at the arc's speed: F = 2 * 5 pi / (5 sqrt 2).
    const TConversion c = test::CheckProgram(
        {"an arc in G93: each chord at the arc's speed",
         "G91.1\nG0 X0 Y0 Z0\nG93\nG2 X10 Y0 I5 J0 F2\nG94\n",
         "G91.1\r\nG0 X0.0000 Z0.0000 A0.0000\r\nG93\r\nG1 F4.44288 X5.0000 A5.0000\r\n"
         "G1 F4.44288 X0.0000 A10.0000\r\nG94\r\n",
         {}},
        OneMmPerDegree());
    EXPECT_NEAR(c.state.runningTime, 60.0 * 2 * 5 * std::sqrt(2.0) / (2 * 5 * kPi), 1e-9);
  }
}

TEST(ControllerArcs, IncrementsAddUp) {
  // A relative half circle of radius 5 rising 0.37 in three steps of 60
  // degrees: the places from the start are (2.5, -4.3301, 0.1233),
  // (7.5, -4.3301, 0.2467) and (10, 0, 0.37); each increment is the
  // difference of those, so the three Z steps add up to 0.37 exactly.
  RunSettings s = OneMmPerDegree();
  s.maxAngle = "60";
  CheckPrograms({{"G91 helix", "G91.1\nG0 X0 Y0 Z0\nG91\nG3 X10 Y0 I5 J0 Z0.37\n",
                  "G91.1\r\nG0 X0.0000 Z0.0000 A0.0000\r\nG91\r\n"
                  "G1 X-4.3301 Z0.1233 A2.5000\r\nG1 Z0.1234 A5.0000\r\n"
                  "G1 X4.3301 Z0.1233 A2.5000\r\n",
                  {}}},
                s);
}

TEST(ControllerArcs, FullCircleUpToRounding) {
  // Z 1.1 read back from the output's frame differs from the 1.1 of the
  // arc line by a rounding of the sum: still the full circle in YZ about
  // (Y 2, Z 1.1), four quarter turns counter-clockwise.
  RunSettings s = OneMmPerDegree("-20");
  s.axisZ = "-20";
  s.surfaceZ = "37.29577951308232";
  CheckPrograms({{"YZ full circle", "G19\nG0 X1 Y1 Z1.1\nG3 Z1.1 J2\n",
                  "G0 X1.0000 Z1.1000 A1.0000\r\n"
                  "G1 X2.0000 Z0.1000\r\nG1 X3.0000 Z1.1000\r\nG1 X2.0000 Z2.1000\r\n"
                  "G1 X1.0000 Z1.1000\r\n",
                  {}}},
                s);
}

TEST(ControllerArcs, LargeArcMissesAreReported) {
  // Radius 7600: 0.1 % of it would pass a 7.6 mm miss. A miss of 0.06 mm
  // is reported, 0.04 is not; both are cut to their programmed end, the
  // radius at the top halfway between the start's and the end's.
  RunSettings s = OneMmPerDegree();
  s.maxSegment = "100000";
  CheckPrograms({{"0.06 mm off", "G91.1\nG0 X0 Y0\nG2 X15200.06 Y0 I7600 J0\n",
                  "G91.1\r\nG0 X0.0000 A0.0000\r\n(G2 end point off its circle)\r\n"
                  "G1 X7600.0300 A7600.0000\r\nG1 X0.0000 A15200.0600\r\n",
                  {etArcGeometry}},
                 {"0.04 mm off", "G91.1\nG0 X0 Y0\nG2 X15200.04 Y0 I7600 J0\n",
                  "G91.1\r\nG0 X0.0000 A0.0000\r\n"
                  "G1 X7600.0200 A7600.0000\r\nG1 X0.0000 A15200.0400\r\n",
                  {}}},
                s);
}

// Increments from a place no move has given lead to a place the run does
// not know either: an arc or a cycle from there is never cut.
TEST(ControllerArcs, NoArcOrCycleFromAGuessedPlace) {
  CheckPrograms(
      {{"an arc", "G91\nG1 X1 Y1 F100\nG2 I5 J0\n",
        "G91\r\nG1 F100 X1.0000 A1.0000\r\n(G2 from a position not given yet)\r\n",
        {etStartNotGiven}},
       {"a cycle", "G91\nG0 Z5\nG90 G81 X20 Y0 R5 Z-7\n",
        "G91\r\nG0 Z5.0000\r\nG90 \n(G81 from a position not given yet)\r\n",
        {etStartNotGiven}}},
      OneMmPerDegree());
}

TEST(ControllerArcs, TiedCentreReadingsAreWarnedOf) {
  RunSettings s = OneMmPerDegree();
  s.detectArcCentres = true;
  const std::string tie =
      "Arc centres could not be told apart; read as absolute. Choose Relative if the program "
      "was written for a controller that measures I, J, K from the arc start (2 arcs fit both "
      "readings).";
  // Full circles fit any centre: nothing tells the readings apart.
  const TConversion both = ConvertText("G0 X0 Y0\nG2 I5 J0\nG3 I5 J0\n", s);
  EXPECT_EQ(BuildErrorReport(both.errors, both.state),
            test::kWarningsHeading + "\t" + tie + "\n");
  EXPECT_FALSE(both.state.unknownCodesFound);
  // An arc that fits the absolute reading alone settles it: from (2, 0)
  // about (5, 0) it ends on its circle; about (7, 0) it would not.
  const TConversion settled = ConvertText("G0 X0 Y0\nG2 I5 J0\nG0 X2\nG3 X8 Y0 I5 J0\n", s);
  EXPECT_EQ(settled.errors.Count(), 0u);
}

}  // namespace
}  // namespace torvel
