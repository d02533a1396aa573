// Inverse-time feed: each feed move carries F = 1 / the minutes its tool
// tip takes along its helix or spiral at the programmed feed.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <limits>
#include <string>
#include <vector>

#include "codes/tool_path.h"
#include "conversion/output_writer.h"
#include "conversion/run.h"
#include "conversion/text.h"
#include "test_support.h"

namespace torvel {
namespace {

// The tip's path measured the slow way: Simpson's rule on a fine grid.
double SimpsonLength(double dx, double rho0, double rho1, double dtheta) {
  const int n = 200000;
  auto speed = [&](double t) {
    const double rho = rho0 + (rho1 - rho0) * t;
    return std::sqrt(dx * dx + (rho1 - rho0) * (rho1 - rho0) + rho * rho * dtheta * dtheta);
  };
  double sum = speed(0) + speed(1);
  for (int i = 1; i < n; ++i) sum += speed(double(i) / n) * (i % 2 ? 4 : 2);
  return sum / (3.0 * n);
}

TEST(ToolTipPath, HelixAndSpiralLengths) {
  struct Row {
    const char* name;
    double dx, rho0, rho1, dtheta;
  };
  const Row rows[] = {
      {"along the axis only", 10, 20, 20, 0},
      {"a turn at a fixed radius", 0, 20, 20, 1.5},
      {"a helix", 7, 15, 15, 2.0},
      {"a plunge while turning", 0, 20, 10, 0.5},
      {"a spiral with travel", 3, 5, 25, 1.0},
      {"through the centreline", 2, 4, -6, 0.8},
      {"a radius that hardly changes", 1, 10, 10 + 1e-9, 0.3},
      {"a pure turn that passes the axis", 0, 3, -3, 1.0},
      {"a plunge with no turn", 0, 10, 4, 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    const double expected = SimpsonLength(r.dx, r.rho0, r.rho1, r.dtheta);
    EXPECT_NEAR(ToolTipPathLength(r.dx, r.rho0, r.rho1, r.dtheta), expected, 1e-7 * expected);
  }
  // By hand: a quarter turn on radius 20 is 10 pi; a plunge alone is its length.
  EXPECT_NEAR(ToolTipPathLength(0, 20, 20, kPi / 2), 10 * kPi, 1e-12);
  EXPECT_DOUBLE_EQ(ToolTipPathLength(0, 10, 4, 0), 6.0);
}

TEST(ToolTipPath, FTexts) {
  struct Row {
    double perMinute;
    const char* text;
  };
  const Row rows[] = {
      {10.000006, "10"},     {14.142135, "14.1421"}, {0.0123456789, "0.0123457"},
      {123456.7, "123457"},  {1.5, "1.5"},           {2.0000049, "2"},
      {0.00001234567, "0.0000123457"},
  };
  const TOutputWriter w;
  for (const Row& r : rows) {
    SCOPED_TRACE(r.text);
    EXPECT_EQ(InverseTimeText(r.perMinute), r.text);
    // The move's word: the same text between its letter and its blank.
    std::string word;
    w.AppendInverseTime(word, r.perMinute);
    EXPECT_EQ(word, std::string("F") + r.text + " ");
  }
}

// Written straight into the move line, the F keeps the text's digits at
// every size, next to powers of ten and to the halves of its last digit.
TEST(ToolTipPath, FWordsAsTheirTexts) {
  const TOutputWriter w;
  std::mt19937_64 rng(11);
  std::uniform_real_distribution<double> mantissa(1.0, 10.0);
  for (int i = 0; i < 200000; ++i) {
    const int e = static_cast<int>(rng() % 22) - 12;
    double v = mantissa(rng) * std::pow(10.0, e);
    if (i % 4 == 1) v = std::pow(10.0, e) * (1 + (static_cast<double>(rng() % 3) - 1) * 1e-9);
    if (i % 4 == 2) v = (std::round(v * 1e3) + 0.5) / 1e3;  // a half at three decimals
    if (!IsInverseTimeWritable(v)) continue;
    std::string word;
    w.AppendInverseTime(word, v);
    ASSERT_EQ(word, "F" + InverseTimeText(v) + " ") << v;
  }
}

// The decimals of a six-digit F: 5 - floor(log10), at most 12, never below 0.
TEST(ToolTipPath, SixDigitDecimals) {
  struct Row {
    double value;
    int decimals;
  };
  const Row rows[] = {
      {1.5, 5},         {9.99999, 5},  {10.0, 4},       {123456.7, 0}, {99999.95, 1},
      {0.0123, 7},      {0.1, 6},      {5e-8, 12},      {1e-12, 12},   {2e9, 0},
      {1000.0, 2},      {1000.0 * (1 + 2e-9), 2},       {1000.0 * (1 - 2e-9), 3},
      {1e-6 * 1.5, 11}, {7.5e8, 0},    {1e5 * (1 - 1e-12), 1},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.value);
    EXPECT_EQ(SixDigitDecimals(r.value), r.decimals);
  }
  // Next to each power of ten the table gives way to log10 itself: the
  // same decimals as log10 gives, whichever way it rounds there.
  const auto slow = [](double v) {
    const int d = 5 - static_cast<int>(std::floor(std::log10(v)));
    return d < 0 ? 0 : d > 12 ? 12 : d;
  };
  for (int e = -13; e <= 10; ++e) {
    const double power = std::pow(10.0, e);
    for (const double v : {power, std::nextafter(power, 0.0), std::nextafter(power, 1e300),
                           power * (1 + 1e-9), power * (1 - 1e-9), power * (1 + 1.1e-9),
                           power * (1 - 1.1e-9), power * 3.16227766}) {
      SCOPED_TRACE(v);
      EXPECT_EQ(SixDigitDecimals(v), slow(v));
    }
  }
}

// The writer keeps the last places it read back: whatever came before, a
// value reads back as its own text does.
TEST(ToolTipPath, PlacesReadBackThroughTheMemo) {
  const TOutputWriter w;  // generic: 4 decimals on both
  struct Row {
    double value;
    double linear;  // the text "1.2346" read back, by hand
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const Row rows[] = {
      {1.23456, 1.2346}, {-0.0, 0.0},       {0.0, 0.0},        {1.23456, 1.2346},
      {nan, 0.0},        {nan, 0.0},        {-0.00004, 0.0},   {-2.00006, -2.0001},
      {1.23456, 1.2346}, {-2.00006, -2.0001}, {7.5, 7.5},      {-0.00004, 0.0},
      {-2.0001, -2.0001}, {-0.0, 0.0},      {1e13, 1e13},      {0.1, 0.1},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.value);
    EXPECT_EQ(w.LinearAsRead(r.value), r.linear);
    EXPECT_EQ(std::signbit(w.LinearAsRead(r.value)), std::signbit(r.linear));
    EXPECT_EQ(w.RotaryAsRead(r.value), r.linear);
  }
}

// X wrapped onto A on a surface 20 above the axis (0.349066 mm a degree);
// 10 mm of X is A28.6479, 5 mm A14.3239.
RunSettings InverseTime() {
  RunSettings s = test::ExampleSettings();
  s.surfaceZ = "20";
  s.maxSegment = "10";
  s.maxAngle = "100";
  s.inverseTimeFeed = true;
  return s;
}

// The F of the last line that has one.
double LastF(const std::string& body) {
  const std::size_t f = body.rfind(" F");
  return ParseNumber(FirstToken(body.substr(f + 2), ' '), -1);
}

TEST(InverseTimeFeed, SingleMoves) {
  const std::string start = "G0 X0 Y0 Z20\n";
  const std::string startText = "G0 X0.0000 Z20.0000 A0.0000\r\n";
  // A program without M2 or M30 ends with G94.
  test::CheckPrograms({
      // 28.6479 degrees on radius 20: 10 mm at 100 mm/min, 0.1 min.
      {"a turn at the surface", start + "G1 X10 F100", startText + "G93\nG1 F10 A28.6479\r\nG94\r\n", {}},
      // The same turn on radius 10 is 5 mm: half the time.
      {"a turn at half the radius", "G0 X0 Y0 Z10\nG1 X10 F100",
       "G0 X0.0000 Z10.0000 A0.0000\r\nG93\nG1 F20 A28.6479\r\nG94\r\n", {}},
      {"along the axis", start + "G1 Y10 F100", startText + "G93\nG1 F10 X10.0000\r\nG94\r\n", {}},
      // 1 inch at 10 inch/min.
      {"inches", "G20\nG0 X0 Y0 Z1\nG1 Y1 F10",
       "G21\r\nG0 X0.0000 Z25.4000 A0.0000\r\nG93\nG1 F10 X25.4000\r\nG94\r\n", {}},
      // Each segment of the half circle through (5, 5) goes 5 along the
      // axis and about 5 mm round: sqrt(50) mm at 100 mm/min. As written,
      // the first turns 14.3239 degrees (4.99998 mm on radius 20, F14.14216)
      // and the second 14.3240 (5.00002 mm, F14.14211).
      {"arc segments", start + "G2 X10 Y0 I5 J0 F100",
       startText + "G93\nG1 F14.1422 X5.0000 A14.3239\r\nG1 F14.1421 X0.0000 A28.6479\r\nG94\r\n", {}},
      {"a feed of zero", start + "G1 X10 F0", startText + "G93\nG1 A28.6479\r\nG94\r\n",
       {etZeroFeedInverseTime}},
      {"a feed move that moves nothing", start + "G1 X0 F100 M8", startText + "M8\r\n", {}},
      {"rapids keep no F", start + "G0 X5 F3000", startText + "G0 A14.3239\r\n", {}},
      // As on the controller, the F of a rapid sets the feed of later moves.
      // Only the axes a move names need a known start; a turn needs the
      // radius. Until then a move keeps its F per minute.
      {"a first move from nowhere", "G1 Z20 F100\nG1 X10",
       "G1 F100 Z20.0000\r\nG1 F100 A28.6479\r\n", {}},
      {"a plunge by an increment", "G91\nG1 Z-5 F100\nG90 G0 X0 Y0 Z20\nG1 X10",
       "G91\r\nG93\nG1 F20 Z-5.0000\r\nG90 G0 X0.0000 Z20.0000 A0.0000\r\nG1 F10 A28.6479\r\n"
       "G94\r\n", {}},
      // A Z reached by increments from a Z never given is no radius: the
      // turn keeps its F per minute (G94 before it), the plunge is timed.
      {"a turn at a height not known", "G91\nG0 Z5\nG1 Z-5 F100\nG1 X10",
       "G91\r\nG0 Z5.0000\r\nG93\nG1 F20 Z-5.0000\r\nG94\nG1 F100 A28.6479\r\n", {}},
      // On the centreline a turn moves the tip nowhere: timed as the axis
      // turns, degrees taken as millimetres.
      {"a turn on the centreline", "G0 X0 Y0 Z0\nG1 X10 F100",
       "G0 X0.0000 Z0.0000 A0.0000\r\nG93\nG1 F3.49066 A28.6479\r\nG94\r\n", {}},
      {"the feed set on a rapid", "G0 X0 Y0 Z20 F200\nG1 X10",
       startText + "G93\nG1 F20 A28.6479\r\nG94\r\n", {}},
      {"back to units per minute before the end", start + "G1 X10 F100\nM30",
       startText + "G93\nG1 F10 A28.6479\r\nG94 M30\r\n", {}},
      // The input's G94 only says its F words are rates: the run keeps the
      // controller in G93 itself. Written on the line of a move, it would
      // make that move's F a rate.
      {"a G94 of the input", start + "G1 X10 F100\nG94\nG1 X0",
       startText + "G93\nG1 F10 A28.6479\r\nG1 F10 A0.0000\r\nG94\r\n", {}},
      {"a G94 on the line of a move", start + "G1 X10 F100\nG1 X0 G94 F200",
       startText + "G93\nG1 F10 A28.6479\r\nG1 F20 A0.0000\r\nG94\r\n", {}},
      // An input in G93 keeps its own F words.
      {"input in inverse time", "G93\n" + start + "G1 X10 F2",
       "G93\r\n" + startText + "G1 F2 A28.6479\r\nG94\r\n", {etInputInverseTime}},
  }, InverseTime());
}

// A turn with a plunge from radius 20 to 10: a spiral whose length only
// the integral gives; F is 100 mm/min over it.
TEST(InverseTimeFeed, SpiralAndRunningTime) {
  const TConversion c = ConvertText("G0 X0 Y0 Z20\nG1 X10 Z10 F100", InverseTime());
  const double dtheta = 28.6479 * kPi / 180;
  const double length = SimpsonLength(0, 20, 10, dtheta);
  EXPECT_NEAR(LastF(c.body), 100 / length, 5e-6 * 100 / length);
  EXPECT_NEAR(c.state.runningTime, length / 100 * 60, 1e-9);
}

TEST(InverseTimeFeed, HeaderNoteAndTheEnd) {
  const TConversion c = ConvertText("G0 X0 Y0 Z20\nG1 X10 F100", InverseTime());
  // No M2 or M30: units per minute again at the end.
  EXPECT_EQ(c.body, "G0 X0.0000 Z20.0000 A0.0000\r\nG93\nG1 F10 A28.6479\r\nG94\r\n");
  ASSERT_EQ(c.header.size(), 12u);
  EXPECT_EQ(c.header[5], "(Total Running Time minimum = 6.00 Seconds. )");
  EXPECT_EQ(c.header[6],
            "(Feed moves in inverse time, G93: each F is 1 / the minutes along the tool tip's "
            "path, and the running time counts the same minutes)");
  EXPECT_EQ(c.header[7], "(Original file Axis height Z = 0.0000)");
}

TEST(InverseTimeFeed, OffKeepsTheFWords) {
  RunSettings s = InverseTime();
  s.inverseTimeFeed = false;
  const TConversion c = ConvertText("G0 X0 Y0 Z20\nG1 X10 F100\nM30", s);
  EXPECT_EQ(c.body, "G0 X0.0000 Z20.0000 A0.0000\r\nG1 F100 A28.6479\r\nM30\r\n");
}

}  // namespace
}  // namespace torvel
