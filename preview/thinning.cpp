#include "preview/thinning.h"

namespace torvel {

void TStrokeBuilder::LineTo(TPoint2 p, TInk ink) {
  if (!havePlace_) {
    JumpTo(p);
    return;
  }
  if (stroke_.points.empty() || ink != stroke_.ink) {
    Finish();
    stroke_.ink = ink;
    stroke_.points.push_back(place_);
  }
  const TPoint2 kept = stroke_.points.back();
  const float dx = p.x - kept.x, dy = p.y - kept.y;
  placeDropped_ = dx * dx + dy * dy < minStep2_;
  if (!placeDropped_) stroke_.points.push_back(p);
  place_ = p;
}

void TStrokeBuilder::JumpTo(TPoint2 p) {
  Finish();
  place_ = p;
  havePlace_ = true;
}

void TStrokeBuilder::Finish() {
  if (placeDropped_) stroke_.points.push_back(place_);
  placeDropped_ = false;
  // Copied at its size: the builder's own points keep their room for the
  // next stroke, and the picture holds no slack.
  if (stroke_.points.size() >= 2)
    (IsBehind(stroke_.ink) ? behind_ : front_).push_back({stroke_.ink, stroke_.points});
  stroke_.points.clear();
}

}  // namespace torvel
