// Thinning keeps what a screen can show and every stroke's ends.
#include <gtest/gtest.h>

#include <random>

#include "preview/thinning.h"

namespace torvel {
namespace {

TEST(Thinning, PointsFinerThanThePixelAreDroppedButTheStrokeEndsStay) {
  std::vector<TPolyline> behind, front;
  {
    TStrokeBuilder strokes(behind, front, 0.5f);
    strokes.JumpTo({0, 0});
    // 640 steps of 1/64 px: one kept every 0.5 px, the last among them.
    for (int i = 1; i <= 640; ++i) strokes.LineTo({i / 64.0f, 0}, TInk::inFeed);
    strokes.LineTo({10, 5}, TInk::inRapid);
  }
  ASSERT_EQ(front.size(), 2u);
  EXPECT_TRUE(behind.empty());
  const std::vector<TPoint2>& feed = front[0].points;
  EXPECT_EQ(front[0].ink, TInk::inFeed);
  EXPECT_EQ(feed.size(), 21u);
  EXPECT_EQ(feed.front().x, 0.0f);
  EXPECT_EQ(feed.back().x, 10.0f);
  for (std::size_t i = 1; i < feed.size(); ++i)
    EXPECT_EQ(feed[i].x - feed[i - 1].x, 0.5f) << "point " << i;
  // The rapid starts where the feed ended.
  EXPECT_EQ(front[1].ink, TInk::inRapid);
  ASSERT_EQ(front[1].points.size(), 2u);
  EXPECT_EQ(front[1].points[0].x, 10.0f);
  EXPECT_EQ(front[1].points[1].y, 5.0f);
}

TEST(Thinning, AJumpLeavesNoLineAndAPathOfOnePlaceNoStroke) {
  std::vector<TPolyline> behind, front;
  {
    TStrokeBuilder strokes(behind, front, 0.5f);
    strokes.JumpTo({0, 0});
    strokes.LineTo({5, 0}, TInk::inFeed);
    strokes.JumpTo({50, 50});
    strokes.JumpTo({60, 60});
    strokes.LineTo({60, 70}, TInk::inFeedBehind);
  }
  ASSERT_EQ(front.size(), 1u);
  ASSERT_EQ(behind.size(), 1u);
  EXPECT_EQ(front[0].points.back().x, 5.0f);
  EXPECT_EQ(behind[0].points.front().x, 60.0f);
}

// Where a random path changes ink, side or jumps, and where it ends, is
// exactly where a stroke starts or ends, however dense the path.
TEST(Thinning, EveryStrokeOfARandomPathKeepsItsEnds) {
  std::mt19937 random(7);
  std::uniform_real_distribution<float> step(-0.4f, 0.4f);
  std::uniform_int_distribution<int> change(0, 60);
  struct TExpectedStroke {
    TPoint2 first, last;
    TInk ink;
    bool behind;
  };
  std::vector<TExpectedStroke> expected;
  std::vector<TPolyline> behind, front;
  {
    TStrokeBuilder strokes(behind, front, 0.5f);
    TPoint2 p{100, 100};
    strokes.JumpTo(p);
    TInk ink = TInk::inFeed;
    bool isBehind = false, open = false;
    for (int i = 0; i < 20000; ++i) {
      const int c = change(random);
      if (c == 0) {
        p = {p.x + 30, p.y};
        strokes.JumpTo(p);
        open = false;
        continue;
      }
      if (c == 1) ink = ink == TInk::inFeed ? TInk::inRapid : TInk::inFeed;
      if (c == 2) isBehind = !isBehind;
      if (c == 1 || c == 2) open = false;
      const TPoint2 from = p;
      p = {p.x + step(random), p.y + step(random)};
      // Behind the surface the ink is the faint one of its kind.
      const TInk drawn =
          !isBehind ? ink : ink == TInk::inFeed ? TInk::inFeedBehind : TInk::inRapidBehind;
      strokes.LineTo(p, drawn);
      if (!open) expected.push_back({from, p, drawn, isBehind});
      expected.back().last = p;
      open = true;
    }
  }
  std::size_t f = 0, b = 0;
  for (const TExpectedStroke& e : expected) {
    const TPolyline& got = e.behind ? behind.at(b++) : front.at(f++);
    EXPECT_EQ(got.ink, e.ink);
    EXPECT_EQ(got.points.front().x, e.first.x);
    EXPECT_EQ(got.points.front().y, e.first.y);
    EXPECT_EQ(got.points.back().x, e.last.x);
    EXPECT_EQ(got.points.back().y, e.last.y);
  }
  EXPECT_EQ(f, front.size());
  EXPECT_EQ(b, behind.size());
}

}  // namespace
}  // namespace torvel
