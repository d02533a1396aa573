// Warnings of the part: a job longer than one turn, a feed at or past the
// centreline, a surface below or far above every feed move. Each is
// reported with its input line and never changes the output.
#include <gtest/gtest.h>

#include "cli_support.h"
#include "test_support.h"

namespace torvel {
namespace {

using test::BeforeFigures;
using test::CliRun;
using test::EntriesAt;
using test::kCentreline;
using test::kErrorsHeading;
using test::kExampleCentreline;
using test::kFarAbove;
using test::kWarningsHeading;
using test::RunTorvel;
using test::TAt;
using test::TEntryKind;

RunSettings Settings(const char* axisZ, const char* surfaceZ, const char* outputAxisZ) {
  RunSettings s = test::ExampleSettings();
  s.axisZ = axisZ;
  s.surfaceZ = surfaceZ;
  s.outputAxisZ = outputAxisZ;
  return s;
}

const std::string kBelow = "The nominal surface is below every feed move: nothing would be cut.";

// 80 mm of flat X on a surface 10 above the axis (input axis Z 5, surface
// Z 15): 80 / (10 pi / 180) = 1440 / pi = 458.366 degrees, 98.366 past one
// turn. One turn of 80 mm needs a radius of 80 / 2 pi = 12.732 (10 x
// 458.366 / 360): the surface at 5 + 12.732 = 17.732, or the centreline at
// 15 - 12.732 = 2.268, both in the input's Z whatever the output's
// centreline. X40 on line 2 turns 229.183 degrees, X80 on line 3 passes 360.
const char kLongJob[] = "G0 X0 Y0 Z14\nG1 X40 F300\nG1 X80\nG1 X10\n";
RunSettings LongJobSettings() { return Settings("5", "15", "-20"); }
const std::string kLongJobText =
    "The job spans 458.366 degrees, 98.366 more than one turn: the drawing overlaps itself. It "
    "fits in one turn with the surface at Z 17.732 or the centreline at Z 2.268 (input Z).";

TEST(Warnings, EachOnTheLineItComesFrom) {
  struct Row {
    const char* name;
    RunSettings settings;
    std::string program;
    std::vector<TAt> expected;
  };
  // Surface 7.5 above the axis: half the radius is 3.75.
  const RunSettings flat = test::ExampleSettings();
  const RunSettings oneMm = test::OneMmPerDegree();  // 1 mm a degree, surface Z 57.296
  const Row rows[] = {
      {"within one turn", LongJobSettings(), "G0 X0 Y0 Z14\nG1 X40 F300\n", {}},
      {"past one turn: once, on the move that passes", LongJobSettings(), kLongJob,
       {{etOverOneTurn, 3}}},
      {"a full turn exactly", oneMm, "G0 X0 Y0 Z57\nG1 X360 F300\n", {}},
      // One circumference of 7.5 mm to 4 places, 47.1239: 360.00008
      // degrees, 0.00001 mm of overlap. 47.14 is 360.1231 degrees, 0.016
      // mm past one turn.
      {"a circumference rounded up", flat, "G0 X0 Y0 Z5\nG1 X47.1239 F300\n", {}},
      {"a hundredth past one turn", flat, "G0 X0 Y0 Z5\nG1 X47.14 F300\n",
       {{etOverOneTurn, 2}}},
      // The drawing is what the feed moves cut: a rapid to a parking place
      // past the turn overlaps nothing (the run's figures count it).
      {"a rapid past one turn", oneMm, "G0 X-10 Y0 Z57\nG1 X300 F300\nG0 X355\n", {}},
      // The feed from the rapid's end counts from its start: -10 to 355.
      {"a feed from a rapid's end", oneMm, "G0 X-10 Y0 Z57\nG1 X300 F300\nG1 X355\n",
       {{etOverOneTurn, 3}}},

      {"feeds clear of the centreline", flat, "G0 X0 Y0 Z5\nG1 Z0.5 F100\nG1 X5\n", {}},
      // Line 3 starts and ends on it; the rapid away is not judged.
      {"feeds on the centreline", flat, "G0 X0 Y0 Z5\nG1 Z0 F100\nG1 X5\nG0 Z5\n",
       {{etCentrelineReached, 2}, {etCentrelineReached, 3}}},
      // The rapid down is not judged; the feed away from there starts below.
      {"a feed from below the centreline", flat, "G0 X0 Y0 Z-1\nG1 Z5 F100\n",
       {{etCentrelineReached, 2}}},
      {"rapids alone below the centreline", flat,
       "G0 X0 Y0 Z5\nG0 Z-2\nG0 Z5\nG1 X5 Z4 F100\n", {}},
      {"no Z given", flat, "G1 X5 Y5 F100\n", {}},
      {"a feed to a Z in machine coordinates", flat, "G0 X0 Y0 Z5\nG53 G1 Z-1 F100\n", {}},
      // Input Z 2 is the centreline: output Z -30 with the output's
      // centreline at -30; Z 2.5 is 0.5 above it.
      {"the centreline moved in the output", Settings("2", "9.5", "-30"),
       "G0 X0 Y0 Z7\nG1 Z2.5 F100\nG1 Z2\n", {{etCentrelineReached, 3}}},
      // A quarter circle in two segments, both on line 3: one line to look at.
      {"an arc's segments", oneMm, "G0 X0 Y10 Z57\nG1 Z0 F100\nG2 X10 Y0 I0 J0\nG0 Z57\n",
       {{etCentrelineReached, 2}, {etCentrelineReached, 3}}},
      // The feed from R 2 down to Z -1; its start is the highest feed point.
      {"a drilling cycle's feed", flat, "G0 X0 Y0 Z5\nG81 X1 Y1 Z-1 R2 F100\n",
       {{etCentrelineReached, 2}, {etSurfaceFarAboveFeeds, 2}}},
      // 0.1 inch is 2.54 mm: no feed reaches the axis, and the highest, at
      // 5.08 mm, is 2.42 below the surface.
      {"inches compare in mm", flat, "G20\nG0 X0 Y0 Z0.2\nG1 Z0.1 F10\n", {}},
      {"inches past the centreline", flat, "G20\nG0 X0 Y0 Z0.2\nG1 Z-0.01 F10\n",
       {{etCentrelineReached, 3}}},

      {"every feed above the surface", flat, "G0 X0 Y0 Z20\nG1 Z10 F100\nG1 X5\nG1 Z9\n",
       {{etSurfaceBelowFeeds, 4}}},
      {"a feed down to the surface", flat, "G0 X0 Y0 Z20\nG1 Z10 F100\nG1 Z7.5\n", {}},
      {"a rapid below the surface cuts nothing", flat,
       "G0 X0 Y0 Z20\nG0 Z1\nG0 Z20\nG1 X5 Z10 F100\n", {{etSurfaceBelowFeeds, 4}}},
      {"no feed moves", flat, "G0 X0 Y0 Z20\nG0 X5 Z-3\n", {}},

      // The highest feed point, 3.5 on line 3, is 4 below the surface.
      {"every feed far below the surface", flat,
       "G0 X0 Y0 Z5\nG0 Z3\nG1 Z3.5 F100\nG1 X5 Z2\n", {{etSurfaceFarAboveFeeds, 3}}},
      {"within half the radius", flat, "G0 X0 Y0 Z3.8\nG1 X5 Z2 F100\n", {}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    const TConversion c = ConvertText(r.program, r.settings);
    EXPECT_EQ(EntriesAt(c.errors, TEntryKind::ekWarning), r.expected);
    EXPECT_TRUE(test::Entries(c.errors).empty());  // the code itself is fine
    EXPECT_FALSE(c.state.unknownCodesFound);
  }
}

TEST(Warnings, TheSpanPastOneTurnWithItsFix) {
  const TConversion c = ConvertText(kLongJob, LongJobSettings());
  // Both fixes keep the feeds at input Z 14 clear: 3.732 below the surface
  // at 17.732 (half its radius is 6.366), 11.732 above the centreline at
  // 2.268.
  EXPECT_EQ(BuildErrorReport(c.errors, c.state), kWarningsHeading + "\t" + kLongJobText + "\n");
  EXPECT_EQ(BuildErrorLineList(c.errors, c.state, 20), "line 3: " + kLongJobText + "\n");
  // Without the state no figures are known.
  EXPECT_EQ(BuildErrorReport(c.errors),
            kWarningsHeading +
                "\tThe job spans more than one turn: the drawing overlaps itself.\n");
}

TEST(Warnings, ReportHeadings) {
  struct Row {
    const char* name;
    std::string program;
    std::string report;
  };
  // The deepest feed at Z -1 on line 2 (from Z 5): the centreline below
  // -1, or the surface below 6.5 with the centreline 7.5 under it, where
  // Z 5 is 1.5 below the surface, within half the radius.
  const std::string deepLine2 =
      kCentreline +
      " The deepest, on line 2, is at Z -1.000 (input Z): it clears the axis with the "
      "centreline below Z -1.000, or with the surface below Z 6.500 and the centreline 7.500 "
      "under it.";
  const Row rows[] = {
      {"one kind", "G0 X0 Y0 Z5\nG1 Z-1 F100\nG1 X5\nG1 X8\n",
       kWarningsHeading + "\t" + deepLine2 + " (3 lines)\n"},
      // The feed from Z 1 to Z 0: the surface 7.5 moved down with the
      // centreline below 0 would stay 6.5 above Z 1, far above still, as
      // the next line says: only the centreline is offered.
      {"two kinds", "G0 X0 Y0 Z1\nG1 Z0 F100\n",
       kWarningsHeading + "\t" + kCentreline +
           " The deepest, on line 2, is at Z 0.000 (input Z): it clears the axis with the "
           "centreline below Z 0.000.\n\t" +
           kFarAbove + "\n"},
      // Errors first, as the run reads them; the warnings after them.
      {"with an error", "G0 X0 Y0 Z5\nG1 Z-1 F100\nM100\n",
       kErrorsHeading + "\tUnknown M code M100\n" + kWarningsHeading + "\t" + deepLine2 + "\n"},
      {"with an error only", "G0 X0 Y0 Z5\nM100\n", kErrorsHeading + "\tUnknown M code M100\n"},
      {"the surface below", "G0 X0 Y0 Z20\nG1 Z10 F100\n",
       kWarningsHeading + "\t" + kBelow + "\n"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    const TConversion c = ConvertText(r.program, test::ExampleSettings());
    EXPECT_EQ(BuildErrorReport(c.errors, c.state), r.report);
  }
}

// The same program with settings that give a warning and settings that do
// not: the same body, byte for byte. Only Y (the output's X) and Z move,
// so the surface and the centreline change no value written.
TEST(Warnings, OutputUnchanged) {
  const std::string program = "G0 X0 Y0 Z5\nG1 Z1 F100\nG1 Y20\nG0 Z5\nM30\n";
  const std::string body =
      "G0 X0.0000 Z5.0000 A0.0000\r\n"
      "G1 F100 Z1.0000\r\n"
      "G1 X20.0000\r\n"
      "G0 Z5.0000\r\n"
      "M30\r\n";
  struct Row {
    const char* name;
    RunSettings settings;
    std::vector<TAt> warnings;
  };
  // With the input's and the output's centreline moved together, input Z
  // is written as it stands.
  const Row rows[] = {
      {"no warning", Settings("0", "7.5", "0"), {}},
      {"past the centreline", Settings("2", "7.5", "2"),
       {{etCentrelineReached, 2}, {etCentrelineReached, 3}}},
      {"surface below", Settings("0", "0.5", "0"), {{etSurfaceBelowFeeds, 2}}},
      {"surface far above", Settings("0", "20", "0"), {{etSurfaceFarAboveFeeds, 2}}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    const TConversion c = ConvertText(program, r.settings);
    EXPECT_EQ(c.body, body);
    EXPECT_EQ(EntriesAt(c.errors, TEntryKind::ekWarning), r.warnings);
  }
  // The span past one turn, with its body worked out: A 40 / (10 pi / 180)
  // = 229.1831, 80 mm 458.3662, 10 mm 57.2958; Z 14 - 5 - 20.
  const TConversion c = ConvertText(kLongJob, LongJobSettings());
  EXPECT_EQ(c.body,
            "G0 X0.0000 Z-11.0000 A0.0000\r\n"
            "G1 F300 A229.1831\r\n"
            "G1 A458.3662\r\n"
            "G1 A57.2958\r\n");
}

// A run with warnings alone finishes as any other, shows the report after
// the status and keeps its exit status.
TEST(Warnings, RunWithWarningsAloneFinishes) {
  test::RunFiles f(test::kExampleProgram);
  EXPECT_EQ(f.Run(), TRunResult::rrFinished);
  EXPECT_EQ(f.host.statuses.back(), "Finished with 2 warnings");
  ASSERT_EQ(f.host.reports.size(), 1u);
  EXPECT_EQ(f.host.severities, std::vector<TSeverity>{TSeverity::svWarning});
  // Lines 4 and 5 of the worked example feed at Z -1.
  EXPECT_EQ(f.host.reports[0], kWarningsHeading + "\t" + kExampleCentreline + " (2 lines)\n");
  EXPECT_EQ(f.host.lineLists[0], "line 4: " + kCentreline + "\nline 5: " + kCentreline + "\n");
  EXPECT_EQ(f.Output(), test::ExampleOutput());

  // The command line: report, lines and status on standard error, exit 0.
  const std::string cliOutput = f.dir.File("cli.nc");
  const CliRun r = RunTorvel({f.settings.inputFile, cliOutput, "-q", "--wrap", "X"});
  EXPECT_EQ(r.status, kExitFinished);
  EXPECT_EQ(BeforeFigures(r.err), kWarningsHeading + "\t" + kExampleCentreline +
                                     " (2 lines)\nline 4: " + kCentreline + "\nline 5: " +
                                     kCentreline + "\nFinished with 2 warnings\n");
  EXPECT_EQ(test::ReadFile(cliOutput), test::ExampleOutput());
}

// Each feed move at the centreline is one entry: the command line lists
// 20 and counts the rest, after the errors. The plunge on line 2 and 25
// feed moves on lines 3 to 27, all at Z 0: 26 entries; an unknown M code on
// line 28 keeps its exit status. The surface at Z 2 moved down with the
// centreline below 0 lies below the plunge's start at Z 5: not far above.
TEST(Warnings, CommandLineListsTwentyAKindAfterTheErrors) {
  std::string program = "G0 X0 Y0 Z5\nG1 Z0 F100\n";
  for (int i = 1; i <= 25; ++i) program += "G1 X" + std::to_string(i) + "\n";
  program += "M100\n";
  test::TempDir dir;
  const std::string in = dir.File("p.nc"), outFile = dir.File("o.nc");
  test::WriteFile(in, program);
  const CliRun r = RunTorvel({in, outFile, "-q", "--surface-z", "2"});
  EXPECT_EQ(r.status, kExitUnknownCodes);
  std::string lines;
  for (int line = 2; line <= 21; ++line)
    lines += "line " + std::to_string(line) + ": " + kCentreline + "\n";
  EXPECT_EQ(BeforeFigures(r.err),
            kErrorsHeading + "\tUnknown M code M100\n" + kWarningsHeading + "\t" + kCentreline +
                " The deepest, on line 2, is at Z 0.000 (input Z): it clears the axis with the "
                "centreline below Z 0.000, or with the surface below Z 2.000 and the centreline "
                "2.000 under it. (26 lines)\nline 28: Unknown M code M100\n" +
                lines + "... and 6 more\nFinished with 1 error and 26 warnings\n");
  // No word of the warnings in the output: it ends with the last move and
  // the M code's comment.
  const std::string written = test::ReadFile(outFile),
                    end = "G1 X24.0000\r\nG1 X25.0000\r\n(M100)\r\n";
  EXPECT_EQ(written.substr(written.size() - end.size()), end);
}

// A problem on every line keeps the lines of the first thousand and counts
// the rest: memory does not grow with the program.
TEST(Warnings, RepeatedProblemsAreCountedBeyondTheFirstThousand) {
  std::string program = "G0 X0 Y0 Z5\nG1 Z-1 F100\n";  // line 2 on the centreline
  for (int i = 0; i < 1500; ++i) program += (i % 2 ? "G1 X0\n" : "G1 X1\n");
  for (int i = 0; i < 1200; ++i) program += "M100\n";
  const TConversion c = ConvertText(program, test::ExampleSettings());
  EXPECT_EQ(c.state.centrelineWarnings.Count(), ErrorList::kKeptPerKind);
  EXPECT_EQ(c.state.centrelineWarnings.Unlisted(etCentrelineReached), 501u);  // lines 2 to 1502
  EXPECT_EQ(c.errors.Count(), 2 * ErrorList::kKeptPerKind);
  EXPECT_EQ(BuildErrorReport(c.errors, c.state),
            kErrorsHeading + "\tUnknown M code M100 (1200 times)\n" + kWarningsHeading + "\t" +
                kCentreline +
                " The deepest, on line 2, is at Z -1.000 (input Z): it clears the axis with the "
                "centreline below Z -1.000, or with the surface below Z 6.500 and the centreline "
                "7.500 under it. (1501 lines)\n");
  const std::string lines = BuildErrorLineList(c.errors, c.state, 1);
  EXPECT_EQ(lines, "line 1503: Unknown M code M100\n... and 1199 more\nline 2: " + kCentreline +
                       "\n... and 1500 more\n");
}

// Incremental moves from a place no move has given count from nowhere:
// "G91 G1 Z-1" lands 1 mm below wherever the tool was, not at a height
// the warnings, the figures or the preview could judge.
TEST(Warnings, IncrementalMovesFromNowhereAreNotJudged) {
  TMoveLog log;
  const TConversion c =
      ConvertText("G91\nG1 Z-1 F100\nG1 X5\nG90\nG0 X0 Y0 Z5\nG1 Z3\n", test::ExampleSettings(), &log);
  EXPECT_EQ(BuildErrorReport(c.errors, c.state).find("surface"), std::string::npos);
  EXPECT_TRUE(c.errors.Count() == 0) << BuildErrorReport(c.errors, c.state);
  ASSERT_TRUE(c.state.figures.z.min.has_value());
  EXPECT_EQ(*c.state.figures.z.min, 3.0);  // only from the absolute moves
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[0].kind, TMoveKind::mkJump);
  EXPECT_EQ(log[0].radius, 5.0f);
}

}  // namespace
}  // namespace torvel
