// Replacing an arc by straight segments: G1 lines read next by the
// straight-move handler, which wraps and writes them, in every plane.
#include <cmath>
#include <memory>

#include "codes/arc.h"
#include "codes/handlers.h"

namespace torvel {
namespace {

// Segments by one limit: the quantity over the limit, rounded up. A limit
// of 0 gives no count; a negative limit gives a count below 1.
double CountFor(double quantity, double limit) {
  if (limit == 0.0) return 0.0;
  return std::ceil(std::fabs(quantity) / limit);
}

struct TSteps {
  int count = 0;
  double angle = 0;   // radians, negative for G2
  double linear = 0;  // mm along the plane's linear axis
  double a = 0, b = 0, c = 0;
};

// The end of segment k, by repeated addition of the angle step.
struct TSegmentEnd {
  double u = 0, v = 0, l = 0, a = 0, b = 0, c = 0;
};

class TSegmentWalker {
 public:
  TSegmentWalker(const TArcBlock& arc, const TPlaneAxes& p, const TSteps& st)
      : arc_(arc), p_(p), st_(st), angle_(arc.startAngle) {}

  bool Done() const { return k_ >= st_.count; }
  // Advances to the next segment end. The radius changes linearly from the
  // start's to the end's along the arc, as a controller cuts an end a few
  // microns off its circle, and the last segment ends on the programmed end
  // itself, never a rounding away from it.
  const TSegmentEnd& Next() {
    ++k_;
    angle_ += st_.angle;
    if (k_ == st_.count) {
      end_.u = p_.eu;
      end_.v = p_.ev;
      end_.l = p_.el;
      end_.a = arc_.endA;
      end_.b = arc_.endB;
      end_.c = arc_.endC;
      return end_;
    }
    const double share = static_cast<double>(k_) / st_.count;
    const double radius = arc_.radius + (arc_.endRadius - arc_.radius) * share;
    end_.u = p_.cu + radius * std::cos(angle_);
    end_.v = p_.cv + radius * std::sin(angle_);
    end_.l = p_.sl + k_ * st_.linear;
    end_.a = arc_.startA + k_ * st_.a;
    end_.b = arc_.startB + k_ * st_.b;
    end_.c = arc_.startC + k_ * st_.c;
    return end_;
  }
  double Angle() const { return angle_; }
  const TArcBlock& Arc() const { return arc_; }
  const TPlaneAxes& Axes() const { return p_; }
  const TSteps& Steps() const { return st_; }

 private:
  const TArcBlock arc_;
  const TPlaneAxes p_;
  const TSteps st_;
  double angle_;
  int k_ = 0;
  TSegmentEnd end_;
};

// Builds the G1 lines of an arc as they are read, in millimetres and
// 4 decimals, absolute or as increments. The plane's two axes are always
// written, its linear axis when the arc moves along it (a helix).
class TSegmentLines : public TLineSource {
 public:
  TSegmentLines(const TArcBlock& arc, const TPlaneAxes& p, const TSteps& st, int plane,
                bool incremental, bool segmentsTimed, double inverseFeed)
      : walker_(arc, p, st), plane_(plane), incremental_(incremental),
        segmentsTimed_(segmentsTimed), inverseFeed_(inverseFeed) {
    last_.u = p.su;
    last_.v = p.sv;
    last_.l = p.sl;
    last_.a = arc.startA;
    last_.b = arc.startB;
    last_.c = arc.startC;
  }

