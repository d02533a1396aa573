// The wrapped path as the run logs it for a preview.
#include <gtest/gtest.h>

#include "conversion/run.h"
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

}  // namespace
}  // namespace torvel
