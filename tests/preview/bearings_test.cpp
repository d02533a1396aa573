// The preview's bearings: the end it is seen from, the way the rotary
// axis turns, its 0, the axes, the scale, the file and the bar, and a
// letter F drawn where a standard machine cuts it.
#include <gtest/gtest.h>

#include <cmath>

#include "conversion/run.h"
#include "preview/bearings.h"
#include "preview/projection.h"
#include "preview/svg.h"
#include "test_support.h"

namespace torvel {
namespace {

using test::OneMmPerDegree;

// 0 degrees drawn on top of the end view.
TViewSetup AtZero() {
  TViewSetup setup;
  setup.topAngle = 0.0;
  return setup;
}

struct TRun {
  TMoveLog log;
  TRunFigures figures;
};

TRun Converted(const char* program, const RunSettings& settings) {
  TRun run;
  run.figures = ConvertText(program, settings, &run.log).state.figures;
  return run;
}

std::vector<const TPolyline*> LinesOf(const TViewPicture& view, TInk ink) {
  std::vector<const TPolyline*> lines;
  for (const auto* group : {&view.behind, &view.front})
    for (const TPolyline& line : *group)
      if (line.ink == ink) lines.push_back(&line);
  return lines;
}

bool HasLabel(const TViewPicture& view, const std::string& text, float x, float y) {
  for (const TLabel& l : view.labels)
    if (l.text == text && std::fabs(l.x - x) < 1e-3f && std::fabs(l.y - y) < 1e-3f) return true;
  return false;
}

void ExpectPoint(TPoint2 p, double x, double y) {
  EXPECT_NEAR(p.x, x, 1e-3);
  EXPECT_NEAR(p.y, y, 1e-3);
}

// The square of the other picture tests: the end view at 3.6 px a mm
// about (240, 311), the path reaching radius 60, the surface 57.29578.
TEST(Bearings, TheSvgNamesTheEndTheTurnTheZeroTheFileAndTheScale) {
  struct TCase {
    int rotary;  // as the window's list: 0 A, 1 B, 2 C
    const char* plus;
    const char* zero;
  };
  const TCase cases[] = {
      {0, ">+A</text>", ">A 0\xC2\xB0</text>"},
      {1, ">+B</text>", ">B 0\xC2\xB0</text>"},
      {2, ">+C</text>", ">C 0\xC2\xB0</text>"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.plus);
    RunSettings s = OneMmPerDegree();
    s.rotaryAxisIndex = c.rotary;
    s.outputFile = "/jobs/square & co Wrapped.nc";
    const TRun run = Converted(test::kSquareAt56, s);
    const std::string svg = PictureSvg(BuildPicture(run.log, run.figures, AtZero()));
    // The run writes the bar's place as X for every rotary letter.
    EXPECT_NE(svg.find(">seen from +X</text>"), std::string::npos);
    EXPECT_NE(svg.find(c.plus), std::string::npos);
    EXPECT_NE(svg.find(c.zero), std::string::npos);
    EXPECT_NE(svg.find(">square &amp; co Wrapped.nc</text>"), std::string::npos);
    // 100 px at 3.6 px a mm is 27.8 mm: the bar shows 20 mm.
    EXPECT_NE(svg.find(">20 mm</text>"), std::string::npos);
    // Twice 57.29578; the feed moves run from X 0 to X 10.
    EXPECT_NE(svg.find(">surface diameter 114.59 mm</text>"), std::string::npos);
    EXPECT_NE(svg.find(">job X 0.00 to 10.00 mm</text>"), std::string::npos);
    EXPECT_EQ(svg.find("seam"), std::string::npos);
  }
}

// The arrow runs outside the path's reach by 10 px, 216 + 10 = 226 px
// from (240, 311), from 135 degrees on the part to 75 (clockwise from the
// top on screen): from (240 + 226 sin 135, 311 - 226 cos 135) =
// (399.806, 470.806) up to (240 + 226 sin 75, 311 - 226 cos 75) =
// (458.299, 252.507). Seen from +X it turns counter-clockwise, as +A
// does, and as the cut at A 10 lies left of the one at A 0.
TEST(Bearings, TheEndViewArrowTurnsAsAPositiveAGoes) {
  const TRun run = Converted(test::kSquareAt56, OneMmPerDegree());
  const TViewPicture end = BuildPicture(run.log, run.figures, AtZero()).views[0];
  const std::vector<const TPolyline*> turn = LinesOf(end, TInk::inTurn);
  ASSERT_EQ(turn.size(), 2u);  // the arc and its head
  ExpectPoint(turn[0]->points.front(), 399.806, 470.806);
  ExpectPoint(turn[0]->points.back(), 458.299, 252.507);
  // The head: 10 px wings either side of the tip, both below it.
  ASSERT_EQ(turn[1]->points.size(), 3u);
  ExpectPoint(turn[1]->points[1], 458.299, 252.507);
  EXPECT_GT(turn[1]->points[0].y, 252.507f);
  EXPECT_GT(turn[1]->points[2].y, 252.507f);
  // "+A" 30 px left of the arc's middle, 105 degrees: (240 + 226 sin 105
  // - 30, 311 - 226 cos 105 + 5) = (428.299, 374.493).
  EXPECT_TRUE(HasLabel(end, "+A", 428.299f, 374.493f));
}

// A machine whose rotary turns the other way is written the negated
// angles, the square's 0 to -10, and cuts the same part: every line of
// the path, and the 0 tick, stand where the standard machine's do, and
// the middle of the job stays on top. Only the arrow turns: the same arc
// run back from (458.299, 252.507) to (399.806, 470.806), its head there
// pointing down and to the left, so both wings lie above the tip.
TEST(Bearings, AReversedMachineCutsTheSamePartAndTurnsTheOtherWay) {
  const TRun standard = Converted(test::kSquareAt56, OneMmPerDegree());
  RunSettings s = OneMmPerDegree();
  s.rotaryDirection = -1;
  const TRun reversed = Converted(test::kSquareAt56, s);
  ASSERT_TRUE(reversed.figures.rotation.min && reversed.figures.rotation.max);
  EXPECT_NEAR(*reversed.figures.rotation.min, -10.0, 1e-9);
  EXPECT_NEAR(*reversed.figures.rotation.max, 0.0, 1e-9);
  EXPECT_EQ(reversed.figures.rotaryDirection, -1);
  const TPicture a = BuildPicture(standard.log, standard.figures, TViewSetup{});
  const TPicture b = BuildPicture(reversed.log, reversed.figures, TViewSetup{});
  ASSERT_EQ(a.views.size(), b.views.size());
  for (std::size_t v = 0; v < a.views.size(); ++v) {
    SCOPED_TRACE(v);
    for (const TInk ink : {TInk::inFeed, TInk::inRapid, TInk::inSeam}) {
      const std::vector<const TPolyline*> la = LinesOf(a.views[v], ink),
                                          lb = LinesOf(b.views[v], ink);
      ASSERT_EQ(la.size(), lb.size());
      for (std::size_t i = 0; i < la.size(); ++i) {
        ASSERT_EQ(la[i]->points.size(), lb[i]->points.size());
        for (std::size_t j = 0; j < la[i]->points.size(); ++j)
          ExpectPoint(lb[i]->points[j], la[i]->points[j].x, la[i]->points[j].y);
      }
    }
  }
  const TViewPicture end = BuildPicture(reversed.log, reversed.figures, AtZero()).views[0];
  const std::vector<const TPolyline*> turn = LinesOf(end, TInk::inTurn);
  ASSERT_EQ(turn.size(), 2u);
  ExpectPoint(turn[0]->points.front(), 458.299, 252.507);
  ExpectPoint(turn[0]->points.back(), 399.806, 470.806);
  ASSERT_EQ(turn[1]->points.size(), 3u);
  ExpectPoint(turn[1]->points[1], 399.806, 470.806);
  EXPECT_LT(turn[1]->points[0].y, 470.806f);
  EXPECT_LT(turn[1]->points[2].y, 470.806f);
  EXPECT_TRUE(HasLabel(end, "+A", 428.299f, 374.493f));
}

// The 0 of A is a 14 px tick out from the surface, not a line through
// the work. With A 5 on top (the middle of the square's 0 to 10), A 0
// lies 5 degrees clockwise of the top on screen: from radius 3.6 x
// 57.29578 = 206.265 px to 220.265 px, (240 + 206.265 sin 5, 311 -
// 206.265 cos 5) = (257.977, 105.520) to (259.197, 91.573).
TEST(Bearings, TheZeroOfTheRotaryAxisIsATickAtTheEndOfTheBar) {
  const TRun run = Converted(test::kSquareAt56, OneMmPerDegree());
  const TPicture picture = BuildPicture(run.log, run.figures, TViewSetup{});
  const std::vector<const TPolyline*> end = LinesOf(picture.views[0], TInk::inSeam);
  ASSERT_EQ(end.size(), 1u);
  ASSERT_EQ(end[0]->points.size(), 2u);
  ExpectPoint(end[0]->points[0], 257.977, 105.520);
  ExpectPoint(end[0]->points[1], 259.197, 91.573);
  // One tick in the isometric view too, 14 px long as it lies across
  // the line of sight or shorter.
  const std::vector<const TPolyline*> iso = LinesOf(picture.views[1], TInk::inSeam);
  ASSERT_EQ(iso.size(), 1u);
  const TPoint2 a = iso[0]->points[0], b = iso[0]->points[1];
  EXPECT_LE(std::hypot(b.x - a.x, b.y - a.y), 14.0f + 1e-3f);
}

// The end view's axes from (480 - 40, 600 - 40): Y 28 px to the right,
// Z 28 px up, X at the viewer: a ring with a dot.
TEST(Bearings, TheEndViewShowsTheAxesItIsSeenAlong) {
  const TRun run = Converted(test::kSquareAt56, OneMmPerDegree());
  const TViewPicture end = BuildPicture(run.log, run.figures, AtZero()).views[0];
  bool y = false, z = false;
  int rings = 0;
  for (const TPolyline* line : LinesOf(end, TInk::inMark)) {
    if (line->points.size() == 2 && line->points[0].x == 440.0f && line->points[0].y == 560.0f) {
      y = y || (line->points[1].x == 468.0f && line->points[1].y == 560.0f);
      z = z || (line->points[1].x == 440.0f && line->points[1].y == 532.0f);
    }
    rings += line->points.size() == 17;
  }
  EXPECT_TRUE(y);
  EXPECT_TRUE(z);
  EXPECT_EQ(rings, 2);
  // Labels beyond the tips, and X below left of its ring.
  EXPECT_TRUE(HasLabel(end, "Y", 473.0f, 565.0f));
  EXPECT_TRUE(HasLabel(end, "Z", 436.0f, 528.0f));
  EXPECT_TRUE(HasLabel(end, "X", 422.0f, 576.0f));
}

TEST(Bearings, TheScaleBarIsOneTwoOrFiveTimesAPowerOfTen) {
  struct TCase {
    double pixelsPerMm, mm;
  };
  const TCase cases[] = {
      {3.6, 20.0},    // 27.8 mm fit in 100 px
      {1.0, 100.0},   // exactly 100 mm
      {10.0, 10.0},   // exactly 10 mm
      {0.3, 200.0},   // 333 mm
      {0.15, 500.0},  // 667 mm
      {250.0, 0.2},   // 0.4 mm
      {0.0, 0.0},     // no scale, no bar
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.pixelsPerMm);
    EXPECT_NEAR(ScaleLength(c.pixelsPerMm, 100.0), c.mm, c.mm * 1e-12);
  }
}

// A job at flat Y 100 to 110 started from a parking place at Y 0: the bar
// runs a little past the feed moves only, by a tenth of the radius,
// 5.729578 mm, at each end: X 94.270 to 115.730. Seen from straight
// above, both end circles are upright lines: the isometric view is 720 x
// 600 at x 480, 4.41667 px a mm (530 px over 120 mm), centred on X 105 at
// x 840: the ends at 840 -/+ 10.729578 x 4.41667 = 792.611 and 887.389.
TEST(Bearings, TheBarIsALittleLongerThanTheJob) {
  const TRun run = Converted(
      "G0 X0 Y0 Z60\nG0 Y100\nG1 Z56 F100\nG1 Y110\nG1 X10\nG0 Z60\nG0 X0 Y0\n", OneMmPerDegree());
  TViewSetup top;
  top.yaw = 0.0;
  top.pitch = 90.0;
  const TViewPicture iso = BuildPicture(run.log, run.figures, top).views[1];
  float low = 1e9f, high = -1e9f;
  for (const TPolyline* line : LinesOf(iso, TInk::inOutline)) {
    for (const TPoint2& p : line->points) {
      low = std::min(low, p.x);
      high = std::max(high, p.x);
    }
  }
  EXPECT_NEAR(low, 792.611, 1e-3);
  EXPECT_NEAR(high, 887.389, 1e-3);
}

// A letter F cut at radius 56 on the bar of 1 mm a degree: its stem from
// flat (0, 0) to (0, 20), its top bar to (10, 20), its middle bar from
// (0, 10) to (6, 10). On a standard machine a positive A carries the tool
// right-handed about +X over the part, so on the top of the bar +A runs
// towards -Y. Seen from straight above (yaw 0, pitch 90; 0 degrees of the
// isometric view on top), X runs right and Y up on screen, 4.41667 px a
// mm (530 px over 120 mm) about (840, 311): a place at X, A, radius r
// lies at (840 + 4.41667 (X - mid), 311 + 4.41667 r sin A), mid the
// middle of the feed moves' X.
TEST(Bearings, ALetterFIsDrawnWhereAStandardMachineCutsIt) {
  constexpr char kF[] =
      "G0 X0 Y0 Z60\nG1 Z56 F100\nG1 Y20\nG1 X10\nG0 Z60\nG0 X0 Y10\nG1 Z56\nG1 X6\nG0 Z60\nM30\n";
  struct TStroke {
    std::vector<TPoint2> ends;  // first and last point
    std::size_t points;
  };
  struct TCase {
    const char* name;
    int wrapped;  // 0 X, 1 Y
    std::vector<TStroke> strokes;
    const char* svg;  // the middle bar as the SVG writes it
  };
  const TCase cases[] = {
      // X onto A: A is the flat X, the output's X the flat Y; mid X 10.
      // The stem along X from 840 - 44.167 to 840 + 44.167 on y 311, the
      // bars down the screen (towards -Y) from it: A 10 at y 311 + 247.333
      // sin 10 = 353.949, A 6 at 336.853, in 4-degree pieces or less.
      {"X wrapped",
       0,
       {{{{795.833f, 311.0f}, {884.167f, 353.949f}}, 5}, {{{840.0f, 311.0f}, {840.0f, 336.853f}}, 3}},
       "<polyline points=\"840.0,311.0 840.0,323.9 840.0,336.9\""},
      // Y onto A: A is minus the flat Y (the sheet is not mirrored), X
      // the flat X; mid X 5. The stem up the screen at x 817.917 to A -20,
      // y 311 - 247.333 sin 20 = 226.407, the top bar right to X 10, x
      // 862.083; the middle bar from the rapid's end at radius 60, y 311
      // - 265 sin 10 = 264.983, down to 56, 268.051, and right to X 6,
      // x 844.417: an upright F.
      {"Y wrapped",
       1,
       {{{{817.917f, 311.0f}, {862.083f, 226.407f}}, 7}, {{{817.917f, 264.983f}, {844.417f, 268.051f}}, 3}},
       "<polyline points=\"817.9,265.0 817.9,268.1 844.4,268.1\""},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    RunSettings s = OneMmPerDegree();
    s.wrappedAxisIndex = c.wrapped;
    const TRun run = Converted(kF, s);
    TViewSetup above;
    above.yaw = 0.0;
    above.pitch = 90.0;
    // The isometric view's top is the end view's, less the turn that faces
    // the first view.
    above.topAngle = -FacingAngle(IsometricView(kFirstYaw, kFirstPitch));
    const TPicture picture = BuildPicture(run.log, run.figures, above);
    const std::vector<const TPolyline*> feeds = LinesOf(picture.views[1], TInk::inFeed);
    // The legend's sample comes last.
    ASSERT_EQ(feeds.size(), c.strokes.size() + 1);
    for (std::size_t i = 0; i < c.strokes.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(feeds[i]->points.size(), c.strokes[i].points);
      ExpectPoint(feeds[i]->points.front(), c.strokes[i].ends[0].x, c.strokes[i].ends[0].y);
      ExpectPoint(feeds[i]->points.back(), c.strokes[i].ends[1].x, c.strokes[i].ends[1].y);
    }
    EXPECT_TRUE(LinesOf(picture.views[1], TInk::inFeedBehind).empty());
    EXPECT_NE(PictureSvg(picture).find(c.svg), std::string::npos);
  }
}

}  // namespace
}  // namespace torvel
