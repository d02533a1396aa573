// The lines a second a program needs at its feeds against what a serial
// link carries, the figures of the output's size, and the warning where a
// controller fed over the link would starve.
#include <gtest/gtest.h>

#include <string>

#include "conversion/line_budget.h"
#include "conversion/run.h"
#include "test_support.h"

namespace torvel {
namespace {

// 115,200 baud: 11,520 bytes a second, 1,152 lines of 10 bytes.
constexpr double kGrblLink = 11520.0;

TEST(LineBudget, SixteenMovesInARowAgainstTheLink) {
  struct Row {
    const char* name;
    int fastMoves;  // 10 bytes, 0.0005 s each, from program line 1 on
    std::size_t leadLines, leadBytes;  // output without time before them
    bool judged;
    double needed, carried;  // lines a second
    std::size_t stretches;
  };
  const Row rows[] = {
      // Fifteen moves fill no planner: nothing judged.
      {"fifteen", 15, 0, 0, false, 0, 0, 0},
      // 16 lines in 16 x 0.0005 = 0.008 s: 2000 a second; 11520 / 10 = 1152.
      {"sixteen", 16, 0, 0, true, 2000, 1152, 1},
      // After a first slow move, two lines of 16 bytes without time go with
      // the next move: 18 lines of 192 bytes in 0.008 s, 2250 a second;
      // 11520 x 18 / 192 = 1080.
      {"lead", 16, 2, 32, true, 2250, 1080, 1},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    TLineBudget budget(kGrblLink);
    // Output before any move that takes time costs nothing.
    budget.Note(3, 40, 0.0, 1, false);
    if (r.leadLines) {
      budget.Note(1, 10, 1.0, 1, false);
      budget.Note(r.leadLines, r.leadBytes, 0.0, 1, false);
    }
    for (int i = 0; i < r.fastMoves; ++i) budget.Note(1, 10, 0.0005, 1 + i, false);
    budget.Finish();
    ASSERT_EQ(budget.Needed().has_value(), r.judged);
    if (!r.judged) continue;
    EXPECT_NEAR(*budget.Needed(), r.needed, 1e-6);
    EXPECT_NEAR(*budget.Carried(), r.carried, 1e-6);
    ASSERT_EQ(budget.StretchCount(), r.stretches);
    EXPECT_EQ(budget.Stretches()[0].line, 1u);
  }
}

// A slow move parts two starving stretches: each is reported where it
// starts. Without a link nothing is judged.
TEST(LineBudget, StretchesPartedBySlowMoves) {
  TLineBudget budget(kGrblLink), noLink(0.0);
  for (TLineBudget* b : {&budget, &noLink}) {
    std::size_t line = 1;
    for (int i = 0; i < 16; ++i) b->Note(1, 10, 0.0005, line++, true);  // lines 1 to 16
    b->Note(1, 10, 1.0, line++, false);                                  // line 17: one second
    for (int i = 0; i < 16; ++i) b->Note(1, 10, 0.0005, line++, false);  // lines 18 to 33
    b->Finish();
  }
  ASSERT_EQ(budget.StretchCount(), 2u);
  EXPECT_EQ(budget.Stretches()[0].line, 1u);
  EXPECT_TRUE(budget.Stretches()[0].arcs);
  EXPECT_EQ(budget.Stretches()[1].line, 18u);
  EXPECT_FALSE(budget.Stretches()[1].arcs);
  EXPECT_EQ(noLink.StretchCount(), 0u);
  EXPECT_FALSE(noLink.Needed());
}

// X wrapped at 1 mm a degree, written for grbl (3 decimals, LF): after a
// 1 mm plunge at F6000, twenty moves of 0.05 mm, 0.0005 s each, written
// "G1 A0.050" to "G1 A1.000", 10 bytes: 2000 lines a second, where the
// link carries 1152 of them.
std::string ShortMoves() {
  std::string program = "G21 G90\nG0 X0 Y0 Z0\nG1 Z-1 F6000\n";
  for (int k = 1; k <= 20; ++k) {
    program += "G1 X" + std::to_string(k * 5 / 100) + "." +
               (k * 5 % 100 < 10 ? "0" : "") + std::to_string(k * 5 % 100) + "\n";
  }
  return program + "M30\n";
}

TEST(LineBudget, StarvingMovesAreWarnedOfOnAStreamingMachine) {
  RunSettings s = test::OneMmPerDegree();
  s.machine = "grbl";
  const TConversion out = ConvertText(ShortMoves(), s);
  const std::string report = BuildErrorReport(out.errors, out.state);
  EXPECT_NE(report.find("\tMoves at line 4 need 2000 lines/s; the link carries about 1152: "
                        "lower the feed.\n"),
            std::string::npos)
      << report;
  EXPECT_NE(BuildErrorLineList(out.errors, out.state, 0)
                .find("line 4: Moves here need more lines a second than the serial link "
                      "carries: the controller would wait for them.\n"),
            std::string::npos);
  EXPECT_NE(FiguresText(out.state.figures)
                .find("\nSerial link: the feeds need up to 2000 lines/s; it carries about 1152\n"),
            std::string::npos);
  EXPECT_EQ(FinishedStatus(CountProblems(out.errors)).find("error"), std::string::npos);

  // The generic output streams over no link: no warning, no link figure.
  s.machine = "generic";
  const TConversion generic = ConvertText(ShortMoves(), s);
  EXPECT_EQ(BuildErrorReport(generic.errors, generic.state).find("lines/s"), std::string::npos);
  EXPECT_EQ(FiguresText(generic.state.figures).find("Serial link"), std::string::npos);
}

// Arcs say so, and what helps them: a 1 mm circle at 0.002 mm may turn
// 2 acos(0.998) = 7.2494 degrees a segment: 360 / 7.2494 = 49.66, so 50
// segments of 7.2 degrees, chords of 2 sin(3.6 deg) = 0.125581 mm,
// 0.00125581 s each at F6000: 796.3 lines a second.
TEST(LineBudget, ArcsMayTakeALargerTolerance) {
  RunSettings s = test::OneMmPerDegree();
  s.machine = "grbl";
  s.tolerance = "0.002";
  s.maxSegment = s.maxAngle = "";
  const TConversion out =
      ConvertText("G21 G90 G90.1\nG0 X1 Y0 Z0\nG3 X1 Y0 I0 J0 F6000\nM30\n", s);
  const std::string report = BuildErrorReport(out.errors, out.state);
  const std::string start = "\tArcs at line 3 need ";
  const std::size_t at = report.find(start);
  ASSERT_NE(at, std::string::npos) << report;
  const double needed = std::atof(report.c_str() + at + start.size());
  EXPECT_NEAR(needed, 796.0, 2.0);  // chords rounded to 4 decimals
  const std::size_t end = report.find('\n', at);
  EXPECT_EQ(report.substr(end - 40, 40), ": raise the tolerance or lower the feed.");
}

// Lines are counted over the whole text, however long: five thousand
// more moves, one output line each, are five thousand more lines.
TEST(OutputFigures, LinesOfALongProgram) {
  const std::string start = "G21 G90\nG0 X0 Y0 Z0\nG1 F100\n";
  std::string moves;
  for (int i = 1; i <= 5000; ++i) moves += "G1 Y" + std::to_string(i % 2) + "\n";
  const TConversion shortRun = ConvertText(start + "M30\n", test::ExampleSettings());
  const TConversion longRun = ConvertText(start + moves + "M30\n", test::ExampleSettings());
  EXPECT_EQ(longRun.state.figures.outputLines - shortRun.state.figures.outputLines, 5000u);
}

// The output's size, header included, and its shortest feed move as
// written on the flat sheet: the worked example's sixteen lines, its feed
// moves 6 mm down and 10 mm along X.
TEST(OutputFigures, LinesBytesAndShortestFeedMove) {
  const TConversion out = ConvertText(test::kExampleProgram, test::ExampleSettings());
  EXPECT_EQ(out.state.figures.outputLines, 16u);
  EXPECT_EQ(out.state.figures.outputBytes, test::ExampleOutput().size());
  ASSERT_TRUE(out.state.figures.shortestFeedMove);
  EXPECT_DOUBLE_EQ(*out.state.figures.shortestFeedMove, 6.0);
  // An arc's segments are its chords: a 10 mm half circle at 1 mm is 32
  // chords of 2 x 10 sin(pi / 64) = 0.98135 mm.
  const TConversion arc = ConvertText(
      "G21 G90 G90.1\nG0 X10 Y0 Z0\nG3 X-10 Y0 I0 J0 F100\nM30\n", test::ExampleSettings());
  ASSERT_TRUE(arc.state.figures.shortestFeedMove);
  EXPECT_NEAR(*arc.state.figures.shortestFeedMove, 0.98135, 0.0002);
}

}  // namespace
}  // namespace torvel
