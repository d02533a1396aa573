#include "preview/z_heights.h"

#include <cmath>
#include <string>

#include "conversion/text.h"
#include "preview/panel.h"

namespace torvel {
namespace {

// The layout, in pixels: +Z up the left edge, the bar, the radius beside
// it, then a column of labels on the lines they name.
constexpr float kZArrowX = 24.0f;
constexpr float kSurfaceY = 60.0f;
constexpr float kCentreX = 176.0f, kCentreY = kSurfaceY + kZHeightsRadius;
constexpr float kLinesFrom = kCentreX - kZHeightsRadius - 16.0f;
constexpr float kLinesTo = kZHeightsWidth - 16.0f;
constexpr float kRadiusX = kCentreX + kZHeightsRadius + 20.0f;
constexpr float kLabelX = kRadiusX + 20.0f;
constexpr float kAbove = 8.0f, kBelow = 24.0f;  // a label's baseline from its line
constexpr float kLineStep = 20.0f;              // from one line of a label to the next
constexpr float kHead = 9.0f, kCross = 6.0f;
constexpr int kCircleSteps = 144;

// As the output writes millimetres: four places, no trailing zeros.
std::string Millimetres(double value) { return FormatGeneral(RoundTripFixed(value, 4)); }

TPolyline Line(TInk ink, TPoint2 a, TPoint2 b) { return {ink, {a, b}}; }

// An open arrowhead at `tip`, pointing up (dir -1) or down (dir +1).
TPolyline Head(TPoint2 tip, float dir) {
  return {
      TInk::inMark,
      {{tip.x - kHead / 2, tip.y - dir * kHead}, tip, {tip.x + kHead / 2, tip.y - dir * kHead}}};
}

std::vector<TPoint2> Circle() {
  std::vector<TPoint2> points;
  for (int i = 0; i < kCircleSteps; ++i) {
    const double a = 360.0 * i / kCircleSteps * kRadians;
    points.push_back({static_cast<float>(kCentreX + kZHeightsRadius * std::cos(a)),
                      static_cast<float>(kCentreY - kZHeightsRadius * std::sin(a))});
  }
  return points;
}

// The two lines of a box's words, above or below the line they name.
void AddWords(TViewPicture& view, const TZWords& words, double value, float lineY, bool above) {
  const float first = above ? lineY - kAbove - kLineStep : lineY + kBelow;
  view.labels.push_back({words.first, kLabelX, first});
  view.labels.push_back(
      {std::string(words.second) + ": " + Millimetres(value), kLabelX, first + kLineStep});
}

}  // namespace

TPicture ZHeightsPicture(const TZHeights& heights) {
  TViewPicture view;
  view.width = kZHeightsWidth;
  view.height = kZHeightsHeight;

  const std::vector<TPoint2> circle = Circle();
  view.surfaces.push_back(circle);
  TPolyline outline{TInk::inOutline, circle};
  outline.points.push_back(circle.front());
  view.front.push_back(outline);

  // The flat program's surface touches the bar's top: the sheet before it is rolled on.
  view.front.push_back(Line(TInk::inMark, {kLinesFrom, kSurfaceY}, {kLinesTo, kSurfaceY}));
  view.front.push_back(Line(TInk::inCentreline, {kLinesFrom, kCentreY}, {kLinesTo, kCentreY}));
  view.front.push_back(
      Line(TInk::inMark, {kCentreX - kCross, kCentreY}, {kCentreX + kCross, kCentreY}));
  view.front.push_back(
      Line(TInk::inMark, {kCentreX, kCentreY - kCross}, {kCentreX, kCentreY + kCross}));

  const float bottom = kCentreY + kZHeightsRadius;
  view.front.push_back(Line(TInk::inMark, {kZArrowX, bottom}, {kZArrowX, kSurfaceY}));
  view.front.push_back(Head({kZArrowX, kSurfaceY}, -1.0f));
  view.labels.push_back({"+Z", kZArrowX - 12.0f, kSurfaceY - 16.0f});

  view.front.push_back(Line(TInk::inMark, {kRadiusX, kCentreY}, {kRadiusX, kSurfaceY}));
  view.front.push_back(Head({kRadiusX, kSurfaceY}, -1.0f));
  view.front.push_back(Head({kRadiusX, kCentreY}, 1.0f));

  const double radius = heights.surfaceZ - heights.inputAxisZ;
  const double surfaceOut = heights.surfaceZ - heights.inputAxisZ + heights.outputAxisZ;
  view.labels.push_back(
      {"(Z " + Millimetres(surfaceOut) + " in the Output File)", kLabelX, kSurfaceY + kBelow});
  view.labels.push_back(
      {"nominal radius " + Millimetres(radius) + " mm", kLabelX, kSurfaceY + kBelow + 30.0f});
  AddWords(view, kSurfaceWords, heights.surfaceZ, kSurfaceY, true);
  AddWords(view, kInputAxisWords, heights.inputAxisZ, kCentreY, true);
  AddWords(view, kOutputAxisWords, heights.outputAxisZ, kCentreY, false);

  TPicture picture;
  picture.width = kZHeightsWidth;
  picture.height = kZHeightsHeight;
  picture.views.push_back(std::move(view));
  return picture;
}

}  // namespace torvel
