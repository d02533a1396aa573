// What the report names and how bad each finding is: errors (the output is
// written, but part of the program was not converted; exit status 3) and
// warnings (the part may not be what was meant; exit status 0), each under
// its own heading, in the final status and on the command line. Every
// expected text is worked out by hand from the program and the settings.
#include <gtest/gtest.h>

#include "cli_support.h"
#include "test_support.h"

namespace torvel {
namespace {

using test::BeforeFigures;
using test::CliRun;
using test::kCentreline;
using test::kErrorsHeading;
using test::kFarAbove;
using test::kOffCircle;
using test::kWarningsHeading;
using test::RunTorvel;

const std::string kBelow = "The nominal surface is below every feed move: nothing would be cut.";

// Under the worked example's settings (centreline Z 0, surface Z 7.5): a
// feed from Z 5 down to Z -1 on line 2. The centreline below -1 clears it,
// or the surface below -1 + 7.5 = 6.5 with the centreline 7.5 under it,
// where Z 5 lies 1.5 under the surface, within half the radius (3.75).
const std::string kDeepLine2 =
    kCentreline +
    " The deepest, on line 2, is at Z -1.000 (input Z): it clears the axis with the centreline "
    "below Z -1.000, or with the surface below Z 6.500 and the centreline 7.500 under it.";

// One program of each kind, run through the host and the command line.
struct TKindRow {
  const char* name;
  std::string program;
  const char* status;
  TRunResult result;
  int exitStatus;
  std::string report;  // empty: no report
  std::string lines;   // what the command line lists after the report
};

std::vector<TKindRow> KindRows() {
  return {
      // Feeds at Z 5, 2.5 under the surface and clear of the axis.
      {"clean", "G0 X0 Y0 Z5\nG1 X1 F100\n", "Finished", TRunResult::rrFinished, kExitFinished,
       "", ""},
      {"warnings only", "G0 X0 Y0 Z5\nG1 Z-1 F100\n", "Finished with 1 warning",
       TRunResult::rrFinished, kExitFinished, kWarningsHeading + "\t" + kDeepLine2 + "\n",
       "line 2: " + kCentreline + "\n"},
      // One code twice, with other words: one line, counted.
      {"errors only", "G0 X0 Y0 Z5\nG1 X1 F100\nM66 P0 L3\nM66 P1 L3\n", "Finished with 2 errors",
       TRunResult::rrUnknownCodes, kExitUnknownCodes,
       kErrorsHeading + "\tUnknown M code M66 (2 times)\n",
       "line 3: Unknown M code M66\nline 4: Unknown M code M66\n"},
      // G10 L2 without P sets no system a controller knows.
      {"both", "G0 X0 Y0 Z5\nG1 Z-1 F100\nG10 L2 X1\n", "Finished with 1 error and 1 warning",
       TRunResult::rrUnknownCodes, kExitUnknownCodes,
       kErrorsHeading + "\tUnknown G code G10 L2\n" + kWarningsHeading + "\t" + kDeepLine2 + "\n",
       "line 3: Unknown G code G10 L2\nline 2: " + kCentreline + "\n"},
  };
}

TEST(Severity, EachRunKindThroughTheHost) {
  for (const TKindRow& row : KindRows()) {
    SCOPED_TRACE(row.name);
    test::RunFiles f(row.program);
    EXPECT_EQ(f.Run(), row.result);
    EXPECT_EQ(f.host.statuses.back(), row.status);
    if (row.report.empty()) {
      EXPECT_TRUE(f.host.reports.empty());
      continue;
    }
    ASSERT_EQ(f.host.reports.size(), 1u);
    EXPECT_EQ(f.host.reports[0], row.report);
    EXPECT_EQ(f.host.lineLists[0], row.lines);
    const TSeverity severity = row.result == TRunResult::rrUnknownCodes ? TSeverity::svError
                                                                        : TSeverity::svWarning;
    EXPECT_EQ(f.host.severities, std::vector<TSeverity>{severity});
    // A report of warnings alone never speaks of errors.
    if (severity == TSeverity::svWarning) {
      EXPECT_EQ(f.host.reports[0].find("rror"), std::string::npos);
    }
  }
}

TEST(Severity, EachRunKindOnTheCommandLine) {
  for (const TKindRow& row : KindRows()) {
    SCOPED_TRACE(row.name);
    test::TempDir dir;
    const std::string in = dir.File("p.nc"), out = dir.File("o.nc");
    test::WriteFile(in, row.program);
    const CliRun r = RunTorvel({in, out, "-q", "--wrap", "X"});
    EXPECT_EQ(r.status, row.exitStatus);
    EXPECT_EQ(BeforeFigures(r.err), row.report + row.lines + row.status + "\n");
  }
}

TEST(Severity, FinishedStatusCountsEach) {
  struct Row {
    TProblemCounts counts;
    const char* status;
  };
  const Row rows[] = {
      {{0, 0}, "Finished"},
      {{0, 1}, "Finished with 1 warning"},
      {{0, 2}, "Finished with 2 warnings"},
      {{1, 0}, "Finished with 1 error"},
      {{1, 1}, "Finished with 1 error and 1 warning"},
      {{3, 1501}, "Finished with 3 errors and 1501 warnings"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.status);
    EXPECT_EQ(FinishedStatus(r.counts), r.status);
  }
}

// Problems counted beyond the kept thousand count in the status too.
TEST(Severity, CountsTakeInTheUnlisted) {
  ErrorList e;
  for (int i = 0; i < 1200; ++i) e.AppendNamed(etUnknownMCode, "M100");
  e.Append(etCentrelineReached, 3);
  const TProblemCounts counts = CountProblems(e);
  EXPECT_EQ(counts.errors, 1200u);
  EXPECT_EQ(counts.warnings, 1u);
}

TEST(ReportNames, UnknownCodeNameTakesTheCodeAndG10sL) {
  struct Row {
    const char* words;
    const char* name;
  };
  const Row rows[] = {
      {"G10 L2 P1 X0", "G10 L2"}, {"G10 P1 L20 X0", "G10 L20"}, {"G10 P1", "G10"},
      {"G10.1 L2 P1", "G10.1"},   {"G33 K1 L2", "G33"},         {"M66 P0 L3", "M66"},
      {"M100", "M100"},           {"", ""},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.words);
    EXPECT_EQ(UnknownCodeName(r.words), r.name);
  }
}

// One line per distinct code, in the order each was first met, with its
// count.
TEST(ReportNames, EachUnknownCodeOnALineOfItsOwn) {
  std::string program = "G0 X0 Y0 Z5\n";
  for (int i = 1; i <= 8; ++i) program += "G10 L2 X" + std::to_string(i) + "\n";  // lines 2-9
  program +=
      "M66 P0 L3\n"         // 10
      "G10 L1 P1 Z0\n"      // 11
      "M66 P1 L3\n"         // 12
      "G33 K1\n"            // 13
      "M66 P2 L3\n"         // 14
      "G10 L1 P2 Z0\n"      // 15
      "G18 G81 X1 Z-3 R2\n";  // 16: no cycle drills outside the XY plane
  const TConversion c = ConvertText(program, test::ExampleSettings());
  EXPECT_EQ(BuildErrorReport(c.errors, c.state),
            kErrorsHeading +
                "\tUnknown G code G10 L2 (8 times)\n"
                "\tUnknown M code M66 (3 times)\n"
                "\tUnknown G code G10 L1 (2 times)\n"
                "\tUnknown G code G33\n"
                "\tUnknown G code G81 outside the XY plane\n");
  EXPECT_EQ(BuildErrorLineList(c.errors, c.state, 1),
            "line 2: Unknown G code G10 L2\n... and 7 more\n"
            "line 10: Unknown M code M66\n... and 2 more\n"
            "line 11: Unknown G code G10 L1\n... and 1 more\n"
            "line 13: Unknown G code G33\n"
            "line 16: Unknown G code G81 outside the XY plane\n");
  // The codes stand in the output as they always did.
  EXPECT_NE(c.body.find("(G10 L2 X1)\r\n"), std::string::npos);
  EXPECT_NE(c.body.find("(M66 P0 L3)\r\n"), std::string::npos);
}

// Past the thousand entries a kind keeps, each code is still counted under
// its own name; past a thousand names, the rest are counted unnamed.
TEST(ReportNames, CountedBeyondWhatIsKept) {
  ErrorList e;
  e.SetLine(1);
  for (int i = 0; i < 1000; ++i) e.AppendNamed(etUnknownMCode, "M100");
  for (int i = 0; i < 5; ++i) e.AppendNamed(etUnknownMCode, "M200");
  EXPECT_EQ(BuildErrorReport(e), kErrorsHeading +
                                     "\tUnknown M code M100 (1000 times)\n"
                                     "\tUnknown M code M200 (5 times)\n");
  const ConversionState s;
  EXPECT_EQ(BuildErrorLineList(e, s, 1),
            "line 1: Unknown M code M100\n... and 999 more\n... 5 more: Unknown M code M200\n");
  // Taken over whole, names and counts alike.
  ErrorList copy;
  copy.AppendAll(e);
  EXPECT_EQ(BuildErrorReport(copy), BuildErrorReport(e));

  ErrorList many;
  for (int code = 1000; code <= 2001; ++code)
    many.AppendNamed(etUnknownMCode, "M" + std::to_string(code));
  const std::string report = BuildErrorReport(many);
  EXPECT_NE(report.find("\tUnknown M code M1999\n\tUnknown M code (2 times)\n"),
            std::string::npos);
  EXPECT_EQ(report.find("M2000"), std::string::npos);
}

// A centreline Z 2 in the input, 30 below the output's: the clearing Z is
// given in the input's Z, where the settings are typed.
TEST(ReportWording, CentrelineClearingZ) {
  RunSettings moved = test::ExampleSettings();
  moved.axisZ = "2";
  moved.surfaceZ = "9.5";
  moved.outputAxisZ = "-30";
  RunSettings mirrored = test::ExampleSettings();
  mirrored.axisZ = "10";
  struct Row {
    const char* name;
    RunSettings settings;
    std::string program;
    std::string report;
  };
  const Row rows[] = {
      // Deepest at input Z 2 on line 3, the highest feed at 7; the surface
      // 9.5 moved down with the centreline stays 2.5 above Z 7.
      {"centreline moved in the output", moved, "G0 X0 Y0 Z7\nG1 Z2.5 F100\nG1 Z2\n",
       kWarningsHeading + "\t" + kCentreline +
           " The deepest, on line 3, is at Z 2.000 (input Z): it clears the axis with the "
           "centreline below Z 2.000, or with the surface below Z 9.500 and the centreline "
           "7.500 under it.\n"},
      // -0.01 inch is -0.254 mm; the surface 7.5 - 0.254 = 7.246 lies 2.166
      // above the highest feed, 0.2 inch (5.08 mm).
      {"inches", test::ExampleSettings(), "G20\nG0 X0 Y0 Z0.2\nG1 Z-0.01 F10\n",
       kWarningsHeading + "\t" + kCentreline +
           " The deepest, on line 3, is at Z -0.254 (input Z): it clears the axis with the "
           "centreline below Z -0.254, or with the surface below Z 7.246 and the centreline "
           "7.500 under it.\n"},
      // The surface 2.5 below the centreline: every feed is past it, and a
      // surface moved with it would lie below them all; the surface Z 7.5
      // is 2.5 above the highest feed, Z 5, more than half the radius (1.25).
      {"surface below the axis", mirrored, "G0 X0 Y0 Z5\nG1 Z4 F100\n",
       kWarningsHeading + "\t" + kCentreline +
           " The deepest, on line 2, is at Z 4.000 (input Z): it clears the axis with the "
           "centreline below Z 4.000.\n\t" +
           kFarAbove + "\n"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    const TConversion c = ConvertText(r.program, r.settings);
    EXPECT_EQ(BuildErrorReport(c.errors, c.state), r.report);
  }
}

// Centreline Z 0, surface Z 10: 80 mm of X is 80 / (10 pi / 180) =
// 458.366 degrees, 98.366 past one turn; one turn needs a radius of
// 10 x 458.366 / 360 = 12.732: the surface at 12.732 or the centreline at
// 10 - 12.732 = -2.732. A fix is offered only where no other line of the
// report speaks against it.
TEST(ReportWording, SuggestionsNeverContradictTheOtherLines) {
  RunSettings s = test::ExampleSettings();
  s.surfaceZ = "10";
  const std::string span =
      "\tThe job spans 458.366 degrees, 98.366 more than one turn: the drawing overlaps itself.";
  const std::string deep3 =
      "\t" + kCentreline +
      " The deepest, on line 2, is at Z -3.000 (input Z): it clears the axis with the centreline "
      "below Z -3.000, or with the surface below Z 7.000 and the centreline 10.000 under it. (3 "
      "lines)\n";
  struct Row {
    const char* name;
    std::string program;
    std::string report;
  };
  const Row rows[] = {
      // Feeds at Z 9: 3.732 under the surface at 12.732 (half its radius
      // is 6.366), far above the centreline at -2.732.
      {"both fixes", "G0 X0 Y0 Z9\nG1 X40 F300\nG1 X80\n",
       kWarningsHeading + span +
           " It fits in one turn with the surface at Z 12.732 or the centreline at Z -2.732 "
           "(input Z).\n"},
      // Feeds at Z 4, 6 under the surface (more than 5): a higher surface
      // would be further above them still.
      {"surface far above: the centreline alone", "G0 X0 Y0 Z4\nG1 X40 F300\nG1 X80\n",
       kWarningsHeading + span +
           " It fits in one turn with the centreline at Z -2.732 (input Z).\n\t" + kFarAbove +
           "\n"},
      // Feeds at Z 12, above the surface: raising it to 12.732 mends both.
      {"surface below: both fixes", "G0 X0 Y0 Z12\nG1 X40 F300\nG1 X80\n",
       kWarningsHeading + span +
           " It fits in one turn with the surface at Z 12.732 or the centreline at Z -2.732 "
           "(input Z).\n\t" +
           kBelow + "\n"},
      // A plunge to Z -3 would still pass the centreline at -2.732; the
      // surface at 12.732 lies 3.732 above the highest feed, Z 9.
      {"deeper than the centreline fix", "G0 X0 Y0 Z9\nG1 Z-3 F300\nG1 X40\nG1 X80\n",
       kWarningsHeading + span + " It fits in one turn with the surface at Z 12.732 (input Z).\n" +
           deep3},
      // Neither fix holds; the surface moved down with the centreline to 7
      // lies 3 above the highest feed, Z 4, within half the radius.
      {"no fix", "G0 X0 Y0 Z4\nG1 Z-3 F300\nG1 X40\nG1 X80\n",
       kWarningsHeading + span + "\n" + deep3 + "\t" + kFarAbove + "\n"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    const TConversion c = ConvertText(r.program, s);
    const std::string report = BuildErrorReport(c.errors, c.state);
    EXPECT_EQ(report, r.report);
    // Never a higher surface beside "far above".
    EXPECT_FALSE(report.find(kFarAbove) != std::string::npos &&
                 report.find("with the surface at Z") != std::string::npos);
  }
}

// The advice on an arc whose end misses its circle follows the reading of
// I, J, K in force: relative in force, absolute is suggested, and the other
// way round; an R arc is told of its R.
TEST(ReportWording, OffCircleAdviceFollowsTheReading) {
  const std::string relativeAdvice =
      "Arc end point not on its circle (I, J, K were read relative to the arc start: are they "
      "absolute? Add G90.1).";
  const std::string radiusAdvice =
      "Arc end point not on its circle (its R is less than half the distance from its start to "
      "its end).";
  // From (10, 5) to (0, 15) with I0 J5: about (0, 5) absolute, on the
  // circle of radius 10; about (10, 10) relative, 5 from the start and
  // 11.18 from the end. I-10 J0 from (10, 0) to (0, 10) is the other way
  // round: about (0, 0) relative, about (-10, 0) absolute, 20 and 14.14.
  const char* meantAbsolute = "G0 X10 Y5\nG3 X0 Y15 I0 J5\n";
  const char* meantRelative = "G0 X10 Y0\nG3 X0 Y10 I-10 J0\n";
  RunSettings absolute = test::ExampleSettings();
  RunSettings relative = absolute;
  relative.incrementalArcCentres = true;
  RunSettings detect = absolute;
  detect.detectArcCentres = true;
  struct Row {
    const char* name;
    RunSettings settings;
    std::string program;
    std::string report;
  };
  const Row rows[] = {
      {"absolute in force", absolute, meantRelative, kErrorsHeading + "\t" + kOffCircle + "\n"},
      {"relative chosen", relative, meantAbsolute, kErrorsHeading + "\t" + relativeAdvice + "\n"},
      {"G91.1 in the program", absolute, std::string("G91.1\n") + meantAbsolute,
       kErrorsHeading + "\t" + relativeAdvice + "\n"},
      {"G90.1 in the program", relative, std::string("G90.1\n") + meantRelative,
       kErrorsHeading + "\t" + kOffCircle + "\n"},
      {"each reading its own line", absolute,
       std::string(meantRelative) + "G91.1\n" + meantAbsolute,
       kErrorsHeading + "\t" + kOffCircle + "\n\t" + relativeAdvice + "\n"},
      // R2 from (0, 0) to (10, 0): half the way is 5.
      {"an R too short", absolute, "G0 X0 Y0\nG2 X10 Y0 R2\n",
       kErrorsHeading + "\t" + radiusAdvice + "\n"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    const TConversion c = ConvertText(r.program, r.settings);
    EXPECT_EQ(BuildErrorReport(c.errors, c.state), r.report);
  }

  // Detection reads the first arc as relative; the second, about (0, 7) or
  // (10, 12), fits neither reading and is reported under the reading the
  // run chose, which the report names after it.
  test::RunFiles f(std::string(meantRelative) + "G0 X10 Y5\nG3 X0 Y15 I0 J7\n", detect);
  EXPECT_EQ(f.Run(), TRunResult::rrUnknownCodes);
  ASSERT_EQ(f.host.reports.size(), 1u);
  EXPECT_EQ(f.host.reports[0], kErrorsHeading + "\t" + relativeAdvice +
                                   "\nArc centres read as relative to the arc start (detected).\n");
  EXPECT_EQ(f.host.lineLists[0], "line 4: " + relativeAdvice + "\n");
}

}  // namespace
}  // namespace torvel