  bool Next(TSegmentMove& m) override {
    if (walker_.Done()) return false;
    const TSegmentEnd& e = walker_.Next();
    const TArcBlock& arc = walker_.Arc();
    const TPlaneAxes& p = walker_.Axes();
    const TSteps& st = walker_.Steps();
    double u = e.u, v = e.v, l = e.l, a = e.a, b = e.b, c = e.c;
    // An input in inverse time: the tool keeps the arc's speed along each
    // chord. Otherwise no chord is needed.
    m.inverseFeed = 0.0;
    if (inverseFeed_ > 0.0) {
      const double chord = std::sqrt((e.u - last_.u) * (e.u - last_.u) +
                                     (e.v - last_.v) * (e.v - last_.v) +
                                     (e.l - last_.l) * (e.l - last_.l));
      m.inverseFeed = chord > 0.0 ? inverseFeed_ / chord : inverseFeed_ / arc.arcLength * st.count;
    }
    if (incremental_) {
      // Each increment is the difference of the rounded places measured
      // from the start, so the written steps add up to the whole move and
      // the path never strays more than one rounding step.
      const auto step = [](double now, double before, double start) {
        return RoundTripFixed(now - start, 4) - RoundTripFixed(before - start, 4);
      };
      u = step(e.u, last_.u, p.su);
      v = step(e.v, last_.v, p.sv);
      l = step(e.l, last_.l, p.sl);
      a = step(e.a, last_.a, arc.startA);
      b = step(e.b, last_.b, arc.startB);
      c = step(e.c, last_.c, arc.startC);
    }
    last_ = e;
    m.kind = TSegmentMove::skFeed;  // the value is reused line after line
    // The plane's linear axis (Z in XY, Y in XZ, X in YZ) is written when
    // the arc moves along it, a helix.
    const bool helix = st.linear != 0.0;
    const TXyz at = FromPlane(plane_, u, v, l);
    m.hasX = plane_ != 2 || helix;
    m.hasY = plane_ != 1 || helix;
    m.hasZ = plane_ != 0 || helix;
    // The values its line's texts would be read back as.
    m.x = m.hasX ? RoundTripFixed(at.x, 4) : 0.0;
    m.y = m.hasY ? RoundTripFixed(at.y, 4) : 0.0;
    m.z = m.hasZ ? RoundTripFixed(at.z, 4) : 0.0;
    m.hasA = st.a != 0.0;
    m.hasB = st.b != 0.0;
    m.hasC = st.c != 0.0;
    m.a = m.hasA ? RoundTripFixed(a, 4) : 0.0;
    m.b = m.hasB ? RoundTripFixed(b, 4) : 0.0;
    m.c = m.hasC ? RoundTripFixed(c, 4) : 0.0;
    m.machineCoordinates = arc.machineCoordinates;
    // An XZ or YZ arc adds its own time: its length at its feed.
    m.timed = plane_ == 0 || segmentsTimed_;
    return true;
  }

 private:
  TSegmentWalker walker_;
  const int plane_;
  const bool incremental_;
  const bool segmentsTimed_;  // each segment times itself (inverse time)
  // > 0: the input's inverse-time F times the arc's length along its
  // path; a segment's F is this over its chord.
  const double inverseFeed_;
  TSegmentEnd last_;          // the previous segment's end, for increments
};

}  // namespace

void ReportZeroArc(TBlock& b) {
  b.outputLine += "\n(G";
  AppendGeneral(b.outputLine, b.wordValue);
  b.outputLine += " Gives zero arc size)\n";
  b.Report(etZeroArc);
}

bool SegmentArc(TBlock& b, const TArcBlock& arc) {
  ConversionState& s = b.state;
  TPlaneAxes p{};
  PlaneAxes(arc, s.workingPlane, p);

  // Whatever the limits, no segment turns more than a quarter turn: a full
  // circle is never one move, a half circle never its chord. A limit that
  // is not set (0) counts nothing.
  const double count =
      std::fmax(std::fmax(std::fmax(CountFor(arc.arcLength, s.maxSegmentLength),
                                    CountFor(arc.sweep, s.maxArcAngle)),
                          CountFor(arc.sweep, 0.5 * kPi)),
                ToleranceSegmentCount(arc, s.arcTolerance));
  // NaN fails both tests; a count beyond the bound is no arc we can follow.
  if (!(count >= 1.0) || !(count <= kMaxArcSegments)) {
    ReportZeroArc(b);
    return false;
  }
  TSteps st;
  st.count = static_cast<int>(count);
  st.angle = (arc.endAngle - arc.startAngle) / st.count;
  st.linear = (p.el - p.sl) / st.count;
  st.a = (arc.endA - arc.startA) / st.count;
  st.b = (arc.endB - arc.startB) / st.count;
  st.c = (arc.endC - arc.startC) / st.count;
  // Ends so far apart that their difference overflows cannot be followed.
  if (!std::isfinite(st.linear + st.a + st.b + st.c)) {
    ReportZeroArc(b);
    return false;
  }

  const bool inverseTime = s.inverseTimeFeed && !b.InverseTimeInput();
  // An input in G93 gives the whole arc's time, at one speed along its
  // path: each segment takes the time of its chord at that speed.
  const double path = std::hypot(arc.arcLength, p.el - p.sl);
  const double inverseFeed = b.InverseTimeInput() ? arc.arcFeed * path : 0.0;
  if (arc.feedGiven && !inverseTime && !b.InverseTimeInput()) {
    // The feed stands on the arc line's own output line, ended there.
    b.outputLine += ' ';
    s.writer.AppendFeed(b.outputLine, arc.arcFeed);
    b.outputLine += '\n';
  }
  b.input.InsertAfterCurrent(
      std::make_unique<TSegmentLines>(arc, p, st, s.workingPlane, s.incrementalDistance,
                                      inverseTime || b.InverseTimeInput(), inverseFeed),
      static_cast<std::size_t>(st.count));
  // In inverse time every segment is timed along its own path.
  if (s.workingPlane != 0 && arc.arcFeed != 0.0 && !inverseTime && !b.InverseTimeInput()) {
    // Counted even when the arc is the first move of the run.
    AddRunningTime(s, arc.arcLength * 60.0 / arc.arcFeed);
  }
  s.firstMove = false;
  return true;
}

}  // namespace torvel
