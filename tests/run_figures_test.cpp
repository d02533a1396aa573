#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "conversion/header.h"
#include "conversion/run.h"
#include "test_support.h"

namespace torvel {
namespace {

using Opt = std::optional<double>;

void ExpectFigure(const char* name, Opt actual, Opt expected) {
  SCOPED_TRACE(name);
  ASSERT_EQ(actual.has_value(), expected.has_value());
  if (expected) {
    EXPECT_NEAR(*actual, *expected, 1e-9);
  }
}

RunSettings YOntoC() {
  RunSettings s = test::OneMmPerDegree();
  s.wrappedAxisIndex = 1;
  s.rotaryAxisIndex = 2;
  return s;
}

// X wrapped at 1 mm a degree, so rotation reads as the flat X and the
// output's X as the flat Y; the surface is 180 / pi above the axis, so its
// circumference is 360 mm.
TEST(RunFigures, FromTheStoredMoves) {
  const double r = 57.29577951308232;
  struct Row {
    const char* name;
    RunSettings settings;
    const char* program;
    Opt rotationMin, rotationMax, rotationSpan, xMin, xMax, zMin, zMax, smallestRadius;
    double runningTime;
  };
  const Opt none;
  const Row rows[] = {
      {"no program", test::OneMmPerDegree(), "", none, none, none, none, none, none, none, none,
       0.0},
      {"no moves", test::OneMmPerDegree(), "G21 G90\nM30\n", none, none, none, none, none, none,
       none, none, 0.0},
      // The first move is not timed; 5 mm of Z at F600 is 0.5 s, then X and
      // Y move 359.6 and 115 mm together, more than the 359.6 degrees.
      {"moves", test::OneMmPerDegree(), "G0 X-12.5 Y5 Z60\nG1 Z55 F600\nG1 X347.1 Y120\n", -12.5,
       347.1, 359.6, 5.0, 120.0, 55.0, 60.0, 55.0, 0.5 + std::hypot(359.6, 115.0) * 60.0 / 600.0},
      // Input Z 60 and 50 are 40 and 30 over a centreline at -20: radii 60, 50.
      {"output centreline lower", test::OneMmPerDegree("-20"), "G0 X0 Y0 Z60\nG1 Z50 F600\n", 0.0,
       0.0, 0.0, 0.0, 0.0, 30.0, 40.0, 50.0, 1.0},
      {"inches", test::OneMmPerDegree(), "G20\nG0 X1 Y2 Z3\n", 25.4, 25.4, 0.0, 50.8, 50.8, 76.2,
       76.2, 76.2, 0.0},
      // Y wrapped turns the other way round; the flat X is the output's X.
      {"Y onto C", YOntoC(), "G0 X3 Y10 Z57.3\n", -10.0, -10.0, 0.0, 3.0, 3.0, 57.3, 57.3, 57.3,
       0.0},
      // Z in machine coordinates leaves the program's Z unknown: 30 alone
      // counts. The last rapid turns 10 degrees at 2300 mm/min.
      {"machine Z", test::OneMmPerDegree(), "G0 X10 Y5 Z30\nG53 G0 Z50\nG0 X20\n", 10.0, 20.0,
       10.0, 5.0, 5.0, 30.0, 30.0, 30.0, 10.0 * 60.0 / 2300.0},
      // A home move leaves X (the flat Y) and A unknown: Z and A count again
      // once given, the output's X not. Unknown axes add no time.
      {"home", test::OneMmPerDegree(), "G0 X10 Y5 Z30\nG28\nG0 Z20\nG0 X-4\n", -4.0, 10.0, 14.0,
       5.0, 5.0, 20.0, 30.0, 20.0, 0.0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const TRunFigures f = ConvertText(row.program, row.settings).state.figures;
    ExpectFigure("rotation min", f.rotation.min, row.rotationMin);
    ExpectFigure("rotation max", f.rotation.max, row.rotationMax);
    ExpectFigure("rotation span", f.RotationSpan(), row.rotationSpan);
    ExpectFigure("x min", f.x.min, row.xMin);
    ExpectFigure("x max", f.x.max, row.xMax);
    ExpectFigure("z min", f.z.min, row.zMin);
    ExpectFigure("z max", f.z.max, row.zMax);
    ExpectFigure("smallest radius", f.SmallestRadius(), row.smallestRadius);
    EXPECT_NEAR(f.surfaceRadius, r, 1e-12);
    EXPECT_NEAR(f.Circumference(), 360.0, 1e-9);
    EXPECT_NEAR(f.runningTime, row.runningTime, 1e-9);
  }
}

// The figures do not touch the output file.
// A bound moves only for a value beyond it, as std::min and std::max
// keep the first of two that do not compare.
TEST(RunFigures, RangeBounds) {
  TRange range;
  EXPECT_FALSE(range.min);
  for (const double v : {3.0, -1.5, 7.25, 2.0, -1.5}) range.Note(v);
  EXPECT_EQ(*range.min, -1.5);
  EXPECT_EQ(*range.max, 7.25);
  range.Note(std::nan(""));
  EXPECT_EQ(*range.min, -1.5);
  EXPECT_EQ(*range.max, 7.25);
  TRange fromNan;
  fromNan.Note(std::nan(""));
  fromNan.Note(4.0);
  EXPECT_TRUE(std::isnan(*fromNan.min));
  EXPECT_TRUE(std::isnan(*fromNan.max));
}

TEST(RunFigures, OutputUnchanged) {
  const TConversion c = ConvertText(test::kExampleProgram, test::ExampleSettings());
  EXPECT_EQ(c.Text(), test::ExampleOutput());
  ASSERT_TRUE(c.state.figures.rotation.max.has_value());
  EXPECT_NEAR(*c.state.figures.rotation.max, 10.0 / (7.5 * kPi / 180.0), 1e-9);
}

// The window, the command line and the output's header give the running
// time alike.
TEST(RunningTime, OneFormatEverywhere) {
  struct Row {
    double seconds;
    const char* text;
  };
  const Row rows[] = {
      {0.0, "0.00 Seconds"},
      {12.26087, "12.26 Seconds"},
      {1045.83, "17 Minutes, 25.83 Seconds"},
      {3725.25, "1 Hours, 2 Minutes, 5.25 Seconds"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.text);
    EXPECT_EQ(RunningTimeText(r.seconds), r.text);
    EXPECT_EQ(RunningTimeLine(r.seconds),
              std::string("(Total Running Time minimum = ") + r.text + ". )");
    TRunFigures figures;
    figures.runningTime = r.seconds;
    const std::string text = FiguresText(figures);
    EXPECT_EQ(text.substr(text.rfind("Running time: ")),
              std::string("Running time: ") + r.text + "\n");
  }
}

}  // namespace
}  // namespace torvel
