// Arcs cut by a chord tolerance: the fewest equal-angle segments within it
// of the true path and within the limits given, measured on the output.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include <filesystem>

#include "cli_support.h"
#include "conversion/run.h"
#include "conversion/settings_check.h"
#include "test_support.h"

namespace torvel {
namespace {

constexpr double kPiHere = 3.14159265358979323846;

struct TPoint {
  double x, y, z;
};

// The feed moves after the feed line ("G1 F100", "G1 F2540" in inches) up to M30, unrolled back onto the flat
// sheet: with X wrapped onto A at 1 mm a degree, A is the flat X, the
// output's X the flat Y, Z the flat Z. Each word holds until written again.
std::vector<TPoint> SegmentEnds(const std::string& output, TPoint& start) {
  std::istringstream lines(output);
  std::string line;
  double x = 0, y = 0, z = 0;
  bool inArc = false;
  std::vector<TPoint> ends;
  while (std::getline(lines, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.rfind("G1 F", 0) == 0 && line.find(' ', 4) == std::string::npos) {
      inArc = true;
      start = {x, y, z};
      continue;
    }
    if (line.rfind("G", 0) != 0 || line.find('(') != std::string::npos) continue;
    std::istringstream words(line);
    std::string word;
    bool moved = false;
    while (words >> word) {
      const double v = std::atof(word.c_str() + 1);
      switch (word[0]) {
        case 'A': x = v; moved = true; break;
        case 'X': y = v; moved = true; break;
        case 'Z': z = v; moved = true; break;
        default: break;
      }
    }
    if (inArc && moved) ends.push_back({x, y, z});
  }
  return ends;
}

double SegmentDistance(const TPoint& p, const TPoint& a, const TPoint& b) {
  const double dx = b.x - a.x, dy = b.y - a.y, dz = b.z - a.z;
  const double length2 = dx * dx + dy * dy + dz * dz;
  double s = length2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy + (p.z - a.z) * dz) / length2 : 0;
  s = std::clamp(s, 0.0, 1.0);
  return std::hypot(p.x - a.x - s * dx, p.y - a.y - s * dy, p.z - a.z - s * dz);
}

// The true path of a counter-clockwise arc about (0, 0) in XY: from angle 0
// at radius r0 and height z0 through `sweep` radians to radius r1 and z1,
// radius and height running linearly with the angle. Returns the largest
// distance of a path point from the segment that covers its angle,
// sampled finely; each segment's angles come from its own ends.
double LargestDeviation(const std::vector<TPoint>& ends, const TPoint& start, double r0,
                        double r1, double z0, double z1, double sweep) {
  const auto at = [&](double phi) {
    const double share = phi / sweep;
    const double r = r0 + (r1 - r0) * share;
    return TPoint{r * std::cos(phi), r * std::sin(phi), z0 + (z1 - z0) * share};
  };
  double worst = 0.0, from = 0.0;
  TPoint a = start;
  for (std::size_t k = 0; k < ends.size(); ++k) {
    double to = std::atan2(ends[k].y, ends[k].x);
    while (to < from - 1e-9) to += 2 * kPiHere;
    if (k + 1 == ends.size()) to = sweep;
    for (int i = 0; i <= 400; ++i) {
      const double phi = from + (to - from) * i / 400.0;
      worst = std::max(worst, SegmentDistance(at(phi), a, ends[k]));
    }
    a = ends[k];
    from = to;
  }
  return worst;
}

struct TToleranceRow {
  const char* name;
  const char* program;  // the arc after "G0 ... " and "G1 F100"
  const char* tolerance;
  const char* maxSegment;  // "" when not given
  const char* maxAngle;
  double r0, r1, z0, z1, sweepDegrees;  // the true path, mm
  int segments;                         // worked out by hand
};

// Segment angle t from the tolerance e on radius r: r (1 - cos(t / 2)) = e,
// t = 2 acos(1 - e / r); count = ceil(sweep / t), then the limits given,
// and never more than 90 degrees a segment.
const TToleranceRow kRows[] = {
    // t = 2 acos(1 - 0.004) = 0.178946 rad = 10.253 deg; 90 / 10.253 = 8.78.
    {"r0.5_90deg", "G0 X0.5 Y0 Z0\nG1 F100\nG3 X0 Y0.5 I0 J0\n", "0.002", "", "", 0.5, 0.5, 0,
     0, 90, 9},
    // t = 2 acos(1 - 0.0002) = 0.0400013 rad; pi / 0.0400013 = 78.54.
    {"r10_180deg", "G0 X10 Y0 Z0\nG1 F100\nG3 X-10 Y0 I0 J0\n", "0.002", "", "", 10, 10, 0, 0,
     180, 79},
    // t = 2 acos(1 - 0.000004) = 0.00565686 rad; 2 pi / 0.00565686 = 1110.7.
    {"r500_circle", "G0 X500 Y0 Z0\nG1 F100\nG3 X500 Y0 I0 J0\n", "0.002", "", "", 500, 500, 0,
     0, 360, 1111},
    // t = 2 acos(1 - 0.00001) = 0.00894429 rad = 0.512471 deg; 5 / 0.512471 = 9.76.
    {"r200_5deg", "G0 X200 Y0 Z0\nG1 F100\nG3 X199.238939618349 Y17.4311485495316 I0 J0\n",
     "0.002", "", "", 200, 200, 0, 0, 5, 10},
    // Tolerance: t = 2 acos(1 - 0.001) = 5.1253 deg, 90 / 5.1253 = 17.56, 18;
    // the angle given, 2 degrees: 45.
    {"r2_angle_given", "G0 X2 Y0 Z0\nG1 F100\nG3 X0 Y2 I0 J0\n", "0.002", "", "2", 2, 2, 0, 0,
     90, 45},
    // Tolerance 0.01: t = 2 acos(1 - 0.00002) = 0.0126491 rad, (pi / 2) /
    // 0.0126491 = 124.18, 125; the length given, 1 mm: 785.398 mm, 786.
    {"r500_length_given", "G0 X500 Y0 Z0\nG1 F100\nG3 X0 Y500 I0 J0\n", "0.01", "1", "", 500,
     500, 0, 0, 90, 786},
    // A tolerance above the radius: any chord would do; 90 degrees at most.
    {"r0.5_loose", "G0 X0.5 Y0 Z0\nG1 F100\nG3 X0.5 Y0 I0 J0\n", "1", "", "", 0.5, 0.5, 0, 0,
     360, 4},
    // Helix, one turn down 5 mm: the plain circle's count, 2 pi / 0.0400013
    // = 157.08.
    {"helix_r10_turn", "G0 X10 Y0 Z0\nG1 F100\nG3 X10 Y0 Z-5 I0 J0\n", "0.002", "", "", 10, 10, 0,
     -5, 360, 158},
    // A steep helix, 20 mm down a quarter turn of 1 mm radius: t = 2 acos(
    // 1 - 0.002) = 7.2494 deg, 90 / 7.2494 = 12.41.
    {"helix_r1_steep", "G0 X1 Y0 Z0\nG1 F100\nG3 X0 Y1 Z-20 I0 J0\n", "0.002", "", "", 1, 1, 0,
     -20, 90, 13},
    // Inches: r = 0.5 in = 12.7 mm, the tolerance in mm: t = 2 acos(1 -
    // 0.002 / 12.7) = 0.0354942 rad, pi / 0.0354942 = 88.51. (Read as
    // inches, 0.0508 mm, it would be 18.)
    {"inch_r0.5in_180deg", "G20\nG0 X0.5 Y0 Z0\nG1 F100\nG3 X-0.5 Y0 I0 J0\n", "0.002", "", "",
     12.7, 12.7, 0, 0, 180, 89},
    // The end 0.5 mm off its circle: the radius runs from 10 to 10.5 over a
    // quarter turn, 0.31831 mm a radian. Straying at angle t: 10.5 (1 -
    // cos(t / 2)) + 0.31831 t^2 / 4. 41 segments, t = 0.0383121: 0.0019265
    // + 0.0001168 = 0.0020433, over; 42, t = 0.0373999: 0.0018358 +
    // 0.0001113 = 0.0019471.
    {"spiral_10_to_10.5", "G0 X10 Y0 Z0\nG1 F100\nG3 X0 Y10.5 I0 J0\n", "0.002", "", "", 10, 10.5,
     0, 0, 90, 42},
};

TEST(ArcTolerance, FewestSegmentsWithinTheToleranceAndTheLimitsGiven) {
  for (const TToleranceRow& row : kRows) {
    SCOPED_TRACE(row.name);
    RunSettings s = test::OneMmPerDegree();
    s.tolerance = row.tolerance;
    s.maxSegment = row.maxSegment;
    s.maxAngle = row.maxAngle;
    const std::string program = std::string("G21 G90 G17\n") + row.program + "M30\n";
    const TConversion out = ConvertText(program, s);
    TPoint start{};
    const std::vector<TPoint> ends = SegmentEnds(out.Text(), start);
    EXPECT_EQ(static_cast<int>(ends.size()), row.segments);
    const double tolerance = std::atof(row.tolerance);
    const double sweep = row.sweepDegrees * kPiHere / 180.0;
    const double worst =
        LargestDeviation(ends, start, row.r0, row.r1, row.z0, row.z1, sweep);
    // The output's 4 decimals may add half a digit in each axis.
    EXPECT_LE(worst, tolerance + 0.0001);
    // Where the tolerance alone decides, one segment fewer would stray past
    // it, and the straying falls as the square of the count: n = 9 keeps
    // more than (8 / 9)^2 = 0.79 of it.
    if (!*row.maxSegment && !*row.maxAngle && tolerance < row.r0) {
      EXPECT_GT(worst, 0.75 * tolerance);
    }
  }
}

// Without a tolerance the limits cut as before: 1 mm and 10 degrees give a
// 10 mm half circle 32 segments (31.4 mm), whatever a tolerance would say.
TEST(ArcTolerance, NoToleranceKeepsTheLimits) {
  RunSettings s = test::OneMmPerDegree();
  s.maxSegment = "1";
  s.maxAngle = "10";
  const TConversion out = ConvertText("G21 G90 G17\nG0 X10 Y0 Z0\nG1 F100\nG3 X-10 Y0 I0 J0\nM30\n", s);
  TPoint start{};
  EXPECT_EQ(SegmentEnds(out.Text(), start).size(), 32u);
  EXPECT_EQ(out.Text().find("Arc tolerance"), std::string::npos);
}

// The header says what decided: the tolerance, and a limit left unset.
TEST(ArcTolerance, HeaderRecordsTheTolerance) {
  RunSettings s = test::ExampleSettings();
  s.tolerance = "0.002";
  s.maxSegment = "";
  s.maxAngle = "5";
  const TConversion out = ConvertText("G0 X0 Y0 Z0\nM30\n", s);
  ASSERT_EQ(out.header.size(), 12u);
  EXPECT_EQ(out.header[2], "(Max Straight segment length = none)");
  EXPECT_EQ(out.header[3], "(Max arc angle of segment around centre = 5.0000degrees)");
  EXPECT_EQ(out.header[11],
            "(Arc tolerance = 0.002mm: no arc segment strays further from its arc)");
}

}  // namespace
}  // namespace torvel

