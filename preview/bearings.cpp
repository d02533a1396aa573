/*
 * Builds the orientation marks added to a view's picture: an axis triad, the rotary turn arrow,
 * the rotary zero tick, a scale bar and the job's text. Each function appends polylines to the
 * picture's `front` (the zero tick may go to `behind`) and labels. Directions come from the
 * panel's view, and model points go through `panel.Place`. A length given in pixels is turned into
 * millimetres by dividing by `panel.scale`, so it keeps its pixel size at any zoom. The helpers in
 * the anonymous namespace build offsets, arrowheads and rings in pixel space.
 */
#include "preview/bearings.h"

#include <cmath>

#include "conversion/text.h"
#include "preview/label_text.h"

namespace torvel {
namespace {

constexpr float kHeadLength = 10.0f;      // pixels
constexpr double kHeadSpread = 25.0;      // degrees either side of the shaft
constexpr double kEndOn = 0.25;           // shown share of an axis seen along its length
constexpr float kEndOnRadius = 4.0f;      // pixels

TPoint2 Offset(TPoint2 p, double dx, double dy) {
  return {static_cast<float>(p.x + dx), static_cast<float>(p.y + dy)};
}

// An arrowhead at `tip` for a shaft running along (ux, uy), a unit vector
// in pixels.
std::vector<TPoint2> Head(TPoint2 tip, double ux, double uy) {
  // The two barbs are the reversed shaft direction turned by +25° and −25°, each 10 pixels long,
  // and the polyline runs barb, tip, barb so that one stroke draws the head. With u = (1, 0), b is
  // (−1, 0) and the barbs land about (−9.06, −4.23) and (−9.06, 4.23) from the tip.
  const double c = std::cos(kHeadSpread * kRadians), s = std::sin(kHeadSpread * kRadians);
  // Back along the shaft, turned either way.
  const double bx = -ux, by = -uy;
  return {Offset(tip, kHeadLength * (bx * c - by * s), kHeadLength * (bx * s + by * c)), tip,
          Offset(tip, kHeadLength * (bx * c + by * s), kHeadLength * (-bx * s + by * c))};
}

std::vector<TPoint2> Ring(TPoint2 centre, float radius) {
  std::vector<TPoint2> points;
  // Seventeen points, with the last equal to the first, so the polyline closes.
  constexpr int kSteps = 16;
  for (int i = 0; i <= kSteps; ++i) {
    const double a = 360.0 * i / kSteps * kRadians;
    points.push_back(Offset(centre, radius * std::cos(a), radius * std::sin(a)));
  }
  return points;
}

// The screen direction of a model direction, in pixels a millimetre.
void OnScreen(const TPanel& panel, const TPoint3& d, double& dx, double& dy) {
  // Pixel y grows downward, so the view's up component is negated. The result is not multiplied by
  // `panel.scale`; callers scale it to pixels themselves, as the triad does with kTriadLength.
  dx = panel.view.Across(d);
  dy = -panel.view.Up(d);
}

std::string Letter(char letter) { return std::string(1, letter); }

}  // namespace

void AddAxisTriad(const TPanel& panel, TPoint2 origin, TViewPicture& picture) {
  struct TAxis {
    char name;
    TPoint3 direction;
  };
  constexpr TAxis kAxes[] = {{'X', {1, 0, 0}}, {'Y', {0, 1, 0}}, {'Z', {0, 0, 1}}};
  for (const TAxis& axis : kAxes) {
    double dx = 0, dy = 0;
    OnScreen(panel, axis.direction, dx, dy);
    // `shown` is the projected length of the unit axis. Below kEndOn the arrow would be too short
    // to read: at 0.25 it would be only 7 of its 28 pixels.
    const double shown = std::hypot(dx, dy);
    if (shown < kEndOn) {
      picture.front.push_back({TInk::inMark, Ring(origin, kEndOnRadius)});
      // The depth's sign picks the inner mark: a negative depth gets a 1-pixel ring, otherwise a
      // cross whose diagonals reach 2.8 pixels out each way.
      if (panel.view.Depth(axis.direction) < 0.0) {
        picture.front.push_back({TInk::inMark, Ring(origin, 1.0f)});
      } else {
        const float d = kEndOnRadius * 0.7f;
        picture.front.push_back({TInk::inMark, {Offset(origin, -d, -d), Offset(origin, d, d)}});
        picture.front.push_back({TInk::inMark, {Offset(origin, -d, d), Offset(origin, d, -d)}});
      }
      picture.labels.push_back({Letter(axis.name), origin.x - 18.0f, origin.y + 16.0f});
      continue;
    }
    const double ux = dx / shown, uy = dy / shown;
    // The tip lies at kTriadLength times the projected vector, so a foreshortened axis draws
    // shorter than 28 pixels while its head stays 10 pixels long.
    const TPoint2 tip = Offset(origin, kTriadLength * dx, kTriadLength * dy);
    picture.front.push_back({TInk::inMark, {origin, tip}});
    picture.front.push_back({TInk::inMark, Head(tip, ux, uy)});
    // The label sits 9 pixels beyond the tip along the shaft, then 4 left and 5 down, because a
    // label's point is the left end of its baseline.
    const TPoint2 at = Offset(tip, 9.0 * ux - 4.0, 9.0 * uy + 5.0);
    picture.labels.push_back({Letter(axis.name), at.x, at.y});
  }
}

void AddTurnArrow(const TPanel& panel, const TCylinder& bar, double reach, char letter,
                  TViewPicture& picture) {
  // The radius is in millimetres: the path's reach plus the 10-pixel gap converted at the panel's
  // scale.
  const double radius = reach + kTurnArrowGap / panel.scale;
  std::vector<TPoint2> arc;
  constexpr double kStep = 5.0;
  // (135 − 75) / 5 gives 12 steps and 13 points, with both end angles included.
  const int steps = static_cast<int>(std::lround((kTurnArrowFrom - kTurnArrowTo) / kStep));
  // A reversed machine turns the other way: the same arc, run back.
  const bool reversed = panel.turn < 0;
  // A standard machine runs from 135° down to 75°, a reversed one from 75° up to 135°. The head
  // goes on the arc's last point.
  const double from = reversed ? kTurnArrowTo : kTurnArrowFrom;
  const double step = reversed ? kStep : -kStep;
  for (int i = 0; i <= steps; ++i)
    arc.push_back(panel.Place(OnCylinder(bar.x1, from + i * step, radius)));
  // Along the arc as the angle on the part falls (rises when reversed):
  // the way a positive turn carries the tool over the part.
  const double a = (reversed ? kTurnArrowFrom : kTurnArrowTo) * kRadians;
  // The head follows the tangent at the last angle, in the sense the arc was run. On a standard
  // machine at 75° this is (0, −cos 75°, sin 75°).
  const double sense = reversed ? 1.0 : -1.0;
  double dx = 0, dy = 0;
  OnScreen(panel, {0.0, sense * std::cos(a), -sense * std::sin(a)}, dx, dy);
  const double shown = std::hypot(dx, dy);
  const TPoint2 tip = arc.back();
  picture.front.push_back({TInk::inTurn, std::move(arc)});
  // The head is skipped when that tangent projects to nothing, which also keeps the division by
  // `shown` defined.
  if (shown > 0.0) picture.front.push_back({TInk::inTurn, Head(tip, dx / shown, dy / shown)});
  // The label goes at the arc's middle angle, 105°, shifted 30 pixels left.
  const TPoint2 mid =
      panel.Place(OnCylinder(bar.x1, (kTurnArrowFrom + kTurnArrowTo) / 2.0, radius));
  picture.labels.push_back({"+" + Letter(letter), mid.x - 30.0f, mid.y + 5.0f});
}

void AddZeroTick(const TPanel& panel, const TCylinder& bar, char letter, bool seesThrough,
                 TViewPicture& picture) {
  // PartAngle(0) is `topAngle`, where the tool touches the part at rotary 0, so the tick follows
  // the angle shown on top.
  const double angle = panel.PartAngle(0.0);
  const TPoint2 inner = panel.Place(OnCylinder(bar.x1, angle, bar.r));
  const TPoint2 outer =
      panel.Place(OnCylinder(bar.x1, angle, bar.r + kZeroTickLength / panel.scale));
  // Only a see-through view can put the tick in `behind`, which is drawn before the surface fill.
  const bool behind = seesThrough && Behind(panel.view, angle);
  (behind ? picture.behind : picture.front).push_back({TInk::inSeam, {inner, outer}});
  const double dx = outer.x - inner.x, dy = outer.y - inner.y, length = std::hypot(dx, dy);
  // A tick of zero on-screen length falls back to pointing straight up, so the label still gets a
  // direction.
  const double ux = length > 0.0 ? dx / length : 0.0, uy = length > 0.0 ? dy / length : -1.0;
  // Text grows to the right: on the left it ends by the tick.
  const TPoint2 at = Offset(outer, 6.0 * ux - (ux < 0.0 ? 40.0 : 0.0), 6.0 * uy + 5.0);
  picture.labels.push_back({Letter(letter) + " 0\xC2\xB0", at.x, at.y});
}

double ScaleLength(double pixelsPerMm, double maxPixels) {
  // `most` is the longest bar in millimetres. A zero, negative, NaN or infinite quotient gives 0,
  // and no bar is drawn. At 3 px/mm and 100 pixels, `most` is 33.3 and `power` is 10: 50 is too
  // long, 20 fits, giving a 60-pixel bar.
  const double most = maxPixels / pixelsPerMm;
  if (!(most > 0.0) || !std::isfinite(most)) return 0.0;
  const double power = std::pow(10.0, std::floor(std::log10(most)));
  for (double m : {5.0, 2.0, 1.0}) {
    // A hair of slack, so that a power of ten that fits exactly is taken.
    if (m * power <= most * (1.0 + 1e-9)) return m * power;
  }
  return power;
}

void AddScaleBar(const TPanel& panel, TPoint2 at, bool fromRight, TViewPicture& picture) {
  const double length = ScaleLength(panel.scale, kScaleBarMax);
  if (!(length > 0.0)) return;
  const float pixels = static_cast<float>(length * panel.scale);
  const float x0 = fromRight ? at.x - pixels : at.x, x1 = x0 + pixels, y = at.y;
  // The end ticks rise 4 pixels, since y grows downward.
  picture.front.push_back({TInk::inMark, {{x0, y - 4.0f}, {x0, y}, {x1, y}, {x1, y - 4.0f}}});
  // One decimal per power of ten below 1: a length of 20 gets 0 decimals, 0.5 gets 1, and 0.02
  // gets 2. The 1e-9 keeps a log10 that lands just under an integer, as for 0.1, from adding a
  // digit.
  const int decimals = std::max(0, -static_cast<int>(std::floor(std::log10(length) + 1e-9)));
  picture.labels.push_back({FormatFixed(length, decimals) + " mm", x0, y - 8.0f});
}

void AddJobFacts(const TPanel& panel, const TRunFigures& figures, const TRange& jobX,
                 TViewPicture& picture) {
  // The file name is shown only when one is set, 8 pixels in from the panel's left at a fixed y of
  // 38.
  if (!figures.outputFile.empty())
    picture.labels.push_back({ShownFileName(figures.outputFile), panel.left + 8.0f, 38.0f});
  const float x = panel.left + 140.0f, y = panel.top + panel.height;
  // A negative surface radius still gives a positive diameter.
  picture.labels.push_back(
      {"surface diameter " + FormatFixed(2.0 * std::fabs(figures.surfaceRadius), 2) + " mm", x,
       y - 26.0f});
  // The job's extent is written only when the range has a min, and its max is read along with it.
  if (jobX.min) {
    picture.labels.push_back({"job " + Letter(kBarAxis) + " " + FormatFixed(*jobX.min, 2) +
                                  " to " + FormatFixed(*jobX.max, 2) + " mm",
                              x, y - 10.0f});
  }
}

}  // namespace torvel
