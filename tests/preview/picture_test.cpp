// The preview of a square on the bar: where its lines fall in the end
// view, in the SVG text and in the painted pixels.
#include <gtest/gtest.h>

#include <cmath>

#include "conversion/file_io.h"
#include "conversion/run.h"
#include "preview/png.h"
#include "preview/preview_file.h"
#include "preview/projection.h"
#include "preview/raster.h"
#include "preview/svg.h"
#include "test_support.h"

namespace torvel {
namespace {

using test::OneMmPerDegree;

// Surface radius 57.29578 (1 mm a degree); cut at radius 56, rapids at 60.
using test::kSquareAt56;

// 0 degrees drawn on top, as the sums below take it.
TViewSetup AtZero() {
  TViewSetup setup;
  setup.topAngle = 0.0;
  return setup;
}

struct TSquarePreview {
  TMoveLog log;
  TRunFigures figures;
  TPicture picture;
};

TSquarePreview SquarePreview() {
  TSquarePreview p;
  p.figures = ConvertText(kSquareAt56, OneMmPerDegree(), &p.log).state.figures;
  p.picture = BuildPicture(p.log, p.figures, AtZero());
  return p;
}

// The end view of 1200 x 600 is 480 x 600 at the left. The path reaches
// radius 60, so it fits -60..60 both ways: 3.6 px a mm (the width, 480
// less two 24 px margins, over 120 mm), centred on (240, 311) (11 px down
// for the title). Radius 60 at 0 degrees: (240, 311 - 216); radius 56:
// (240, 109.4). The end view looks from the +X end; a positive A carries
// the tool right-handed about +X relative to the part, so at A 10 the tool
// is at +10 degrees on the part, counter-clockwise from the top, on the
// viewer's left: radius 56 at A 10 is (240 - 3.6 * 56 sin 10,
// 311 - 3.6 * 56 cos 10) = (205.0, 112.5).
TEST(Picture, TheEndViewPlacesTheSquareWhereWorkedOut) {
  const TSquarePreview p = SquarePreview();
  ASSERT_EQ(p.picture.views.size(), 2u);
  const TViewPicture& end = p.picture.views[0];
  EXPECT_TRUE(end.behind.empty());  // nothing hides a path seen from the end
  std::vector<const TPolyline*> feeds, rapids;
  for (const TPolyline& line : end.front) {
    if (line.ink == TInk::inFeed && line.points.size() > 2) feeds.push_back(&line);
    if (line.ink == TInk::inRapid && line.points.size() == 2 && line.points[0].y < 200)
      rapids.push_back(&line);
  }
  ASSERT_EQ(feeds.size(), 1u);
  const std::vector<TPoint2>& feed = feeds[0]->points;
  EXPECT_NEAR(feed[0].x, 240.0, 1e-3);
  EXPECT_NEAR(feed[0].y, 95.0, 1e-3);
  EXPECT_NEAR(feed[1].y, 109.4, 1e-3);
  // The turn to 10 degrees is drawn along the circle, in 4-degree pieces.
  ASSERT_GE(feed.size(), 5u);
  EXPECT_NEAR(feed[4].x, 204.9923, 1e-3);
  EXPECT_NEAR(feed[4].y, 112.4628, 1e-3);
  EXPECT_NEAR(feed.back().x, 240.0, 1e-3);
  EXPECT_NEAR(feed.back().y, 109.4, 1e-3);
  for (const TPoint2& q : feed) {
    const double r = std::hypot(q.x - 240.0, q.y - 311.0) / 3.6;
    EXPECT_TRUE(std::fabs(r - 56.0) < 1e-3 || std::fabs(r - 60.0) < 1e-3) << r;
  }
  ASSERT_EQ(rapids.size(), 1u);
  EXPECT_NEAR(rapids[0]->points[1].y, 95.0, 1e-3);
}

TEST(Picture, TheSvgDrawsTheSquareAndTheSurface) {
  const std::string svg = PictureSvg(SquarePreview().picture);
  EXPECT_EQ(svg.rfind("<?xml", 0), 0u);
  EXPECT_NE(svg.find("width=\"1200\" height=\"600\""), std::string::npos);
  EXPECT_NE(svg.find("<polyline points=\"240.0,95.0 240.0,109.4 "), std::string::npos);
  EXPECT_NE(svg.find(" 205.0,112.5 "), std::string::npos);
  EXPECT_NE(svg.find("stroke=\"#1c5dc4\""), std::string::npos);  // feed
  EXPECT_NE(svg.find("stroke=\"#e04a12\" stroke-opacity=\"0.70\" stroke-dasharray=\"4 3\""),
            std::string::npos);  // rapid
  EXPECT_NE(svg.find("<polygon points=\""), std::string::npos);
  EXPECT_NE(svg.find("fill=\"#d8b070\" fill-opacity=\"0.35\""), std::string::npos);
  EXPECT_NE(svg.find(">End view</text>"), std::string::npos);
  EXPECT_NE(svg.find(">Isometric view</text>"), std::string::npos);
  EXPECT_NE(svg.find(">A 0\xC2\xB0</text>"), std::string::npos);
  EXPECT_EQ(svg.substr(svg.size() - 7), "</svg>\n");
}

TEST(Picture, PaintedPixelsShowSurfaceZeroTickAndPath) {
  const TRaster raster = PaintPicture(SquarePreview().picture);
  ASSERT_EQ(raster.width, 1200);
  ASSERT_EQ(raster.height, 600);
  const auto pixel = [&](int x, int y) {
    const std::uint8_t* p = raster.At(x, y);
    return std::vector<int>{p[0], p[1], p[2]};
  };
  EXPECT_EQ(pixel(5, 5), (std::vector<int>{255, 255, 255}));
  // Inside the end view's disc: 35 % of #d8b070 over white.
  EXPECT_EQ(pixel(240, 450), (std::vector<int>{241, 227, 205}));
  // No 0-degree line crosses the work: between the centre and the cut,
  // only the surface.
  EXPECT_EQ(pixel(240, 200), (std::vector<int>{241, 227, 205}));
  // The A 0 tick runs 14 px up from the surface at the top, 1 px wide on
  // x = 240: from y = 311 - 3.6 x 57.29578 = 104.74 to 90.74.
  EXPECT_EQ(pixel(240, 93), (std::vector<int>{0x1e, 0x9e, 0x3c}));
  EXPECT_EQ(pixel(241, 93), (std::vector<int>{255, 255, 255}));
  // "End view" from (8, 18): the E's top bar, 2 px a dot, from (8, 4).
  EXPECT_EQ(pixel(8, 4), (std::vector<int>{0x20, 0x20, 0x20}));
  EXPECT_EQ(pixel(17, 5), (std::vector<int>{0x20, 0x20, 0x20}));
  EXPECT_EQ(pixel(18, 5), (std::vector<int>{255, 255, 255}));
  // The feed along radius 56 at A 5, (222.4, 110.2): blue.
  const std::vector<int> feed = pixel(222, 110);
  EXPECT_GT(feed[2], 150);
  EXPECT_LT(feed[0], 100);
}

// Lines painted into a 20 x 20 view at the left of a 40 x 20 picture: a
// line is walked only within the view (widened by 2 px for the pen) and
// paints only the view's own pixels, whether it lies inside, ends on the
// widened edge or runs far out. Lines on whole pixel rows or columns
// cover their pixels fully: the feed's own blue, nothing beside them.
TEST(Picture, LinesArePaintedOnlyInsideTheirView) {
  TPicture picture;
  picture.width = 40;
  picture.height = 20;
  TViewPicture view;
  view.width = view.height = 20;
  const auto line = [](TPoint2 a, TPoint2 b) { return TPolyline{TInk::inFeed, {a, b}}; };
  view.front = {
      line({5.5f, 10.0f}, {35.0f, 10.0f}),   // runs out to the right
      line({-2.0f, 3.0f}, {22.0f, 3.0f}),    // ends on the widened edges
      line({-30.0f, 4.0f}, {10.0f, 4.0f}),   // comes in from the left
      line({15.0f, -50.0f}, {15.0f, 50.0f}), // steep, through top and bottom
  };
  picture.views.push_back(view);
  const TRaster raster = PaintPicture(picture);
  const auto painted = [&](int x, int y) {
    const std::uint8_t* p = raster.At(x, y);
    if (p[0] == 0x1c && p[1] == 0x5d && p[2] == 0xc4) return true;
    EXPECT_EQ(p[0] + p[1] + p[2], 3 * 255) << "neither blue nor white at " << x << "," << y;
    return false;
  };
  for (int y = 0; y < 20; ++y) {
    for (int x = 0; x < 40; ++x) {
      const bool expected = x < 20 && ((y == 10 && x >= 6) || y == 3 || (y == 4 && x <= 10) ||
                                       x == 15);
      EXPECT_EQ(painted(x, y), expected) << x << "," << y;
    }
  }
}

TEST(Picture, TheFarSideIsDrawnBehindTheSurfaceInTheIsometricView) {
  // A full turn at radius 56: the top half faces the viewer (tilted 30
  // degrees down onto the bar), the bottom half lies behind.
  TMoveLog log;
  const TRunFigures figures =
      ConvertText("G0 X0 Y0 Z60\nG1 Z56 F100\nG1 X360\n", OneMmPerDegree(), &log).state.figures;
  const TPicture picture = BuildPicture(log, figures, AtZero());
  const TViewPicture& iso = picture.views[1];
  int behind = 0, front = 0;
  for (const TPolyline& l : iso.behind) behind += l.ink == TInk::inFeedBehind;
  for (const TPolyline& l : iso.front) front += l.ink == TInk::inFeed && l.points.size() > 2;
  EXPECT_EQ(behind, 1);
  EXPECT_EQ(front, 2);  // before and after the far side
  EXPECT_EQ(Behind(IsometricView(30, 30), 180.0), true);
  EXPECT_EQ(Behind(IsometricView(30, 30), 0.0), false);
}

TEST(Picture, TheFaceTowardsTheViewer) {
  // Looking straight down: the top; level, looking along +y: the face at
  // -90 (towards -y); the first view, turned 30 and tilted 30:
  // atan2(-cos 30 cos 30, sin 30) = -56.31.
  EXPECT_NEAR(FacingAngle(IsometricView(0, 90)), 0.0, 1e-9);
  EXPECT_NEAR(FacingAngle(IsometricView(0, 0)), -90.0, 1e-9);
  EXPECT_NEAR(FacingAngle(IsometricView(kFirstYaw, kFirstPitch)), -56.3099, 1e-4);
  EXPECT_FALSE(Behind(IsometricView(kFirstYaw, kFirstPitch), -56.3099));
  EXPECT_TRUE(Behind(IsometricView(kFirstYaw, kFirstPitch), -56.3099 + 180.0));
}

TEST(Picture, ZoomScalesAboutTheViewCentre) {
  TSquarePreview p = SquarePreview();
  TViewSetup setup = AtZero();
  setup.endZoom = 2.0;
  const TPicture zoomed = BuildPicture(p.log, p.figures, setup);
  // (240, 95) is 216 px above the centre (240, 311); at twice the size, 432.
  bool found = false;
  for (const TPolyline& line : zoomed.views[0].front) {
    if (line.ink == TInk::inFeed && line.points.size() > 2) {
      EXPECT_NEAR(line.points[0].y, 311.0 - 432.0, 1e-3);
      found = true;
    }
  }
  EXPECT_TRUE(found);
}

TEST(Picture, TheJobIsTurnedToFaceTheViewer) {
  // A 0 to 10: A 5 is drawn on top. The start, radius 60 at A 0, lies 5
  // degrees right of the top: 240 + 3.6 x 60 sin 5 = 258.826; A 10 at
  // radius 56 lies 5 degrees left: 240 - 3.6 x 56 sin 5 = 222.430.
  TSquarePreview p = SquarePreview();
  const TPicture picture = BuildPicture(p.log, p.figures, TViewSetup{});
  const TPolyline* feed = nullptr;
  for (const TPolyline& line : picture.views[0].front)
    if (line.ink == TInk::inFeed && line.points.size() > 2) feed = &line;
  ASSERT_NE(feed, nullptr);
  EXPECT_NEAR(feed->points.front().x, 258.826, 1e-3);
  float left = 1e9f;
  for (const TPoint2& q : feed->points) left = std::min(left, q.x);
  EXPECT_NEAR(left, 222.430, 1e-3);
}

TEST(PreviewFile, TheNameChoosesTheFormatAndNothingIsWrittenOver) {
  EXPECT_EQ(PreviewFormatOf("part.svg"), TPreviewFormat::pfSvg);
  EXPECT_EQ(PreviewFormatOf("/jobs/Part.PNG"), TPreviewFormat::pfPng);
  EXPECT_EQ(PreviewFormatOf("part.svg.txt"), std::nullopt);
  EXPECT_EQ(PreviewFormatOf("svg"), std::nullopt);
  test::TempDir folder;
  const std::string path = folder.File("square.png");
  const TSquarePreview p = SquarePreview();
  WritePreviewFile(path, TPreviewFormat::pfPng, p.log, p.figures);
  const std::string png = LoadText(path);
  // The file holds the default picture: the job turned to face the viewer.
  EXPECT_TRUE(png == PngBytes(PaintPicture(BuildPicture(p.log, p.figures, TViewSetup{}))));
  EXPECT_THROW(WritePreviewFile(path, TPreviewFormat::pfSvg, p.log, p.figures), TFileError);
  EXPECT_EQ(LoadText(path), png);
}

}  // namespace
}  // namespace torvel

