#include "preview/projection.h"

#include <algorithm>
#include <cmath>

#include "preview/bearings.h"
#include "preview/panel.h"
#include "preview/thinning.h"

namespace torvel {
namespace {

constexpr int kCircleSteps = 96;

TInk InkOf(TMoveKind kind, bool behind) {
  if (kind == TMoveKind::mkRapid) return behind ? TInk::inRapidBehind : TInk::inRapid;
  return behind ? TInk::inFeedBehind : TInk::inFeed;
}

// A direction on the bar's section: the sine and cosine of a part angle.
struct TSection {
  double s, c;
  TSection Turned(double cosTurn, double sinTurn) const {
    return {s * cosTurn + c * sinTurn, c * cosTurn - s * sinTurn};
  }
};

TPoint2 PlaceOnBar(const TPanel& panel, double x, double radius, TSection at) {
  return panel.Place({x, radius * at.s, radius * at.c});
}

// Behind the surface halfway between two directions less than half a turn
// apart: their sum points the way of the angle between them.
bool BehindBetween(const TView& view, TSection a, TSection b) {
  return view.depth.y * (a.s + b.s) + view.depth.z * (a.c + b.c) > 0.0;
}

// The path in both views in one pass. The isometric view's part angles
// are the end view's turned by a constant, so one sine and cosine a place
// serves both; the pieces of a long turn step by one small turn.
void DrawPaths(const TMoveLog& moves, const TPanel& end, const TPanel& iso, float minStep,
               TViewPicture& endPicture, TViewPicture& isoPicture) {
  TStrokeBuilder endStrokes(endPicture.behind, endPicture.front, minStep);
  TStrokeBuilder isoStrokes(isoPicture.behind, isoPicture.front, minStep);
  const double shift = (iso.topAngle - end.topAngle) * kRadians;
  const double cosShift = std::cos(shift), sinShift = std::sin(shift);
  const TLoggedMove* last = nullptr;
  TSection lastEnd{0, 1}, lastIso{0, 1};
  for (const TLoggedMove& m : moves) {
    const double a = end.PartAngle(m.angle) * kRadians;
    const TSection atEnd{std::sin(a), std::cos(a)};
    const TSection atIso = atEnd.Turned(cosShift, sinShift);
    if (m.kind == TMoveKind::mkJump || last == nullptr) {
      endStrokes.JumpTo(PlaceOnBar(end, m.x, m.radius, atEnd));
      isoStrokes.JumpTo(PlaceOnBar(iso, m.x, m.radius, atIso));
    } else {
      // The axes move together in proportion: a long turn is a helix.
      const double turn = static_cast<double>(m.angle) - last->angle;
      // A move of many turns covers the bar long before its last piece: a
      // cap keeps a program in microns without decimal points drawable.
      const int pieces = static_cast<int>(
          std::clamp(std::ceil(std::fabs(turn) / kMaxDegreesPerLine), 1.0, kMaxPiecesPerMove));
      const double step = -end.turn * turn / pieces * kRadians;
      const double cosStep = pieces > 1 ? std::cos(step) : 1.0;
      const double sinStep = pieces > 1 ? std::sin(step) : 0.0;
      TSection fromEnd = lastEnd, fromIso = lastIso;
      for (int i = 1; i <= pieces; ++i) {
        const bool lastPiece = i == pieces;
        const TSection toEnd = lastPiece ? atEnd : fromEnd.Turned(cosStep, sinStep);
        const TSection toIso = lastPiece ? atIso : fromIso.Turned(cosStep, sinStep);
        const double t = static_cast<double>(i) / pieces;
        const auto at = [&](float from, float to) {
          return lastPiece ? to : from + (static_cast<double>(to) - from) * t;
        };
        const double x = at(last->x, m.x), radius = at(last->radius, m.radius);
        endStrokes.LineTo(PlaceOnBar(end, x, radius, toEnd), InkOf(m.kind, false));
        isoStrokes.LineTo(PlaceOnBar(iso, x, radius, toIso),
                          InkOf(m.kind, BehindBetween(iso.view, fromIso, toIso)));
        fromEnd = toEnd;
        fromIso = toIso;
      }
    }
    last = &m;
    lastEnd = atEnd;
    lastIso = atIso;
  }
}

std::vector<TPoint2> Circle(const TPanel& panel, double x, double r) {
  std::vector<TPoint2> points;
  for (int i = 0; i <= kCircleSteps; ++i)
    points.push_back(panel.Place(OnCylinder(x, 360.0 * i / kCircleSteps, r)));
  return points;
}

// The convex outline around `points` (monotone chain).
std::vector<TPoint2> Hull(std::vector<TPoint2> points) {
  std::sort(points.begin(), points.end(),
            [](TPoint2 a, TPoint2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
  const auto cross = [](TPoint2 o, TPoint2 a, TPoint2 b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
  };
  std::vector<TPoint2> hull(2 * points.size());
  std::size_t k = 0;
  for (std::size_t i = 0; i < points.size(); ++i) {
    while (k >= 2 && cross(hull[k - 2], hull[k - 1], points[i]) <= 0) --k;
    hull[k++] = points[i];
  }
  for (std::size_t i = points.size() - 1, t = k + 1; i-- > 0;) {
    while (k >= t && cross(hull[k - 2], hull[k - 1], points[i]) <= 0) --k;
    hull[k++] = points[i];
  }
  hull.resize(k > 1 ? k - 1 : k);
  return hull;
}

// Where the job lies along the bar: both ends of every feed move. Rapids
// to a parking place are no part of it.
TRange FeedRangeX(const TMoveLog& moves) {
  TRange x;
  const TLoggedMove* last = nullptr;
  for (const TLoggedMove& m : moves) {
    if (m.kind == TMoveKind::mkFeed) {
      x.Note(m.x);
      if (last) x.Note(last->x);
    }
    last = &m;
  }
  return x;
}

// The nominal surface: a bar a little longer than the job (or, with no
// feed move, than the path), a tenth of its radius at least at each end.
TCylinder BarOf(const TRange& job, const TRunFigures& f) {
  double r = std::fabs(f.surfaceRadius);
  if (!(r > 0.0) || !std::isfinite(r)) r = 1.0;
  const TRange& along = job.min ? job : f.x;
  const double x0 = along.min.value_or(0.0), x1 = along.max.value_or(0.0);
  const double overhang = std::max(0.05 * (x1 - x0), 0.1 * r);
  return {x0 - overhang, x1 + overhang, r};
}

// Which colour is which, at the view's lower left.
void AddLegend(const TPanel& panel, TViewPicture& picture) {
  const float x = panel.left + 12.0f, y = panel.top + panel.height - 30.0f;
  picture.front.push_back({TInk::inFeed, {{x, y}, {x + 28.0f, y}}});
  picture.labels.push_back({"feed", x + 34.0f, y + 4.0f});
  picture.front.push_back({TInk::inRapid, {{x, y + 16.0f}, {x + 28.0f, y + 16.0f}}});
  picture.labels.push_back({"rapid", x + 34.0f, y + 20.0f});
}

// The end view up to its path: the bar's end face, under the path.
TViewPicture BeginEndView(const TCylinder& c, TPanel& panel, double reach, double zoom) {
  TViewPicture picture = ViewOf(panel);
  panel.Fit(c.x1, c.x1, reach, zoom);
  picture.surfaces.push_back(Circle(panel, c.x1, c.r));
  return picture;
}

// Over the path: the face's edge, the centre, the marks and the names.
void FinishEndView(const TCylinder& c, const TPanel& panel, double reach, char letter,
                   TViewPicture& picture) {
  picture.front.push_back({TInk::inOutline, Circle(panel, c.x1, c.r)});
  const TPoint2 centre = panel.Place({c.x1, 0, 0});
  const float tick = 5.0f;
  picture.front.push_back({TInk::inCentreline, {{centre.x - tick, centre.y}, {centre.x + tick, centre.y}}});
  picture.front.push_back({TInk::inCentreline, {{centre.x, centre.y - tick}, {centre.x, centre.y + tick}}});
  AddZeroTick(panel, c, letter, false, picture);
  AddTurnArrow(panel, c, reach, letter, picture);
  const float bottom = panel.top + panel.height;
  AddAxisTriad(panel, {panel.left + panel.width - 40.0f, bottom - 40.0f}, picture);
  AddScaleBar(panel, {panel.left + 12.0f, bottom - 16.0f}, false, picture);
  picture.labels.push_back({"End view", panel.left + 8.0f, 18.0f});
  picture.labels.push_back({std::string("seen from +") + kBarAxis, panel.left + 8.0f, 38.0f});
}

// The isometric view up to its path: the bar's outline, under the path.
TViewPicture BeginIsometricView(const TCylinder& c, TPanel& panel, double reach, double zoom) {
  TViewPicture picture = ViewOf(panel);
  panel.Fit(c.x0, c.x1, reach, zoom);
  std::vector<TPoint2> both = Circle(panel, c.x0, c.r), far = Circle(panel, c.x1, c.r);
  both.insert(both.end(), far.begin(), far.end());
  picture.surfaces.push_back(Hull(both));
  return picture;
}

// Over the path: the bar's edges, its centreline, the marks and the names.
void FinishIsometricView(const TCylinder& c, const TPanel& panel, char letter,
                         TViewPicture& picture) {
  std::vector<TPoint2> outline = picture.surfaces.front();
  outline.push_back(outline.front());
  picture.front.push_back({TInk::inOutline, std::move(outline)});
  picture.front.push_back({TInk::inOutline, Circle(panel, c.x0, c.r)});
  picture.front.push_back({TInk::inOutline, Circle(panel, c.x1, c.r)});
  picture.front.push_back({TInk::inCentreline, {panel.Place({c.x0, 0, 0}), panel.Place({c.x1, 0, 0})}});
  AddZeroTick(panel, c, letter, true, picture);
  const float right = panel.left + panel.width, bottom = panel.top + panel.height;
  AddAxisTriad(panel, {right - 40.0f, panel.top + 84.0f}, picture);
  AddScaleBar(panel, {right - 16.0f, bottom - 16.0f}, true, picture);
  picture.labels.push_back({"Isometric view", panel.left + 8.0f, 18.0f});
  AddLegend(panel, picture);
}

float EndViewWidth(const TViewSetup& setup) {
  return std::min(static_cast<float>(setup.height), setup.width * 0.4f);
}

}  // namespace

TPoint3 OnCylinder(double x, double angleDegrees, double radius) {
  const double a = angleDegrees * kRadians;
  return {x, radius * std::sin(a), radius * std::cos(a)};
}

double FacingAngle(const TView& view) {
  // The face whose outward normal (0, sin a, cos a) points most towards the
  // viewer, against the depth direction.
  return std::atan2(-view.depth.y, -view.depth.z) / kRadians;
}

bool Behind(const TView& view, double angleDegrees) {
  const TPoint3 normal = OnCylinder(0.0, angleDegrees, 1.0);
  return view.Depth(normal) > 0.0;
}

TView EndView() { return {{0, 1, 0}, {0, 0, 1}, {-1, 0, 0}}; }

TView IsometricView(double yawDegrees, double pitchDegrees) {
  const double sy = std::sin(yawDegrees * kRadians), cy = std::cos(yawDegrees * kRadians);
  const double sp = std::sin(pitchDegrees * kRadians), cp = std::cos(pitchDegrees * kRadians);
  return {{cy, -sy, 0}, {sy * sp, cy * sp, cp}, {sy * cp, cy * cp, -sp}};
}

TViewKind ViewAt(const TViewSetup& setup, double x) {
  return x < EndViewWidth(setup) ? TViewKind::vkEnd : TViewKind::vkIsometric;
}

std::size_t TPicture::PointCount() const {
  std::size_t n = 0;
  for (const TViewPicture& view : views)
    for (const auto* lines : {&view.behind, &view.front})
      for (const TPolyline& l : *lines) n += l.points.size();
  return n;
}

double MergeShare(const TViewSetup& setup) {
  constexpr double kPixels = 0.1;
  const float endWidth = EndViewWidth(setup), height = static_cast<float>(setup.height);
  TPanel end{EndView(), 0.0f, 0.0f, endWidth, height};
  TPanel iso{IsometricView(setup.yaw, setup.pitch), endWidth, 0.0f,
             static_cast<float>(setup.width) - endWidth, height};
  // A bar of radius 1 mm and no length: a job along the bar, or a path
  // reaching beyond its surface, only makes a view's scale smaller.
  end.Fit(0.0, 0.0, 1.0, setup.endZoom);
  iso.Fit(0.0, 0.0, 1.0, setup.isoZoom);
  return kPixels / std::max(end.scale, iso.scale);
}

TPicture BuildPicture(const TMoveLog& moves, const TRunFigures& figures, const TViewSetup& setup) {
  TPicture picture;
  picture.width = setup.width;
  picture.height = setup.height;
  const TRange job = FeedRangeX(moves);
  const TCylinder c = BarOf(job, figures);
  // The path may reach beyond the surface (rapids above it).
  double reach = c.r;
  if (figures.z.max) reach = std::max(reach, std::fabs(*figures.z.max - figures.outputAxisZ));
  if (figures.z.min) reach = std::max(reach, std::fabs(*figures.z.min - figures.outputAxisZ));
  const float endWidth = EndViewWidth(setup);
  TPanel end{EndView(), 0.0f, 0.0f, endWidth, static_cast<float>(setup.height)};
  TPanel iso{IsometricView(setup.yaw, setup.pitch), endWidth, 0.0f,
             static_cast<float>(setup.width) - endWidth, static_cast<float>(setup.height)};
  // The job faces the viewer: the middle of the angles it turns through on top.
  const double top =
      setup.topAngle ? *setup.topAngle
                     : (figures.rotation.min ? (*figures.rotation.min + *figures.rotation.max) / 2.0
                                             : 0.0);
  // The angles are the output's: on a reversed machine they turn the
  // other way, and the part comes out as on a standard one.
  end.turn = iso.turn = figures.rotaryDirection < 0 ? -1 : 1;
  end.topAngle = end.turn * top;
  // In the isometric view the job faces the viewer of the first view, so
  // that turning the view turns the camera, not the bar.
  iso.topAngle = end.topAngle + FacingAngle(IsometricView(kFirstYaw, kFirstPitch));
  const char letter = figures.rotaryLetter ? figures.rotaryLetter : 'A';
  picture.views.push_back(BeginEndView(c, end, reach, setup.endZoom));
  picture.views.push_back(BeginIsometricView(c, iso, reach, setup.isoZoom));
  DrawPaths(moves, end, iso, setup.minStep, picture.views[0], picture.views[1]);
  FinishEndView(c, end, reach, letter, picture.views[0]);
  FinishIsometricView(c, iso, letter, picture.views[1]);
  AddJobFacts(iso, figures, job, picture.views.back());
  return picture;
}

}  // namespace torvel
