// What each machine's row asks beyond the spelling of words: inverse time
// that every controller times as programmed, its ";" comments, the lines
// that wrap its program, the rotary's travel and the rewind after the last
// retract. Every expectation is worked out by hand from the row.
#include <gtest/gtest.h>

#include <string>

#include "conversion/run.h"
#include "test_support.h"

namespace torvel {
namespace {

using test::OneMmPerDegree;

RunSettings For(const char* machine, bool inverseTime = true, RunSettings s = OneMmPerDegree()) {
  s.machine = machine;
  s.inverseTimeFeed = inverseTime;
  return s;
}

// On the surface of OneMmPerDegree (Z written 57.2958 at 4 decimals) a
// degree of A is 57.2958 x pi / 180 = 1.00000036 mm of the tool tip.
//
// Line 2: 10 degrees with 0.0002 mm of X at 100 mm/min: 10.0000036 mm in
// 0.100000036 min, an inverse time of 9.9999964 (F10 to six digits).
// LinuxCNC would take that over the X, Y, Z length, 0.0002 x 10 = 0.002
// units/min, and run it at its least rate of 0.1: 50 times too fast. So
// the move says its rate over that length instead: 0.0002 / 0.100000036 =
// 0.00199999929, F0.002 to six digits.
// Line 3: a turn alone, 1 degree at 0.05 mm/min: 1.00000036 mm in
// 20.0000072 min, 0.04999998 degrees/min, below 0.1 too: F0.05 in degrees
// per minute (LinuxCNC's rate when X, Y and Z stay).
// Line 4: 10 degrees and 4.9998 mm of X: hypot(10.0000036, 4.9998) =
// 11.180251 mm at 100; 4.9998 x 8.94434 is well above 0.1: inverse time
// again, F8.94434.
constexpr char kClampedMoves[] =
    "G0 X0 Y0 Z57.29577951308232\n"
    "G1 X10 Y0.0002 F100\n"
    "G1 X11 F0.05\n"
    "G1 X21 Y5 F100\n"
    "M30\n";

TEST(InverseTimeRules, LinuxCncLeastRateIsNeverHit) {
  EXPECT_EQ(ConvertText(kClampedMoves, For("linuxcnc")).body,
            "G0 X0.0000 Z57.2958 A0.0000\n"
            "G1 F0.002 X0.0002 A10.0000\n"
            "G1 F0.05 A11.0000\n"
            "G93\n"
            "G1 F8.94434 X5.0000 A21.0000\n"
            "G94 M30\n");
  // The generic output stays as it always was: every feed move in G93.
  EXPECT_EQ(ConvertText(kClampedMoves, For("generic")).body,
            "G0 X0.0000 Z57.2958 A0.0000\r\n"
            "G93\n"
            "G1 F10 X0.0002 A10.0000\r\n"
            "G1 F0.05 A11.0000\r\n"
            "G1 F8.94434 X5.0000 A21.0000\r\n"
            "G94 M30\r\n");
}

// Haas: Z57.296 at 3 decimals, a degree is 1.0000004 mm. Line 2 turns
// 0.005 degrees at 6000 mm/min: 0.005000002 mm in 8.3333e-7 min, an F of
// 1,199,995 past the largest, 9999.99. Per minute, the Fanuc way (degrees
// counted as millimetres in one length): 0.005 / 8.3333e-7 = 5999.98 to two
// decimals. Line 3: 9.995 degrees, 9.995004 mm at 6000, F600.298.
TEST(InverseTimeRules, HaasLargestFIsNeverPassed) {
  EXPECT_EQ(ConvertText("G0 X10 Y0 Z57.29577951308232\nG1 X10.005 F6000\nG1 X20\nM30\n",
                        For("haas"))
                .body,
            "G0 X0.000 Z57.296 A10.000\r\n"
            "G1 F5999.98 A10.005\r\n"
            "G93\r\n"
            "G1 F600.298 A20.000\r\n"
            "G94 M30\r\n"
            "%\r\n");
}

// Haas and Fanuc-style controls end a block at ";": such a comment is
// written in parentheses, its own parentheses as brackets. A program
// number moves before the header in the wrapper's place; a program without
// one gets O01000.
TEST(MachineWords, HaasCommentsAndWrapper) {
  const char program[] = "O2345 (PLATE)\nG0 X0 Y0 Z60 ; rapid (to start)\nG1 Z59 F100 ;\n";
  const TConversion haas = ConvertText(program, For("haas", false));
  EXPECT_EQ(haas.body,
            "(PLATE)\r\n"
            "G0 X0.000 Z60.000 A0.000 (rapid [to start])\r\n"
            "G1 F100 Z59.000\r\n"
            "%\r\n");
  const std::string header = haas.HeaderText();
  EXPECT_EQ(header.substr(0, 11), "%\r\nO2345\r\n(");
  const TConversion numbered = ConvertText("G0 X0 Y0 Z60\n", For("haas", false));
  EXPECT_EQ(numbered.HeaderText().substr(0, 12), "%\r\nO01000\r\n(");
  // Every other machine keeps the comment as it stands and adds no line.
  const TConversion linuxcnc = ConvertText(program, For("linuxcnc", false));
  EXPECT_EQ(linuxcnc.body,
            "O2345 (PLATE)\n"
            "G0 X0.0000 Z60.0000 A0.0000 ; rapid (to start)\n"
            "G1 F100 Z59.0000 ;\n");
  EXPECT_EQ(linuxcnc.HeaderText().substr(0, 3), "(G ");
}

// 10,000 mm of flat X is 10,000 degrees: past LinuxCNC's row (9,999) and
// Haas's (5,000), within generic's (none). Reversed, the value written is
// negative, and so is the one the warning names.
TEST(MachineTravel, PastTheTravelIsWarnedOnce) {
  const char program[] = "G0 X0 Y0 Z60\nG1 X4000 F1000\nG1 X6000\nG1 X10000\nG0 X0\n";
  struct TRow {
    const char* machine;
    int direction;
    std::size_t line;  // 0: no warning
    const char* text;
  };
  const TRow rows[] = {
      {"generic", 0, 0, ""},
      {"linuxcnc", 0, 4,
       "\tThe rotary goes to A10000.000, past the machine's travel of 9999 degrees either way "
       "from 0: the controller would stop the job there.\n"},
      {"haas", 0, 3,
       "\tThe rotary goes to A10000.000, past the machine's travel of 5000 degrees either way "
       "from 0: the controller would stop the job there.\n"},
      {"haas", -1, 3,
       "\tThe rotary goes to A-10000.000, past the machine's travel of 5000 degrees either way "
       "from 0: the controller would stop the job there.\n"},
  };
  for (const TRow& row : rows) {
    SCOPED_TRACE(row.machine);
    RunSettings s = For(row.machine, false);
    s.rotaryDirection = row.direction;
    const TConversion c = ConvertText(program, s);
    std::size_t found = 0;
    for (std::size_t i = 0; i < c.errors.Count(); ++i) {
      if (c.errors.At(i) != etPastTravel) continue;
      ++found;
      EXPECT_EQ(c.errors.LineAt(i), row.line);
    }
    EXPECT_EQ(found, row.line == 0 ? 0u : 1u);
    if (row.line != 0) {
      EXPECT_TRUE(IsWarning(etPastTravel));
      EXPECT_NE(BuildErrorReport(c.errors, c.state).find(row.text), std::string::npos)
          << BuildErrorReport(c.errors, c.state);
    }
  }
}

// 1,000 mm of flat X cut is 1,000 degrees; the retract on line 4 is the
// last, so the rotary, at 1000 degrees, is told it stands at 280 (two turns
// less) after it. The rapid home goes the short way: from 280 to 360, the
// same place on the part as 0, 80 degrees on. LinuxCNC sets its work offset;
// Mach3, without G10 L20, shifts by G92. Reversed, at A-1000, it is told
// A-280 and goes on to A-360.
TEST(Rewind, AfterTheLastRetractWithinOneTurn) {
  const char program[] =
      "G0 X0 Y0 Z60\n"
      "G1 Z56 F1000\n"
      "G1 X1000\n"
      "G0 Z60\n"
      "G0 X0 Y0\n"
      "M30\n";
  struct TRow {
    const char* machine;
    int direction;
    const char* body;
  };
  const TRow rows[] = {
      {"linuxcnc", 0,
       "G0 X0.0000 Z60.0000 A0.0000\n"
       "G1 F1000 Z56.0000\n"
       "G1 A1000.0000\n"
       "G0 Z60.0000\n"
       "(Rewind: the rotary at A1000.0000 is called A280.0000)\n"
       "G10 L20 P0 A280.0000\n"
       "G0 A360.0000\n"
       "M30\n"},
      {"mach3", 0,
       "G0 X0.0000 Z60.0000 A0.0000\r\n"
       "G1 F1000 Z56.0000\r\n"
       "G1 A1000.0000\r\n"
       "G0 Z60.0000\r\n"
       "(Rewind: the rotary at A1000.0000 is called A280.0000)\r\n"
       "G92 A280.0000\r\n"
       "G0 A360.0000\r\n"
       "M30\r\n"},
      {"linuxcnc", -1,
       "G0 X0.0000 Z60.0000 A0.0000\n"
       "G1 F1000 Z56.0000\n"
       "G1 A-1000.0000\n"
       "G0 Z60.0000\n"
       "(Rewind: the rotary at A-1000.0000 is called A-280.0000)\n"
       "G10 L20 P0 A-280.0000\n"
       "G0 A-360.0000\n"
       "M30\n"},
  };
  for (const TRow& row : rows) {
    SCOPED_TRACE(std::string(row.machine) + (row.direction < 0 ? " reversed" : ""));
    RunSettings s = For(row.machine, false);
    s.rotaryDirection = row.direction;
    s.rewind = true;
    const TConversion c = ConvertText(program, s);
    EXPECT_EQ(c.body, row.body);
    // The rapid home counts the 80 degrees it turns, not 1000.
    s.rewind = false;
    const TConversion without = ConvertText(program, s);
    EXPECT_LT(c.state.runningTime, without.state.runningTime);
  }
}

// A rewind asked for and not made, the rotary left past a turn, is said:
// the controller would turn it back.
TEST(Rewind, NotMadeIsWarned) {
  const struct {
    const char* program;
    bool rewind;
    bool warned;
  } rows[] = {
      {"G0 X0 Y0 Z60\nG1 Z56 F1000\nG1 X1000\nM30\n", true, true},  // no retract
      {"G0 X0 Y0 Z60\nG1 Z56 F1000\nG1 X1000\nM30\n", false, false},
      {"G0 X0 Y0 Z60\nG1 Z56 F1000\nG1 X1000\nG0 Z60\nM30\n", true, false},  // rewound
      {"G0 X0 Y0 Z60\nG1 Z56 F1000\nG1 X300\nM30\n", true, false},  // within a turn
      {"G0 Z60\nG91 G1 X1000 F1000\nM30\n", true, false},  // a place never known
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.program);
    RunSettings s = For("linuxcnc", false);
    s.rewind = r.rewind;
    const TConversion c = ConvertText(r.program, s);
    bool warned = false;
    for (std::size_t i = 0; i < c.errors.Count(); ++i) warned |= c.errors.At(i) == etNotRewound;
    EXPECT_EQ(warned, r.warned);
    if (r.warned) {
      EXPECT_TRUE(IsWarning(etNotRewound));
      EXPECT_NE(BuildErrorReport(c.errors, c.state)
                    .find("\tNot rewound: the job leaves the rotary more than a turn from 0, and "
                          "no retract (a move that raises Z alone) came where its place was "
                          "known; the controller would turn it back.\n"),
                std::string::npos);
    }
  }
}

// Within one turn there is nothing to rewind; without a retract there is no
// place known to be clear of the part; without the option, no rewind.
TEST(Rewind, OnlyPastATurnAfterARetract) {
  const char withinATurn[] = "G0 X0 Y0 Z60\nG1 Z56 F1000\nG1 X300\nG0 Z60\nG0 X0\n";
  const char noRetract[] = "G0 X0 Y0 Z60\nG1 Z56 F1000\nG1 X1000\nM30\n";
  for (const char* program : {withinATurn, noRetract}) {
    RunSettings s = For("linuxcnc", false);
    s.rewind = true;
    const std::string with = ConvertText(program, s).body;
    s.rewind = false;
    EXPECT_EQ(with, ConvertText(program, s).body);
    EXPECT_EQ(with.find("Rewind"), std::string::npos);
  }
}

}  // namespace
}  // namespace torvel