namespace torvel {
namespace {

// Odd paths draw, in bounded time and memory, and paint without a fault.
TEST(Picture, OddPathsStillDraw) {
  struct TCase {
    const char* name;
    TMoveLog log;
    double zoom;
    std::size_t maxPoints;
  };
  const TCase cases[] = {
      // The legend's feed sample is 2 points.
      {"nothing moved", {}, 1.0, 2},
      {"every move at one place",
       TMoveLog(1000, {5.0f, 10.0f, 20.0f, TMoveKind::mkFeed}), 1.0, 2 + 2 * 2},
      // A turn of 1e9 degrees (a program in microns without decimal
      // points) is drawn in at most 1800 pieces a view; in the isometric
      // view each change between front and behind repeats a point.
      {"a turn of a billion degrees",
       {{0, 0, 20, TMoveKind::mkJump}, {0, 1e9f, 20, TMoveKind::mkFeed}}, 1.0, 2 + 1801 + 2 * 1801},
      {"through the centreline",
       {{0, 0, 20, TMoveKind::mkJump}, {0, 0, -20, TMoveKind::mkFeed}, {30, 90, -5, TMoveKind::mkFeed}},
       1.0, 100},
      {"zoomed in 200 times",
       {{0, 0, 20, TMoveKind::mkJump}, {50, 180, 20, TMoveKind::mkFeed}}, 200.0, 200},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    TRunFigures figures;
    figures.surfaceRadius = 20.0;
    for (const TLoggedMove& m : c.log) {
      figures.x.Note(m.x);
      figures.z.Note(m.radius);
      figures.rotation.Note(m.angle);
    }
    TViewSetup setup;
    setup.endZoom = setup.isoZoom = c.zoom;
    const TPicture picture = BuildPicture(c.log, figures, setup);
    std::size_t pathPoints = 0;
    for (const TViewPicture& view : picture.views) {
      for (const auto* lines : {&view.behind, &view.front}) {
        for (const TPolyline& l : *lines) {
          if (l.ink == TInk::inFeed || l.ink == TInk::inFeedBehind) pathPoints += l.points.size();
        }
      }
    }
    EXPECT_LE(pathPoints, c.maxPoints);
    const TRaster raster = PaintPicture(picture);
    EXPECT_EQ(raster.rgb.size(), 1200u * 600u * 3u);
    EXPECT_EQ(PictureSvg(picture).substr(0, 5), "<?xml");
  }
}

TEST(MoveLogLimits, AWordBeyondWhatAControllerReadsIsNeverLogged) {
  TMoveLog log;
  // X with 36 digits: refused as it is read, so no place beyond a float's
  // range (or any controller's) reaches the log.
  ConvertText("G0 X0 Y0 Z60\nG1 X100000000000000000000000000000000000 F100\nG1 Y5\n"
              "G0 X5 Y5\nG1 X7\n",
              test::OneMmPerDegree(), &log);
  ASSERT_FALSE(log.empty());
  for (const auto& point : log) EXPECT_LT(std::fabs(point.angle), 1e3);
  EXPECT_EQ(log.front().kind, TMoveKind::mkJump);
  EXPECT_EQ(log.back().kind, TMoveKind::mkFeed);
  EXPECT_NEAR(log.back().angle, 7.0, 1e-4);
}

}  // namespace
}  // namespace torvel
