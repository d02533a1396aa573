// Thinning a dense toolpath to what a screen can show: a point closer than
// a fraction of a pixel to the last one kept adds nothing visible.
#pragma once

#include <vector>

#include "preview/picture.h"

namespace torvel {

// Builds strokes from the tool's successive places on screen. A stroke is
// a run of lines of one ink; its first and last points are always kept,
// so corners where the ink changes and the ends of the path stay exact.
class TStrokeBuilder {
 public:
  TStrokeBuilder(std::vector<TPolyline>& behind, std::vector<TPolyline>& front, float minStep)
      : behind_(behind), front_(front), minStep2_(minStep * minStep) {}
  ~TStrokeBuilder() { Finish(); }
  TStrokeBuilder(const TStrokeBuilder&) = delete;
  TStrokeBuilder& operator=(const TStrokeBuilder&) = delete;

  // The tool reaches `p` with a line of `ink`; its stroke goes behind the
  // surface when the ink says so.
  void LineTo(TPoint2 p, TInk ink);
  // The tool reaches `p` without a line.
  void JumpTo(TPoint2 p);

 private:
  // Ends the stroke being built.
  void Finish();

  std::vector<TPolyline>& behind_;
  std::vector<TPolyline>& front_;
  float minStep2_;
  TPolyline stroke_{TInk::inFeed, {}};
  bool havePlace_ = false;
  TPoint2 place_{0, 0};      // the tool's last place, kept or not
  bool placeDropped_ = false;  // it was not kept in the stroke
};

}  // namespace torvel