namespace torvel {
namespace {

std::size_t FeedLines(const std::string& output) {
  std::size_t n = 0;
  for (const std::string& line : test::BodyLines(output)) n += line.rfind("G1 ", 0) == 0;
  return n;
}

// On the command line a tolerance takes only the limits given: a quarter
// of a 500 mm circle at 0.01 mm is 125 segments (see the table), with
// --max-segment 1 given 786; a tolerance that is no positive number is
// refused, and so is an empty box left without one.
TEST(ArcTolerance, CommandLineTakesOnlyTheLimitsGiven) {
  struct Row {
    std::vector<std::string> options;
    int status;
    std::size_t feedLines;  // "G1 F100" and the segments
    const char* message;
  };
  const std::string positive = "--tolerance must be greater than 0 and at most 1000000000 mm";
  const Row rows[] = {
      {{"--tolerance", "0.01"}, kExitFinished, 126, nullptr},
      {{"--tolerance", "0.01", "--max-segment", "1"}, kExitFinished, 787, nullptr},
      {{"--tolerance", "0.01", "--max-angle", "45"}, kExitFinished, 126, nullptr},
      {{}, kExitFinished, 787, nullptr},  // the defaults, 1 mm and 10 degrees
      {{"--tolerance", "0"}, kExitRefused, 0, "0"},
      {{"--tolerance", "-0.002"}, kExitRefused, 0, "-0.002"},
      {{"--tolerance", "abc"}, kExitRefused, 0, "abc"},
      {{"--tolerance", ""}, kExitRefused, 0, ""},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.options.empty() ? "defaults" : r.options.back());
    test::TempDir dir;
    test::WriteFile(dir.File("in.nc"), "G21 G90\nG0 X500 Y0 Z0\nG1 F100\nG3 X0 Y500 I0 J0\nM30\n");
    std::vector<std::string> args = {dir.File("in.nc"), dir.File("o.nc"), "-q", "--wrap", "X",
                                     "--arc-centres", "absolute"};
    args.insert(args.end(), r.options.begin(), r.options.end());
    const test::CliRun run = test::RunTorvel(args);
    EXPECT_EQ(run.status, r.status) << run.err;
    if (r.status == kExitFinished) {
      EXPECT_EQ(FeedLines(test::ReadFile(dir.File("o.nc"))), r.feedLines);
      continue;
    }
    const std::string expected =
        r.message == std::string("abc") || !*r.message
            ? "torvel: --tolerance needs a number, not \"" + std::string(r.message) + "\""
            : "torvel: " + positive + ", not " + r.message;
    EXPECT_NE(run.err.find(expected), std::string::npos) << run.err;
    EXPECT_FALSE(std::filesystem::exists(dir.File("o.nc")));
  }
}

// The settings check, as the window names its boxes: with a tolerance the
// arc limits may be empty, without one they stay required.
TEST(ArcTolerance, SettingsCheckTakesEmptyLimitsOnlyBesideATolerance) {
  struct Row {
    const char* tolerance;
    const char* maxSegment;
    const char* maxAngle;
    const char* problem;
  };
  const Row rows[] = {
      {"0.002", "", "", ""},
      {"0.002", "0.5", "", ""},
      {"0.002", "", "0", "Max Arc Angle (Degrees) must be greater than 0 and less than 180 "
                         "degrees, not 0"},
      {"", "", "10", "Max Segment Length (mm) needs a number, not \"\""},
      {"0", "1", "10", "Arc tolerance (mm) must be greater than 0 and at most 1000000000 mm, "
                       "not 0"},
      {"x", "1", "10", "Arc tolerance (mm) needs a number, not \"x\""},
      // Finer than the output's 4 decimals: billions of segments for nothing.
      {"0.00001", "1", "10",
       "Arc tolerance (mm) must be at least 0.0001 mm, the output's finest step, not 0.00001"},
      {"0.0001", "1", "10", ""},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::string(r.tolerance) + "|" + r.maxSegment + "|" + r.maxAngle);
    RunSettings s = test::ExampleSettings();
    s.tolerance = r.tolerance;
    s.maxSegment = r.maxSegment;
    s.maxAngle = r.maxAngle;
    EXPECT_EQ(NumberSettingsProblem(s, TSettingNames::snBoxes), r.problem);
  }
}

}  // namespace
}  // namespace torvel
