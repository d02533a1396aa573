// The wrapped path as the run logs it for a preview.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "conversion/run.h"
#include "preview/preview_file.h"
#include "preview/projection.h"
#include "test_support.h"

namespace torvel {
namespace {

using test::OneMmPerDegree;

using test::kSquareAt56;

struct TExpected {
  float x, angle, radius;
  TMoveKind kind;
};

void ExpectLog(const TMoveLog& log, const std::vector<TExpected>& expected) {
  ASSERT_EQ(log.size(), expected.size());
  for (std::size_t i = 0; i < log.size(); ++i) {
    SCOPED_TRACE("move " + std::to_string(i));
    EXPECT_NEAR(log[i].x, expected[i].x, 1e-4);
    EXPECT_NEAR(log[i].angle, expected[i].angle, 1e-4);
    EXPECT_NEAR(log[i].radius, expected[i].radius, 1e-4);
    EXPECT_EQ(log[i].kind, expected[i].kind);
  }
}

TEST(MoveLog, ASquareIsLoggedCornerByCornerOnTheCylinder) {
  TMoveLog log;
  ConvertText(kSquareAt56, OneMmPerDegree(), &log);
  const auto feed = TMoveKind::mkFeed;
  ExpectLog(log, {{0, 0, 60, TMoveKind::mkJump},
                  {0, 0, 56, feed},
                  {0, 10, 56, feed},
                  {10, 10, 56, feed},
                  {10, 0, 56, feed},
                  {0, 0, 56, feed},
                  {0, 0, 60, TMoveKind::mkRapid}});
}

TEST(MoveLog, RadiusCountsFromTheOutputCentreline) {
  // The centreline moved to Z -20 in the output: Z values shift, radii do not.
  TMoveLog log;
  ConvertText(kSquareAt56, OneMmPerDegree("-20"), &log);
  ASSERT_EQ(log.size(), 7u);
  EXPECT_NEAR(log[1].radius, 56.0, 1e-4);
}

TEST(MoveLog, AMoveFromAPlaceNotKnownStartsAfresh) {
  // The first move gives no Z: it has no place on the cylinder. After G28
  // the homed axes are not known, so the next move is a jump, not a line.
  TMoveLog log;
  ConvertText("G0 X1 Y2\nG0 Z60\nG1 X5 F100\nG28 Z60\nG0 X5 Y2 Z60\nG1 X7\n", OneMmPerDegree(),
              &log);
  ASSERT_EQ(log.size(), 4u);
  EXPECT_EQ(log[0].kind, TMoveKind::mkJump);
  EXPECT_EQ(log[1].kind, TMoveKind::mkFeed);
  EXPECT_EQ(log[2].kind, TMoveKind::mkJump);
  EXPECT_EQ(log[3].kind, TMoveKind::mkFeed);
  EXPECT_NEAR(log[3].angle, 7.0, 1e-4);
}

TEST(MoveLog, ArcSegmentsAndCycleMovesAreLoggedAsTheMachineMoves) {
  // A half circle in 10 segments of 18 degrees, then one G81 hole: rapid
  // over it, rapid to R, feed down, rapid back (G98 at the start height).
  RunSettings s = OneMmPerDegree();
  s.maxAngle = "18";
  TMoveLog log;
  ConvertText("G0 X0 Y0 Z60\nG1 Z56 F100\nG2 X20 Y0 I10 J0\nG0 Z60\nG98 G81 X30 Y0 Z55 R58\n",
              s, &log);
  ASSERT_EQ(log.size(), 2u + 10u + 1u + 4u);
  EXPECT_NEAR(log[11].angle, 20.0, 1e-4);
  EXPECT_NEAR(log[6].x, 10.0, 1e-3);  // the top of the half circle: flat Y 10
  EXPECT_EQ(log[13].kind, TMoveKind::mkRapid);
  EXPECT_EQ(log[15].kind, TMoveKind::mkFeed);
  EXPECT_NEAR(log[15].radius, 55.0, 1e-4);
  EXPECT_EQ(log[16].kind, TMoveKind::mkRapid);
  EXPECT_NEAR(log[16].radius, 60.0, 1e-4);
}

TEST(MoveLog, NothingIsLoggedWithoutALog) {
  // The run works the same with no one asking.
  const TConversion with = ConvertText(kSquareAt56, OneMmPerDegree());
  TMoveLog log;
  const TConversion without = ConvertText(kSquareAt56, OneMmPerDegree(), &log);
  EXPECT_EQ(with.Text(), without.Text());
}


// The share a preview file merges within: a tenth of a pixel where its
// views draw largest. A bar of radius 1 and no length fills the end view,
// 480 by 600 pixels: (480 - 2 * 24) / 2 = 216 pixels per mm, against
// (600 - 22 - 2 * 24) / 2 = 265. The isometric view at 30 and 30 degrees
// shows the bar's section 2 * (cos 30 sin 30 + cos 30) = 2.598 mm high in
// (600 - 22 - 48) = 530 pixels: 204 per mm.
TEST(MoveLogMerging, APreviewFileMergesWithinATenthOfAPixel) {
  EXPECT_NEAR(PreviewFileMergeShare(), 0.1 / 216.0, 1e-9);
  TViewSetup closer;
  closer.endZoom = 2.0;
  EXPECT_NEAR(MergeShare(closer), 0.1 / 432.0, 1e-9);
}

// Under OneMmPerDegree (radius 57.296 mm) a preview file's log merges
// within 57.296 * 0.1 / 216 = 0.0265 mm.
TEST(MoveLogMerging, AStraightRunOfSegmentsIsOneMoveAndEveryChangeOfKindStays) {
  // 20 degrees of turn as a program cuts a line in 1 mm moves: 20 moves of
  // 1 degree, all on one line. The feed down, the line's end and the rapid
  // up stay.
  std::string program = "G0 X0 Y0 Z60\nG1 Z56 F100\n";
  for (int x = 1; x <= 20; ++x) program += "G1 X" + std::to_string(x) + "\n";
  program += "G0 Z60\n";
  TMoveLog every;
  ConvertText(program, OneMmPerDegree(), &every);
  ASSERT_EQ(every.size(), 2u + 20u + 1u);
  TMoveLog merged;
  merged.MergeWithin(PreviewFileMergeShare());
  ConvertText(program, OneMmPerDegree(), &merged);
  const auto feed = TMoveKind::mkFeed;
  ExpectLog(merged, {{0, 0, 60, TMoveKind::mkJump},
                     {0, 0, 56, feed},
                     {0, 20, 56, feed},
                     {0, 20, 60, TMoveKind::mkRapid}});
}

TEST(MoveLogMerging, JumpsAndRepeatedPlacesAsTheLogShowsThem) {
  // After G28 the next move is a jump and stays one; a move to where the
  // tool is adds nothing.
  TMoveLog merged;
  merged.MergeWithin(PreviewFileMergeShare());
  ConvertText("G0 X1 Y2\nG0 Z60\nG1 X5 F100\nG1 X5\nG28 Z60\nG0 X5 Y2 Z60\nG1 X7\n",
              OneMmPerDegree(), &merged);
  ExpectLog(merged, {{2, 1, 60, TMoveKind::mkJump},
                     {2, 5, 60, TMoveKind::mkFeed},
                     {2, 5, 60, TMoveKind::mkJump},
                     {2, 7, 60, TMoveKind::mkFeed}});
}

TEST(MoveLogMerging, ACurveKeepsAPlaceWhereAChordWouldStrayTooFar) {
  // Half circles of radius 10 mm in 18 and in 1 degree segments. An
  // 18-degree chord strays 10 (1 - cos 9) = 0.123 mm from the circle: each
  // is kept. The 1-degree ones merge while a chord strays less than
  // 0.0265 mm, about 8 degrees of arc: fewer than 180 / 6 places are left,
  // and every place of the run lies that close to the merged path.
  for (const char* angle : {"18", "1"}) {
    SCOPED_TRACE(angle);
    RunSettings s = OneMmPerDegree();
    s.maxAngle = angle;
    const char* program = "G0 X0 Y0 Z56\nG2 X20 Y0 I10 J0 F100\n";
    TMoveLog every, merged;
    merged.MergeWithin(PreviewFileMergeShare());
    ConvertText(program, s, &every);
    ConvertText(program, s, &merged);
    const std::size_t segments = std::string(angle) == "18" ? 10 : 180;
    ASSERT_EQ(every.size(), 1u + segments);
    if (segments == 10) {
      EXPECT_EQ(merged.size(), every.size());
    } else {
      EXPECT_LT(merged.size(), 1u + 180u / 6u);
      EXPECT_GT(merged.size(), 1u + 180u / 10u);
    }
    EXPECT_EQ(merged.back().x, every.back().x);
    EXPECT_EQ(merged.back().angle, every.back().angle);
    // A degree counts 56 * pi / 180 mm at the cut's radius.
    const double mm = 56.0 * 3.14159265358979 / 180.0;
    for (const TLoggedMove& m : every) {
      double nearest = 1e9;
      for (std::size_t i = 1; i < merged.size(); ++i) {
        const TLoggedMove &a = merged[i - 1], &b = merged[i];
        const double dx = b.x - a.x, da = (b.angle - a.angle) * mm;
        const double px = m.x - a.x, pa = (m.angle - a.angle) * mm;
        const double l2 = dx * dx + da * da;
        const double t = l2 > 0 ? std::clamp((px * dx + pa * da) / l2, 0.0, 1.0) : 0.0;
        nearest = std::min(nearest, std::hypot(px - t * dx, pa - t * da));
      }
      EXPECT_LT(nearest, 0.0266);
    }
  }
}

}  // namespace
}  // namespace torvel
