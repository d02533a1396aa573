// The output written for each machine profile: the rotary word's letter
// and sign, the decimals of linear, rotary and F words, the line ends and
// the header line that names the machine. Every expectation is worked out
// by hand from the program and the profile's row.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "cli_support.h"
#include "conversion/machine_profile.h"
#include "conversion/output_writer.h"
#include "conversion/run.h"
#include "test_support.h"

namespace torvel {
namespace {

using test::OneMmPerDegree;

RunSettings For(const char* machine, int direction = 0, RunSettings s = OneMmPerDegree()) {
  s.machine = machine;
  s.rotaryDirection = direction;
  return s;
}

// Under OneMmPerDegree a millimetre of flat X is a degree of A and flat Y
// is the output's X. No value lies on a rounding half at 3 or 4 decimals.
constexpr char kMoves[] =
    "G0 X0 Y0 Z60\n"
    "G1 Z56.12346 F123.456\n"
    "G1 X12.34567 Y7.65432\n"
    "M30\n";

// Notes on lines of their own (an unknown word), before and after the
// move, and on a block-delete line.
constexpr char kNotes[] =
    "G1 X1 E3\n"
    "E4 G1 X2\n"
    "/G1 X3 E5\n";

// Three steps of 0.0006 in G91: each is written as the difference of the
// places as written, so that the steps add up to the written place.
constexpr char kSteps[] =
    "G0 X0 Y0 Z60\n"
    "G91 G1 X0.0006 F100\n"
    "G1 X0.0006\n"
    "G1 X0.0006\n";

// Feeds in inches per minute: 12.3456 x 25.4 = 313.57824 mm/min and
// 0.00001 x 25.4 = 0.000254, which two decimals would write as F0.
constexpr char kInchFeeds[] =
    "G20\n"
    "G0 X0 Y0 Z2\n"
    "G1 Z1 F12.3456\n"
    "G1 Z0.5 F0.00001\n";

struct TProfileRow {
  const char* machine;
  int direction;
  const char* program;
  std::string body;
};

TEST(MachineProfiles, EachWritesItsLettersDecimalsAndLineEnds) {
  const TProfileRow rows[] = {
      // generic: today's output, 4 decimals, the F as read, CR LF after each
      // program line and LF before its notes, blanks where they stood.
      {"generic", 0, kMoves,
       "G0 X0.0000 Z60.0000 A0.0000\r\n"
       "G1 F123.456 Z56.1235\r\n"
       "G1 X7.6543 A12.3457\r\n"
       "M30\r\n"},
      {"generic", 0, kNotes,
       "G1 A1.0000 \n(E3)\r\n"
       "(E4)\n G1 A2.0000\r\n"
       "/G1 A3.0000 \n/(E5)\r\n"},
      {"generic", 0, kSteps,
       "G0 X0.0000 Z60.0000 A0.0000\r\n"
       "G91 G1 F100 A0.0006\r\n"
       "G1 A0.0006\r\n"
       "G1 A0.0006\r\n"},
      {"generic", 0, kInchFeeds,
       "G21\r\n"
       "G0 X0.0000 Z50.8000 A0.0000\r\n"
       "G1 F313.57824 Z25.4000\r\n"
       "G1 F0.000254 Z12.7000\r\n"},
      // generic, reversed: every rotary value negated, 0 never as -0.
      {"generic", -1, kMoves,
       "G0 X0.0000 Z60.0000 A0.0000\r\n"
       "G1 F123.456 Z56.1235\r\n"
       "G1 X7.6543 A-12.3457\r\n"
       "M30\r\n"},
      // linuxcnc: the generic words, every line ended with LF, no blanks at
      // a line's ends.
      {"linuxcnc", 0, kMoves,
       "G0 X0.0000 Z60.0000 A0.0000\n"
       "G1 F123.456 Z56.1235\n"
       "G1 X7.6543 A12.3457\n"
       "M30\n"},
      {"linuxcnc", 0, kNotes,
       "G1 A1.0000\n(E3)\n"
       "(E4)\nG1 A2.0000\n"
       "/G1 A3.0000\n/(E5)\n"},
      // grbl: 3 decimals, F to 2 with its trailing zeros left off, LF.
      {"grbl", 0, kMoves,
       "G0 X0.000 Z60.000 A0.000\n"
       "G1 F123.46 Z56.123\n"
       "G1 X7.654 A12.346\n"
       "M30\n"},
      // 0.0006, 0.0012, 0.0018 are written 0.001, 0.001, 0.002.
      {"grbl", 0, kSteps,
       "G0 X0.000 Z60.000 A0.000\n"
       "G91 G1 F100 A0.001\n"
       "G1 A0.000\n"
       "G1 A0.001\n"},
      // An F that two decimals would write as 0 keeps its digits.
      {"grbl", 0, kInchFeeds,
       "G21\n"
       "G0 X0.000 Z50.800 A0.000\n"
       "G1 F313.58 Z25.400\n"
       "G1 F0.000254 Z12.700\n"},
      {"grbl", -1, kMoves,
       "G0 X0.000 Z60.000 A0.000\n"
       "G1 F123.46 Z56.123\n"
       "G1 X7.654 A-12.346\n"
       "M30\n"},
      // grbl-y-port: grbl's words with the rotary written as Y.
      {"grbl-y-port", 0, kMoves,
       "G0 X0.000 Z60.000 Y0.000\n"
       "G1 F123.46 Z56.123\n"
       "G1 X7.654 Y12.346\n"
       "M30\n"},
      {"grbl-y-port", -1, kMoves,
       "G0 X0.000 Z60.000 Y0.000\n"
       "G1 F123.46 Z56.123\n"
       "G1 X7.654 Y-12.346\n"
       "M30\n"},
      // mach3: the generic words, every line ended with CR LF, the notes too.
      {"mach3", 0, kMoves,
       "G0 X0.0000 Z60.0000 A0.0000\r\n"
       "G1 F123.456 Z56.1235\r\n"
       "G1 X7.6543 A12.3457\r\n"
       "M30\r\n"},
      {"mach3", 0, kNotes,
       "G1 A1.0000\r\n(E3)\r\n"
       "(E4)\r\nG1 A2.0000\r\n"
       "/G1 A3.0000\r\n/(E5)\r\n"},
      // haas: 3 decimals, F to 2, CR LF, a "%" line after the program (the
      // one before it, and the program number, stand before the header).
      {"haas", 0, kMoves,
       "G0 X0.000 Z60.000 A0.000\r\n"
       "G1 F123.46 Z56.123\r\n"
       "G1 X7.654 A12.346\r\n"
       "M30\r\n"
       "%\r\n"},
      {"haas", 0, kNotes,
       "G1 A1.000\r\n(E3)\r\n"
       "(E4)\r\nG1 A2.000\r\n"
       "/G1 A3.000\r\n/(E5)\r\n"
       "%\r\n"},
  };
  for (const TProfileRow& row : rows) {
    SCOPED_TRACE(std::string(row.machine) + (row.direction < 0 ? " reversed" : "") + "\n" +
                 row.program);
    EXPECT_EQ(ConvertText(row.program, For(row.machine, row.direction)).body, row.body);
  }
}

// The machine's name is any case, as every option value.
TEST(MachineProfiles, NamesAreReadInAnyCase) {
  EXPECT_EQ(ConvertText(kMoves, For("GRBL-Y-Port")).body,
            ConvertText(kMoves, For("grbl-y-port")).body);
}

// The rotary letter the run chose stands where the row leaves it open; the
// Y port's row names its own.
TEST(MachineProfiles, RotaryLetterAsChosenOrAsTheRowSays) {
  struct TRow {
    const char* machine;
    int rotary;  // 0 A, 1 B, 2 C
    const char* move;
  };
  const TRow rows[] = {
      {"generic", 1, "G1 X7.6543 B12.3457"}, {"linuxcnc", 2, "G1 X7.6543 C12.3457"},
      {"grbl", 1, "G1 X7.654 B12.346"},      {"grbl-y-port", 2, "G1 X7.654 Y12.346"},
      {"mach3", 2, "G1 X7.6543 C12.3457"},   {"haas", 1, "G1 X7.654 B12.346"},
  };
  for (const TRow& row : rows) {
    SCOPED_TRACE(row.machine);
    RunSettings s = For(row.machine);
    s.rotaryAxisIndex = row.rotary;
    EXPECT_NE(ConvertText(kMoves, s).body.find(row.move), std::string::npos);
  }
}

// Y wrapped turns the other way already (a right-handed turn about +X
// carries the tool towards -Y on the flat sheet): reversed undoes it.
TEST(MachineProfiles, ReversedNegatesTheYWrappedSignToo) {
  RunSettings s = For("generic", -1);
  s.wrappedAxisIndex = 1;
  EXPECT_EQ(ConvertText("G0 X0 Y10 Z60\n", s).body, "G0 X0.0000 Z60.0000 A10.0000\r\n");
  s.rotaryDirection = 0;
  EXPECT_EQ(ConvertText("G0 X0 Y10 Z60\n", s).body, "G0 X0.0000 Z60.0000 A-10.0000\r\n");
}

// Offsets and homes are written by the same writer: G92 and G10 L20 in the
// Y port's letter and decimals, the rotary value turned when reversed.
TEST(MachineProfiles, OffsetsAndHomesFollowTheProfile) {
  const char program[] =
      "G0 X0 Y0 Z60\n"
      "G92 X1.23456 Y2.34567\n"
      "G10 L20 P1 X5\n"
      "G28 Y1\n";
  EXPECT_EQ(ConvertText(program, For("grbl-y-port", -1)).body,
            "G0 X0.000 Z60.000 Y0.000\n"
            "G92 X2.346 Y-1.235\n"
            "G10 L20 P1 Y-5.000\n"
            "G28 X1.000\n");
}

// Inverse time is taken between the places as written: on a 20 mm radius
// a turn of 10 mm, 28.64789 degrees, is written A28.6479 (generic) or
// A28.648 (grbl). 20 x 28.6479 x pi / 180 = 10.0000036 mm at F100 is
// 0.100000036 min, F 9.99999643, "10" in six digits; 20 x 28.648 x pi /
// 180 = 10.0000385 mm is 0.100000385 min, F 9.99996152, "9.99996".
TEST(MachineProfiles, InverseTimeBetweenTheWrittenPlaces) {
  RunSettings s = test::ExampleSettings();
  s.surfaceZ = "20";
  s.inverseTimeFeed = true;
  const char program[] = "G0 X0 Y0 Z20\nG1 X10 F100\nM30\n";
  EXPECT_EQ(ConvertText(program, For("generic", 0, s)).body,
            "G0 X0.0000 Z20.0000 A0.0000\r\nG93\nG1 F10 A28.6479\r\nG94 M30\r\n");
  EXPECT_EQ(ConvertText(program, For("grbl", 0, s)).body,
            "G0 X0.000 Z20.000 A0.000\nG93\nG1 F9.99996 A28.648\nG94 M30\n");
  // Reversed: the same time, the turn the other way.
  EXPECT_EQ(ConvertText(program, For("haas", -1, s)).body,
            "G0 X0.000 Z20.000 A0.000\r\nG93\r\nG1 F9.99996 A-28.648\r\nG94 M30\r\n%\r\n");
  // The G94 a program without M30 ends with takes the profile's line end.
  EXPECT_EQ(ConvertText("G0 X0 Y0 Z20\nG1 X10 F100\n", For("linuxcnc", 0, s)).body,
            "G0 X0.0000 Z20.0000 A0.0000\nG93\nG1 F10 A28.6479\nG94\n");
}

// The header: the generic one as it always was, eleven lines; any other
// machine, or another direction, adds a line that names it.
TEST(MachineProfiles, HeaderNamesTheMachine) {
  struct TRow {
    const char* machine;
    int direction;
    const char* line;  // nullptr: none
    const char* end;
    const char* before = "";  // the wrapper's lines before the header
  };
  const TRow rows[] = {
      {"generic", 0, nullptr, "\r\n"},
      {"generic", 1, nullptr, "\r\n"},
      {"generic", -1, "(Machine: generic, rotary word A, direction reversed)", "\r\n"},
      {"linuxcnc", 0, "(Machine: linuxcnc, rotary word A, direction standard)", "\n"},
      {"grbl", 0, "(Machine: grbl, rotary word A, direction standard)", "\n"},
      {"grbl-y-port", -1, "(Machine: grbl-y-port, rotary word Y, direction reversed)", "\n"},
      {"mach3", 0, "(Machine: mach3, rotary word A, direction standard)", "\r\n"},
      {"haas", 0, "(Machine: haas, rotary word A, direction standard)", "\r\n",
       "%\r\nO01000\r\n"},
  };
  for (const TRow& row : rows) {
    SCOPED_TRACE(row.machine);
    const TConversion c = ConvertText(kMoves, For(row.machine, row.direction));
    ASSERT_EQ(c.header.size(), row.line ? 12u : 11u);
    EXPECT_EQ(c.header[10], "(...onto the A axis)");
    if (row.line) {
      EXPECT_EQ(c.header[11], row.line);
    }
    const std::string text = c.HeaderText();
    const std::string firstLine =
        row.before + std::string("(G Code Wrapped by the Quennow GCodeTorvel Program.)");
    EXPECT_EQ(text.substr(0, firstLine.size() + std::string(row.end).size()), firstLine + row.end);
    EXPECT_EQ(text.substr(text.size() - 2), std::string(row.end) == "\n" ? ")\n" : "\r\n");
  }
}

// A name without a row is the generic output in the core; the command line
// refuses it before.
TEST(MachineProfiles, UnknownNameIsGenericInTheCore) {
  EXPECT_EQ(ConvertText(kMoves, For("fanuc")).Text(), ConvertText(kMoves, For("generic")).Text());
}

TEST(MachineProfiles, TheTable) {
  EXPECT_EQ(ProfileNames(), "generic, linuxcnc, grbl, grbl-y-port, mach3, haas");
  EXPECT_EQ(std::string(GenericProfile().name), "generic");
  EXPECT_EQ(ProfilesBegin(), &GenericProfile());
  EXPECT_EQ(FindProfile("HAAS"), FindProfile("haas"));
  EXPECT_EQ(FindProfile("fanuc"), nullptr);
  EXPECT_EQ(FindProfile(""), nullptr);
  EXPECT_EQ(RunSettings().machine, "generic");
  // Columns a run does not apply yet, as the table says them.
  struct TRow {
    const char* name;
    TFeedMode feed;
    const char* wrapper;
    double maxF, minRate, travel;
  };
  const TRow rows[] = {
      {"generic", TFeedMode::fmAsWritten, "", 0, 0, 0},
      {"linuxcnc", TFeedMode::fmInverseTime, "", 0, 0.1, 9999},
      {"grbl", TFeedMode::fmInverseTime, "", 0, 0, 0},
      {"grbl-y-port", TFeedMode::fmInverseTime, "", 0, 0, 0},
      {"mach3", TFeedMode::fmInverseTime, "", 0, 0, 0},
      {"haas", TFeedMode::fmInverseTime, "% O01000", 9999.99, 0, 5000},
  };
  for (const TRow& row : rows) {
    SCOPED_TRACE(row.name);
    const TMachineProfile* p = FindProfile(row.name);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->feedMode, row.feed);
    EXPECT_EQ(std::string(p->wrapper), row.wrapper);
    EXPECT_TRUE(p->inverseTimeFEveryBlock);
    EXPECT_EQ(p->inverseTimeMaxF, row.maxF);
    EXPECT_EQ(p->inverseTimeMinRate, row.minRate);
    EXPECT_EQ(p->travelLimit, row.travel);
    EXPECT_EQ(p->direction, 1);
  }
  // grbl 1.1's own list: no tool change, no length compensation by H, no
  // cutter compensation, no drilling cycle.
  const std::string grbl = FindProfile("grbl")->acceptedCodes;
  for (const char* refused : {" M6 ", " G43 ", " G41 ", " G81 ", " G10L1 "})
    EXPECT_EQ((" " + grbl + " ").find(refused), std::string::npos) << refused;
  for (const char* accepted : {" G0 ", " G93 ", " G10L20 ", " M30 "})
    EXPECT_NE((" " + grbl + " ").find(accepted), std::string::npos) << accepted;
}

TEST(OutputWriter, FeedDecimals) {
  struct TRow {
    int decimals;
    double perMinute;
    const char* text;
  };
  const TRow rows[] = {
      {-1, 300.0, "F300 "},     {-1, 313.57824, "F313.57824 "}, {2, 300.0, "F300 "},
      {2, 123.456, "F123.46 "}, {2, 99.999, "F100 "},           {2, 12.5, "F12.5 "},
      {2, 0.004, "F0.004 "},    {2, 0.006, "F0.01 "},           {0, 1234.5, "F1235 "},
  };
  for (const TRow& row : rows) {
    SCOPED_TRACE(row.text);
    TMachineProfile profile = GenericProfile();
    profile.feedDecimals = row.decimals;
    const TOutputWriter writer(profile, 'A', 0);
    std::string out;
    writer.AppendFeed(out, row.perMinute);
    EXPECT_EQ(out, row.text);
  }
}

TEST(OutputWriter, LineEnds) {
  struct TRow {
    const char* machine;
    const char* line;
    const char* ended;
  };
  const TRow rows[] = {
      {"generic", "G1 A1.0000 \n(E3)", "G1 A1.0000 \n(E3)\r\n"},
      {"linuxcnc", "G1 A1.0000", "G1 A1.0000\n"},
      {"linuxcnc", "G1 A1.0000 \n(E3)\n \n(E4)", "G1 A1.0000\n(E3)\n(E4)\n"},
      {"mach3", "(E4)\n G1 A2.0000", "(E4)\r\nG1 A2.0000\r\n"},
      {"haas", "/G1 A1.000 \n/ \n/(E3)", "/G1 A1.000\r\n/(E3)\r\n"},
  };
  for (const TRow& row : rows) {
    SCOPED_TRACE(row.ended);
    const TOutputWriter writer(*FindProfile(row.machine), 'A', 0);
    std::string line = row.line;
    writer.EndLine(line);
    EXPECT_EQ(line, row.ended);
  }
}

TEST(MachineOption, UnknownMachineIsRefusedWithTheNames) {
  test::TempDir dir;
  const std::string in = dir.File("p.nc"), out = dir.File("o.nc");
  test::WriteFile(in, kMoves);
  const test::CliRun r = test::RunTorvel({in, out, "--machine", "fanuc", "-q"});
  EXPECT_EQ(r.status, kExitRefused);
  EXPECT_EQ(r.err,
            "torvel: --machine must be one of generic, linuxcnc, grbl, grbl-y-port, mach3, haas, "
            "not \"fanuc\"\n");
  EXPECT_FALSE(std::filesystem::exists(out));
  const test::CliRun bad = test::RunTorvel({in, out, "--rotary-direction", "backwards", "-q"});
  EXPECT_EQ(bad.status, kExitRefused);
  EXPECT_FALSE(std::filesystem::exists(out));
}

// 10 mm of flat X on the 7.5 mm surface of the worked example: 76.39437
// degrees, on the Y port to 3 decimals and reversed: Y-76.394. grbl's own
// feed mode is inverse time: the plunge of 6 mm at 300 mm/min takes 0.02
// minutes (F50); the turn, with the tip 1 mm from the centreline, runs
// 76.394 x pi / 180 = 1.3333268 mm in 0.0044444 minutes (F225.001).
TEST(MachineOption, MachineAndDirectionReachTheRun) {
  test::TempDir dir;
  const std::string in = dir.File("p.nc"), out = dir.File("o.nc");
  test::WriteFile(in, test::kExampleProgram);
  const test::CliRun r = test::RunTorvel(
      {in, out, "--wrap", "X", "--machine", "GRBL-Y-PORT", "--rotary-direction", "Reversed", "-q"});
  EXPECT_EQ(r.status, kExitFinished);
  const std::string written = test::ReadFile(out);
  EXPECT_NE(written.find("(...onto the A axis)\n"
                         "(Machine: grbl-y-port, rotary word Y, direction reversed)\n"
                         "G21 G90\n"
                         "G0 X0.000 Z5.000 Y0.000\n"
                         "G93\n"
                         "G1 F50 Z-1.000\n"
                         "G1 F225.001 Y-76.394\n"
                         "G94 M30\n"),
            std::string::npos)
      << written;
  // The figures are the values as written.
  EXPECT_NE(r.err.find("Rotation: -76.4 to 0.0 degrees (span 76.4)\n"), std::string::npos) << r.err;
}

}  // namespace
}  // namespace torvel
