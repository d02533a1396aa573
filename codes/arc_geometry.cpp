// G2 and G3: reading the arc's words and working out its circle.
#include <cmath>

#include "codes/arc.h"
#include "codes/handlers.h"
#include "codes/kept_position.h"

namespace torvel {
namespace {

bool IsArcLetter(char c) {
  switch (c) {
    case 'A': case 'B': case 'C': case 'X': case 'Y': case 'Z':
    case 'F': case 'I': case 'J': case 'K': case 'P': case 'R':
      return true;
    default:
      return false;
  }
}

// What the words said beyond the arc block itself.
struct TArcWords {
  bool centreGiven = false;  // an I, J or K word
  bool centreGivenOn[3] = {false, false, false};  // I, J, K
  bool radiusGiven = false;  // an R word
  double radius = 0;         // mm, signed: negative asks for the longer arc
  bool turnsGiven = false;   // a P word
  double turns = 1;          // as read
  // While both readings are counted: the centre read relative to the
  // start, as it is when nothing is counted (mm, input frame, X Y Z).
  double relativeCentre[3] = {0.0, 0.0, 0.0};
};

// Counting the readings of I, J, K while the run finds out how they are
// meant: only arcs read under the run's first reading, before any G90.1
// or G91.1, or read relative once the run has chosen that reading and
// counts on for a mix.
bool CountingArcCentres(const ConversionState& s) {
  // A G90.1 or G91.1 on the arc's own line rules it too, wherever it
  // stands: a code after the arc's words defers the arc to the line's end.
  return s.detectArcCentres && !s.arcCentreCodeRead &&
         (!s.incrementalArcCentre || s.arcCentresCountedRelative);
}

// Takes the arc's words from the front of the rest of the line.
TArcWords TakeArcWords(TBlock& b, TArcBlock& arc) {
  TArcWords words;
  const ConversionState& s = b.state;
  const double unit = s.unitsAreInches ? 25.4 : 1.0;  // arc lines are never segment lines
  const bool inc = s.incrementalDistance;
  // Counted, the words are kept as written: both readings are worked out.
  const bool counting = CountingArcCentres(s);
  const bool incCentre = s.incrementalArcCentre && !counting;
  double* relative = words.relativeCentre;
  relative[0] = arc.startX;
  relative[1] = arc.startY;
  relative[2] = arc.startZ;
  // "G3   X3.7021" keeps its words, and so does "G2 X1 Y1 S100 I0.5 J0".
  TakeMoveWords(b, IsArcLetter, [&](char letter, double value) {
    const double w = value * unit;
    if (letter != 'P' && !UsableValue(b, letter, w)) return;
    switch (letter) {
      case 'X': arc.endX = inc ? arc.startX + w : w; break;
      case 'Y': arc.endY = inc ? arc.startY + w : w; break;
      case 'Z': arc.endZ = inc ? arc.startZ + w : w; break;
      case 'A': arc.endA = inc ? arc.startA + w : w; break;
      case 'B': arc.endB = inc ? arc.startB + w : w; break;
      case 'C': arc.endC = inc ? arc.startC + w : w; break;
      case 'I':
        arc.centreX = incCentre ? arc.centreX + w : w;
        relative[0] += w;
        words.centreGiven = words.centreGivenOn[0] = true;
        break;
      case 'J':
        arc.centreY = incCentre ? arc.centreY + w : w;
        relative[1] += w;
        words.centreGiven = words.centreGivenOn[1] = true;
        break;
      case 'K':
        arc.centreZ = incCentre ? arc.centreZ + w : w;
        relative[2] += w;
        words.centreGiven = words.centreGivenOn[2] = true;
        break;
      case 'R':
        words.radius = w;
        words.radiusGiven = true;
        break;
      case 'P':
        words.turns = value;  // a count: no unit
        words.turnsGiven = true;
        break;
      case 'F':
        // G93: 1 / minutes, no unit; else in the units before the line's.
        arc.arcFeed = b.InverseTimeInput() ? value : value * FeedUnit(s);
        arc.feedGiven = true;
        break;
      case 'G': arc.machineCoordinates = true; break;
      default: break;
    }
  });
  return words;
}

// Stores an in-plane centre back into the arc's X, Y, Z.
void SetPlaneCentre(TArcBlock& arc, int plane, double cu, double cv) {
  switch (plane) {
    case 0: arc.centreX = cu; arc.centreY = cv; break;
    case 1: arc.centreZ = cu; arc.centreX = cv; break;
    default: arc.centreY = cu; arc.centreZ = cv; break;
  }
}

// The centre of an arc given by its radius: on the chord's perpendicular
// bisector, to the left of the chord for a short counter-clockwise arc or a
// long clockwise one. Returns false when no arc can be made (end on start,
// or a radius of 0). `halfChordExcess` is how far the half chord exceeds |R|.
bool CentreFromRadius(TArcBlock& arc, int plane, double r, double& halfChordExcess) {
  TPlaneAxes p{};
  PlaneAxes(arc, plane, p);
  const double du = p.eu - p.su, dv = p.ev - p.sv;
  const double d = std::hypot(du, dv);
  if (d == 0 || r == 0 || !std::isfinite(d)) return false;
  const double h2 = r * r - (d / 2) * (d / 2);
  const double h = h2 > 0 ? std::sqrt(h2) : 0;
  const double midU = (p.su + p.eu) / 2, midV = (p.sv + p.ev) / 2;
  const double leftU = -dv / d, leftV = du / d;
  const bool toLeft = arc.counterClockwise == (r > 0);
  if (toLeft) {
    SetPlaneCentre(arc, plane, midU + h * leftU, midV + h * leftV);
  } else {
    SetPlaneCentre(arc, plane, midU - h * leftU, midV - h * leftV);
  }
  halfChordExcess = d / 2 - std::fabs(r);
  return true;
}

// An end point that misses the circle through the start by more than
// 0.01 mm and 0.1 % of the radius, or by more than 0.05 mm whatever the
// radius: most often I and J meant relative to the start without G91.1.
bool EndOffCircle(const TArcBlock& arc) {
  const double miss = std::fabs(arc.endRadius - arc.radius);
  return miss > 0.05 || (miss > 0.01 && miss > 0.001 * arc.radius);
}

// The report's advice follows how the centre was given and read.
void ReportOffCircle(TBlock& b, bool radiusGiven) {
  AppendCodeComment(b, 'G', " end point off its circle");
  b.Report(etArcGeometry, radiusGiven                      ? kCentreFromRadius
                          : b.state.incrementalArcCentre ? kCentresReadRelative
                                                         : std::string_view());
}

// Moves the end angle by whole turns onto the arc's side of the start. An
// end at the start's angle is a full circle, in every plane.
void ApplyDirection(TArcBlock& arc) {
  if (arc.counterClockwise) {
    while (arc.endAngle <= arc.startAngle) arc.endAngle += kTwoPi;
    arc.sweep = arc.endAngle - arc.startAngle;
  } else {
    while (arc.endAngle >= arc.startAngle) arc.endAngle -= kTwoPi;
    arc.sweep = arc.startAngle - arc.endAngle;
  }
}

// True when the arc needs a start coordinate that no move has given yet
// (see PlaceGiven): its two plane axes, and its linear axis when
// it moves along it. A controller knows where the tool is; the run does not.
bool StartNotGiven(const ConversionState& s, const TArcBlock& arc, int plane) {
  const bool x = !PlaceGiven(s, s.currentX, kUnknownX),
             y = !PlaceGiven(s, s.currentY, kUnknownY),
             z = !PlaceGiven(s, s.currentZ, kUnknownZ);
  switch (plane) {
    case 0: return x || y || (z && arc.endZ != arc.startZ);
    case 1: return z || x || (y && arc.endY != arc.startY);
    default: return y || z || (x && arc.endX != arc.startX);
  }
}

void ReportStartNotGiven(TBlock& b) {
  AppendCodeComment(b, 'G', " from a position not given yet");
  b.Report(etStartNotGiven);
}

// The arc's start and end as the program gives them: an axis still where
// the last arc's segments left it starts at that arc's programmed end,
// which differs when that arc was cut off its programmed end.
TArcBlock ProgrammedArc(const ConversionState& s, const TArcBlock& arc) {
  TArcBlock a = arc;
  if (!s.arcEndsKept) return a;
  double* start[3] = {&a.startX, &a.startY, &a.startZ};
  double* end[3] = {&a.endX, &a.endY, &a.endZ};
  for (int i = 0; i < 3; ++i) {
    const double shift = AsProgrammed(s, i, *start[i]) - *start[i];
    if (shift == 0.0) continue;
    // An increment, or an axis the arc does not name, moves with its start.
    if (s.incrementalDistance || *end[i] == *start[i]) *end[i] += shift;
    *start[i] += shift;
  }
  return a;
}

// True when the end lies on the circle through the start about the centre,
// within the off-circle tolerance.
bool FitsCircle(TArcBlock a, int plane) {
  TPlaneAxes p{};
  PlaneAxes(a, plane, p);
  a.radius = std::hypot(p.su - p.cu, p.sv - p.cv);
  a.endRadius = std::hypot(p.eu - p.cu, p.ev - p.cv);
  return a.radius > 0 && std::isfinite(a.radius) && !EndOffCircle(a);
}

// Counts the arc when its end fits one reading of its centre words and not
// the other. `programmed` holds the words as read absolute, NaN where the
// arc gives none (the start then, in both readings).
void CountArcReadings(ConversionState& s, const TArcBlock& programmed) {
  TArcBlock absolute = programmed, relative = programmed;
  const double start[3] = {programmed.startX, programmed.startY, programmed.startZ};
  const double words[3] = {programmed.centreX, programmed.centreY, programmed.centreZ};
  double* absoluteCentre[3] = {&absolute.centreX, &absolute.centreY, &absolute.centreZ};
  double* relativeCentre[3] = {&relative.centreX, &relative.centreY, &relative.centreZ};
  for (int i = 0; i < 3; ++i) {
    const bool given = !std::isnan(words[i]);
    *absoluteCentre[i] = given ? words[i] : start[i];
    *relativeCentre[i] = given ? start[i] + words[i] : start[i];
  }
  const bool fitsAbsolute = FitsCircle(absolute, s.workingPlane);
  const bool fitsRelative = FitsCircle(relative, s.workingPlane);
  if (fitsAbsolute && !fitsRelative) ++s.arcsFitAbsoluteOnly;
  if (fitsRelative && !fitsAbsolute) ++s.arcsFitRelativeOnly;
  if (fitsAbsolute && fitsRelative) ++s.arcsFitBoth;
  if (!fitsAbsolute && !fitsRelative) ++s.arcsFitNeither;
}

// A start radius to follow, and an end radius that is a number.
bool HasCircle(double radius, double endRadius) {
  return radius > 0 && std::isfinite(radius) && std::isfinite(endRadius);
}

// Whether the arc, its centre words read absolute, has a radius to follow:
// `arc` starts where the tool stands; `programmed` holds the words, NaN
// where none is given.
bool FollowedAbsolute(const TArcBlock& arc, const TArcBlock& programmed, int plane) {
  TArcBlock a = arc;
  a.centreX = std::isnan(programmed.centreX) ? arc.startX : programmed.centreX;
  a.centreY = std::isnan(programmed.centreY) ? arc.startY : programmed.centreY;
  a.centreZ = std::isnan(programmed.centreZ) ? arc.startZ : programmed.centreZ;
  TPlaneAxes p{};
  PlaneAxes(a, plane, p);
  return HasCircle(std::hypot(p.su - p.cu, p.sv - p.cv), std::hypot(p.eu - p.cu, p.ev - p.cv));
}

// Keeps the arc's programmed end, where its segments end: the next arc
// starts from it, not from its 4-decimal text read back.
void KeepArcEnds(ConversionState& s, const TArcBlock& programmed) {
  s.arcEndsKept = true;
  s.arcProgrammedEnd[0] = programmed.endX;
  s.arcProgrammedEnd[1] = programmed.endY;
  s.arcProgrammedEnd[2] = programmed.endZ;
}

// Two places as read that only floating-point rounding tells apart (a Z
// shifted to the output's centreline and back).
bool SamePlace(double a, double b) {
  return std::fabs(a - b) <= 1e-9 * (1.0 + std::fabs(a));
}

// P: the number of turns, 1 for the arc alone. A P that is not a whole
// number of at least 1 is shown and the arc is cut once.
double ArcTurns(TBlock& b, const TArcWords& words) {
  if (!words.turnsGiven) return 1.0;
  if (words.turns >= 1.0 && words.turns == std::floor(words.turns)) return words.turns;
  b.outputLine += "\n(P";
  AppendGeneral(b.outputLine, words.turns);
  b.outputLine += " not a whole number of turns)\n ";
  b.Report(etArcTurns);
  return 1.0;
}

// Each turn after the first adds a full circle to the sweep; a helix keeps
// its rate along Z over all of them.
void AddTurns(TArcBlock& arc) {
  const double extra = (arc.turns - 1.0) * kTwoPi;
  if (extra <= 0.0) return;
  arc.sweep += extra;
  arc.endAngle += arc.counterClockwise ? extra : -extra;
}

// After an arc that is left out, the controller is where the arc ended and
// the output is not: the next moves write every axis in full. Its F still
// holds on the controller, so it is written.
void LeftOut(TBlock& b, const TArcBlock& arc) {
  ConversionState& s = b.state;
  if (arc.feedGiven && !b.InverseTimeInput() && !s.inverseTimeFeed &&
      UsableValue(b, 'F', arc.arcFeed)) {
    s.writer.AppendFeed(b.outputLine, arc.arcFeed);
  }
  for (const char axis : {'X', 'Y', 'Z'}) ForgetAxis(s, axis);
}

// Words a controller refuses on an arc, or nullptr: the line is left out.
const char* Refusal(const TArcWords& words, int plane) {
  if (words.radiusGiven && words.centreGiven) return " with R and a centre word left out";
  // K in XY, J in XZ, I in YZ.
  static constexpr int kOutOfPlane[3] = {2, 1, 0};
  if (plane >= 0 && plane <= 2 && words.centreGivenOn[kOutOfPlane[plane]]) {
    static constexpr const char* kWhy[3] = {" with K in the XY plane left out",
                                            " with J in the XZ plane left out",
                                            " with I in the YZ plane left out"};
    return kWhy[plane];
  }
  return nullptr;
}

}  // namespace

bool PlaneAxes(const TArcBlock& a, int plane, TPlaneAxes& p) {
  switch (plane) {
    case 0: p = {a.startX, a.startY, a.startZ, a.endX, a.endY, a.endZ, a.centreX, a.centreY}; return true;
    // XZ is measured from Z towards X, so that G2 turns clockwise seen from
    // +Y, as on every controller.
    case 1: p = {a.startZ, a.startX, a.startY, a.endZ, a.endX, a.endY, a.centreZ, a.centreX}; return true;
    case 2: p = {a.startY, a.startZ, a.startX, a.endY, a.endZ, a.endX, a.centreY, a.centreZ}; return true;
    default: return false;
  }
}

// Along the radius: an end point slightly off its circle moves only by its
// miss, not along the circle.
double PointAngle(double pu, double pv, double cu, double cv) {
  double a = std::atan2(pv - cv, pu - cu);
  if (a < 0) a += kTwoPi;
  return a;
}

void HandleArc(TBlock& b) {
  if (DeferMotion(b, IsArcLetter)) return;
  ConversionState& s = b.state;
  TArcBlock arc;
  arc.counterClockwise = b.wordValue == 3.0;
  arc.startX = s.currentX;
  arc.startY = s.currentY;
  arc.startZ = s.currentZ - (s.outputAxisZ - s.inputAxisZ);  // back to the input frame
  arc.startA = s.currentA;
  arc.startB = s.currentB;
  arc.startC = s.currentC;
  arc.endX = arc.startX;
  arc.endY = arc.startY;
  arc.endZ = arc.startZ;
  arc.endA = arc.startA;
  arc.endB = arc.startB;
  arc.endC = arc.startC;
  arc.centreX = arc.startX;
  arc.centreY = arc.startY;
  arc.centreZ = arc.startZ;
  arc.arcFeed = b.InverseTimeInput() ? s.inverseFeed : s.feedRate;

  // While the readings are counted, centre words not given stay NaN, so
  // that the relative reading can be worked out too.
  const bool counting = CountingArcCentres(s);
  if (counting) arc.centreX = arc.centreY = arc.centreZ = std::nan("");
  const TArcWords words = TakeArcWords(b, arc);
  const TArcBlock programmed = ProgrammedArc(s, arc);
  if (counting && s.incrementalArcCentre) {
    arc.centreX = words.relativeCentre[0];
    arc.centreY = words.relativeCentre[1];
    arc.centreZ = words.relativeCentre[2];
  } else if (counting) {
    if (std::isnan(arc.centreX)) arc.centreX = arc.startX;
    if (std::isnan(arc.centreY)) arc.centreY = arc.startY;
    if (std::isnan(arc.centreZ)) arc.centreZ = arc.startZ;
  }

  // The controller cuts to the programmed end, wherever the segments of
  // the arc before left the tool.
  arc.endX = programmed.endX;
  arc.endY = programmed.endY;
  arc.endZ = programmed.endZ;
  arc.turns = ArcTurns(b, words);

  bool cut = false;
  bool counted = false;
  TPlaneAxes p{};
  if (!PlaneAxes(arc, s.workingPlane, p)) {
    AppendCodeComment(b, 'G', "");
    b.Report(etUnknownPlane);
  } else if (const char* refusal = Refusal(words, s.workingPlane)) {
    AppendCodeComment(b, 'G', refusal);
    b.Report(etArcRefused);
  } else if (StartNotGiven(s, arc, s.workingPlane)) {
    ReportStartNotGiven(b);  // left out: never cut from a guessed start
  } else {
    if (counting && words.centreGiven) {
      CountArcReadings(s, programmed);
      counted = true;
      if (s.arcsFitRelativeOnly > 0 && s.arcsFitAbsoluteOnly == 0 && !s.arcCentresCountedRelative)
        s.arcsCutShort = true;
    }
    bool canFollow = true;
    bool radiusTooSmall = false;
    if (words.radiusGiven) {
      double halfChordExcess = 0;
      canFollow = CentreFromRadius(arc, s.workingPlane, words.radius, halfChordExcess);
      radiusTooSmall = halfChordExcess > 0.01;
      PlaneAxes(arc, s.workingPlane, p);
    }
    arc.radius = std::hypot(p.su - p.cu, p.sv - p.cv);
    arc.endRadius = std::hypot(p.eu - p.cu, p.ev - p.cv);
    if (canFollow && HasCircle(arc.radius, arc.endRadius)) {
      if (radiusTooSmall || EndOffCircle(arc)) ReportOffCircle(b, words.radiusGiven);
      arc.startAngle = PointAngle(p.su, p.sv, p.cu, p.cv);
      arc.endAngle = PointAngle(p.eu, p.ev, p.cu, p.cv);
      // An end programmed on the start is a full circle, even where the
      // segments of the arc before left the tool a rounding away from it.
      TPlaneAxes asProgrammed{};
      PlaneAxes(programmed, s.workingPlane, asProgrammed);
      if (SamePlace(asProgrammed.eu, asProgrammed.su) &&
          SamePlace(asProgrammed.ev, asProgrammed.sv))
        arc.endAngle = arc.startAngle;
      ApplyDirection(arc);
      AddTurns(arc);
      // The radius runs linearly from start to end: the mean over the sweep.
      arc.arcLength = arc.sweep * 0.5 * (arc.radius + arc.endRadius);
      KeepArcEnds(s, programmed);
      if (s.arcsCutShort) {
        // Limits no arc reaches: one segment, to where all of them would end.
        const double length = s.maxSegmentLength, angle = s.maxArcAngle;
        const double tolerance = s.arcTolerance;
        s.maxSegmentLength = s.maxArcAngle = 1e300;
        s.arcTolerance = 0.0;
        cut = SegmentArc(b, arc);
        s.maxSegmentLength = length;
        s.maxArcAngle = angle;
        s.arcTolerance = tolerance;
      } else {
        cut = SegmentArc(b, arc);
      }
    } else {
      ReportZeroArc(b);  // the centre on the start point: no circle to follow
    }
  }
  // Followed in one reading and left out in the other, the arc leaves the
  // tool elsewhere, and the arcs after it may count otherwise.
  if (counted && s.arcCentresCountedRelative &&
      cut != FollowedAbsolute(arc, programmed, s.workingPlane))
    s.arcCountsMayDiffer = true;
  if (!cut) LeftOut(b, arc);
  if (arc.feedGiven) {
    // In inverse time F is the arc's own time, not a rate that stays.
    if (b.InverseTimeInput()) {
      s.inverseFeed = arc.arcFeed;
    } else {
      s.feedRate = arc.arcFeed;
    }
  }
}

}  // namespace torvel
