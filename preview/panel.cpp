/*
 * Maps model millimetres to pixels for one panel. Fit sets the scale and the model centre from a
 * box, and Place then projects each point with them, so Fit must run first for the drawing to land
 * in the panel. ViewOf starts an empty picture of the same rectangle.
 */
#include "preview/panel.h"

#include <algorithm>

namespace torvel {

TPoint2 TPanel::Place(const TPoint3& p) const {
  // This is the centre of the drawing area below the title strip, which runs from top + kTitleRoom
  // to top + height. Up is negated for y-down pixels.
  const double cx = left + width / 2.0, cy = top + kTitleRoom / 2.0 + height / 2.0;
  return {static_cast<float>(cx + (view.Across(p) - uMid) * scale),
          static_cast<float>(cy - (view.Up(p) - vMid) * scale)};
}

void TPanel::Fit(double x0, double x1, double r, double zoom) {
  double uLow = 1e300, uHigh = -1e300, vLow = 1e300, vHigh = -1e300;
  for (double x : {x0, x1}) {
    for (double y : {-r, r}) {
      for (double z : {-r, r}) {
        const TPoint3 p{x, y, z};
        uLow = std::min(uLow, view.Across(p));
        uHigh = std::max(uHigh, view.Across(p));
        vLow = std::min(vLow, view.Up(p));
        vHigh = std::max(vHigh, view.Up(p));
      }
    }
  }
  uMid = (uLow + uHigh) / 2.0;
  vMid = (vLow + vHigh) / 2.0;
  // The smaller of the two fits wins, so the box fits both ways; a zero extent is floored at 1e-9.
  // A 400-pixel width over 100 mm gives (400 − 48) / 100 = 3.52 px/mm.
  const double room = std::min((width - 2.0 * kMargin) / std::max(uHigh - uLow, 1e-9),
                               (height - kTitleRoom - 2.0 * kMargin) /
                                   std::max(vHigh - vLow, 1e-9));
  // Zoom is applied after fitting, so a zoom above 1 lets the box spill past the margins.
  scale = std::max(room, 1e-9) * zoom;
}

TViewPicture ViewOf(const TPanel& panel) {
  TViewPicture view;
  view.left = panel.left;
  view.top = panel.top;
  view.width = panel.width;
  view.height = panel.height;
  return view;
}

}  // namespace torvel
