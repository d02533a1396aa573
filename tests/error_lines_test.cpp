// Each recorded problem carries the input line it came from; the report
// lists each kind once with its count, and the line list says where.
#include <gtest/gtest.h>

#include <functional>

#include "test_support.h"

namespace torvel {
namespace {

// EntriesAt: the problems of the code with their lines; the warnings of the
// part, which most of these small programs give, have tests of their own.
using test::EntriesAt;
using test::kOffCircle;
using test::TAt;

const std::string kErrors = "Errors (part of the program was not converted):\n";

TEST(ErrorLines, AppendTakesTheCurrentLine) {
  ErrorList e;
  e.Append(etUnknownMCode);  // before any line
  e.SetLine(7);
  e.Append(etUnknownGCode);
  e.Append(etZeroArc, 0);
  e.Append(etG18Plane);
  EXPECT_EQ(EntriesAt(e),
            (std::vector<TAt>{
                {etUnknownMCode, 0}, {etUnknownGCode, 7}, {etZeroArc, 0}, {etG18Plane, 7}}));
  e.Clear();
  EXPECT_EQ(e.CurrentLine(), 0u);
  e.Append(etZeroArc);
  EXPECT_EQ(e.LineAt(0), 0u);
}

TEST(ErrorLines, EachKindCarriesItsInputLine) {
  struct Row {
    const char* name;
    std::string program;
    std::function<void(RunSettings&)> change;
    std::vector<TAt> expected;
  };
  const auto none = [](RunSettings&) {};
  const auto inverseTime = [](RunSettings& s) { s.inverseTimeFeed = true; };
  const auto relative = [](RunSettings& s) { s.incrementalArcCentres = true; };
  const auto detect = [](RunSettings& s) { s.detectArcCentres = true; };
  const std::string big = "1" + std::string(308, '0');
  const Row rows[] = {
      {"empty lines count", "G0 X0 Y0 Z5\n\nM100\n", none, {{etUnknownMCode, 3}}},
      {"CR LF line ends", "G0 X0 Y0 Z5\r\nG21\r\nM100\r\n", none, {{etUnknownMCode, 3}}},
      {"unknown G code", "G0 X0 Y0 Z5\nG10 L1 P1 X0\n", none, {{etUnknownGCode, 2}}},
      {"o-word line", "G0 X0 Y0 Z5\no100 sub\n", none, {{etFlattenFirst, 2}}},
      {"XZ plane: nothing to report", "G21\nG18\nG17\n", none, {}},
      {"stray axis words", "G0 X0 Y0 Z5\nG1 X5 I3 F100\n", none, {{etStrayAxisWords, 2}}},
      {"A word in the input", "G0 X0 Y0 Z5\nG1 X1 A5 F100\n", none, {{etAAxisInput, 2}}},
      {"G53 along X", "G0 X0 Y0 Z5\nG53 G0 X1\n", none, {{etMachineXY, 2}}},
      {"value out of range", "G20\nG1 Y" + big + "\n", none, {{etValueOutOfRange, 2}}},
      {"cycle left out: Z above R", "G0 X0 Y0 Z5\nG81 X1 Y1 Z3 R2 F100\n", none,
       {{etCycleLeftOut, 2}}},
      {"input in G93", "G0 X0 Y0 Z5\nG93\n", inverseTime, {{etInputInverseTime, 2}}},
      // The feed down into the hole is one of the cycle's inserted moves.
      {"zero feed inside a cycle's moves", "G0 X0 Y0 Z5\nG1 F0\nG81 X1 Y1 Z-1 R2\n",
       inverseTime, {{etZeroFeedInverseTime, 3}}},
      {"off-circle arc", "G0 X10 Y0 Z0\nG3 X0 Y10 I-10 J0\n", none, {{etArcGeometry, 2}}},
      // The arc inserts its segment lines; the next program line is still 3.
      {"line after an off-circle arc", "G0 X10 Y0 Z0\nG3 X0 Y10 I-10 J0\nM100\n", none,
       {{etArcGeometry, 2}, {etUnknownMCode, 3}}},
      {"line after an arc's segments", "G0 X10 Y0 Z0\nG3 X0 Y10 I-10 J0\nM100\nG10 L2\n",
       relative, {{etUnknownMCode, 3}, {etUnknownGCode, 4}}},
      {"arc from a start not given", "G21\nG2 X10 Y0 I5 J0\n", none, {{etStartNotGiven, 2}}},
      // The mix is found once the whole program is read: no line.
      {"arc centres mixed", "G0 X10 Y0\nG3 X0 Y0 I5 J0\nG0 X3 Y4\nG3 X-3 Y4 I-3 J-4\n", detect,
       {{etArcGeometry, 4}, {etArcCentresMixed, 0}}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    RunSettings s = test::ExampleSettings();
    r.change(s);
    EXPECT_EQ(EntriesAt(ConvertText(r.program, s).errors), r.expected);
  }
}

TEST(ErrorReport, GroupsEachKindWithItsCount) {
  struct Row {
    const char* name;
    std::vector<TErrorType> entries;
    std::string report;
  };
  const std::vector<TErrorType> manyArcs(278, etArcGeometry);
  std::vector<TErrorType> mixed = {etUnknownMCode};
  mixed.insert(mixed.end(), manyArcs.begin(), manyArcs.end());
  mixed.insert(mixed.end(), {etUnknownGCode, etUnknownMCode, etZeroArc, etZeroArc, etUnknownGCode,
                             etUnknownMCode});
  const Row rows[] = {
      {"one kind many times", manyArcs, kErrors + "\t" + kOffCircle + " (278 arcs)\n"},
      {"kinds in the order of their first entry", mixed,
       kErrors +
           "\tUnknown M code (3 times)\n"
           "\t" + kOffCircle + " (278 arcs)\n"
           "\tUnknown G code (2 times)\n"
           "\tZero size arc met. (2 arcs)\n"},
      {"once each", {etG18Plane, etUnknownMCode},
       kErrors +
           "\tG18: XZ Plane definition found.\n"
           "\tUnknown M code\n"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    ErrorList e;
    for (TErrorType t : r.entries) e.Append(t);
    EXPECT_EQ(BuildErrorReport(e), r.report);
  }
}

TEST(ErrorReport, ArcCentreCountsStayInTheGroupedReport) {
  ErrorList e;
  e.Append(etArcGeometry);
  e.Append(etArcGeometry);
  e.Append(etArcCentresMixed, 0);
  ConversionState s;
  s.arcsFitAbsoluteOnly = 1;
  s.arcsFitRelativeOnly = 4;
  EXPECT_EQ(BuildErrorReport(e, s),
            kErrors + "\t" + kOffCircle +
                " (2 arcs)\n"
                "\tArc centres fit neither reading throughout: 1 arc fits absolute I, J, K only "
                "and 4 relative only; read as absolute.\n");
}

TEST(ErrorLineList, CapsEachKindAndSaysHowManyMore) {
  ErrorList e;
  e.SetLine(5);
  e.Append(etUnknownMCode);
  for (std::size_t line = 10; line < 35; ++line) {  // 25 arcs
    e.SetLine(line);
    e.Append(etArcGeometry);
  }
  e.SetLine(40);
  e.Append(etUnknownMCode);
  e.Append(etArcCentresMixed, 0);
  ConversionState s;
  s.arcsFitAbsoluteOnly = 2;
  s.arcsFitRelativeOnly = 3;
  const std::string mixedText =
      "Arc centres fit neither reading throughout: 2 arcs fit absolute I, J, K only and 3 "
      "relative only; read as absolute.\n";
  std::string arcs20, arcsAll;
  for (int line = 10; line < 35; ++line) {
    const std::string one = "line " + std::to_string(line) + ": " + kOffCircle + "\n";
    if (line < 30) arcs20 += one;
    arcsAll += one;
  }
  const std::string mLines = "line 5: Unknown M code\nline 40: Unknown M code\n";
  struct Row {
    const char* name;
    std::size_t perKind;
    std::string list;
  };
  const Row rows[] = {
      {"20 a kind", 20, mLines + arcs20 + "... and 5 more\n" + mixedText},
      {"every one", 0, mLines + arcsAll + mixedText},
      {"one a kind", 1,
       "line 5: Unknown M code\n... and 1 more\nline 10: " + kOffCircle +
           "\n... and 24 more\n" + mixedText},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    EXPECT_EQ(BuildErrorLineList(e, s, r.perKind), r.list);
  }
}

// An unknown M code on line 2, 30 off-circle arcs on lines 3, 5, ... 61
// (each back to its start on the next line), an unknown G code on line 63
// and another unknown M code on line 64: each code is named on a line of
// its own. At Z 5, inside the surface and clear of the centreline, the
// report holds the code's problems alone.
TEST(WrapRun, ReportGroupsKindsAndListsLines) {
  std::string program = "G0 X10 Y0 Z5\nM100\n";
  for (int i = 0; i < 30; ++i) program += "G3 X0 Y10 I-10 J0\nG0 X10 Y0 Z5\n";
  program += "G10 L1 P1\nM101\n";
  test::RunFiles f(program);
  EXPECT_EQ(f.Run(), TRunResult::rrUnknownCodes);
  ASSERT_EQ(f.host.reports.size(), 1u);
  EXPECT_EQ(f.host.reports[0], kErrors +
                                   "\tUnknown M code M100\n"
                                   "\t" + kOffCircle + " (30 arcs)\n"
                                   "\tUnknown G code G10 L1\n"
                                   "\tUnknown M code M101\n");
  std::string arcs;
  for (int line = 3; line <= 41; line += 2) arcs += "line " + std::to_string(line) + ": " + kOffCircle + "\n";
  EXPECT_EQ(f.host.lineLists[0], "line 2: Unknown M code M100\n" + arcs +
                                     "... and 10 more\nline 63: Unknown G code G10 L1\n"
                                     "line 64: Unknown M code M101\n");
  EXPECT_EQ(f.host.statuses.back(), "Finished with 33 errors");
}

}  // namespace
}  // namespace torvel
