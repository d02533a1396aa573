// Canned drilling cycles (G73, G81, G82, G83, G85, G89): the rotary machine
// cannot run them itself, since the hole positions become degrees, so each
// hole is expanded into the rapids, feeds and dwells a controller would
// make, in the input's frame, and those moves are wrapped, timed and
// written by the straight-move handler as arc segments are. The depth axis
// is Z, so every hole points at the rotary centreline.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "codes/arc.h"
#include "codes/handlers.h"

namespace torvel {
namespace {

constexpr std::string_view kCycleLetters = "XYZRQPLF";
enum TSlot { kX, kY, kZ, kR, kQ, kP, kL, kF };

int Slot(char letter) { return static_cast<int>(kCycleLetters.find(letter)); }

// Takes the cycle's words wherever they stand on the line; G words and the
// other words stay for the block reader (G98, G99, G90 or G91 there apply
// to the cycle, which is made at the end of the line).
void TakeCycleWords(TBlock& b) {
  TBlock::TCycleLineWords& w = b.cycleWords;
  TakeLineWords(
      b, [](char letter) { return kCycleLetters.find(letter) != std::string_view::npos; },
      [&](char letter, double value) {
        w.value[Slot(letter)] = value;
        w.given[Slot(letter)] = true;
      },
      false);
}

// The values of the expanded moves are those their 4-decimal texts would
// read back as; increments are taken between rounded positions, so that
// pecks add up to the hole's depth exactly.
class TCycleMoves : public TLineSource {
 public:
  explicit TCycleMoves(std::vector<TSegmentMove> moves) : moves_(std::move(moves)) {}
  bool Next(TSegmentMove& m) override {
    if (next_ >= moves_.size()) return false;
    m = moves_[next_++];
    return true;
  }

 private:
  std::vector<TSegmentMove> moves_;
  std::size_t next_ = 0;
};

// Builds the moves of the holes of one cycle block, in program units, then
// in millimetres of the input frame. A move whose written values do not
// change is not made: a line holding a motion word alone is refused by some
// controllers, and it moves nothing.
class THoleBuilder {
 public:
  THoleBuilder(double x, double y, double z, double unit, bool incremental)
      : x_(x), y_(y), z_(z), unit_(unit), incremental_(incremental),
        lastX_(Mm(x)), lastY_(Mm(y)), lastZ_(Mm(z)) {}

  // One rapid to (x, y) that also takes Z to `z`, as the controller moves
  // between holes.
  void RapidTo(double x, double y, double z) {
    x_ = x;
    y_ = y;
    z_ = z;
    if (Mm(x) == lastX_ && Mm(y) == lastY_ && Mm(z) == lastZ_) return;
    TSegmentMove m = Move(TSegmentMove::skRapid);
    m.hasX = m.hasY = m.hasZ = true;
    m.x = Coordinate(Mm(x), lastX_);
    m.y = Coordinate(Mm(y), lastY_);
    m.z = Coordinate(Mm(z), lastZ_);
    moves_.push_back(m);
  }
  void RapidZ(double z) { MoveZ(TSegmentMove::skRapid, z); }
  void FeedZ(double z) { MoveZ(TSegmentMove::skFeed, z); }
  void Dwell(double seconds) {
    TSegmentMove m = Move(TSegmentMove::skDwell);
    m.dwellSeconds = seconds;
    moves_.push_back(m);
  }
  // Heights compared as they are written, so that a position carried
  // through the output frame (2.273 - 20 + 20) still equals its R.
  bool Below(double a, double b) const { return Mm(a) < Mm(b); }
  double Z() const { return z_; }
  double X() const { return x_; }
  double Y() const { return y_; }
  std::size_t Count() const { return moves_.size(); }
  std::vector<TSegmentMove> Take() { return std::move(moves_); }

 private:
  static TSegmentMove Move(TSegmentMove::TKind kind) {
    TSegmentMove m;
    m.kind = kind;
    m.hasX = m.hasY = false;
    return m;
  }
  double Mm(double v) const { return RoundTripFixed(v * unit_, 4); }
  // The word's value: the position, or the increment from the last one.
  double Coordinate(double mm, double& last) {
    const double value = incremental_ ? mm - last : mm;
    last = mm;
    return value;
  }
  void MoveZ(TSegmentMove::TKind kind, double z) {
    z_ = z;
    if (Mm(z) == lastZ_) return;
    TSegmentMove m = Move(kind);
    m.hasZ = true;
    m.z = Coordinate(Mm(z), lastZ_);
    moves_.push_back(m);
  }

  double x_, y_, z_;  // program units
  const double unit_;
  const bool incremental_;
  double lastX_, lastY_, lastZ_;  // mm, as written
  std::vector<TSegmentMove> moves_;
};

void LeaveOut(TBlock& b) {
  AppendCodeComment(b, 'G', " left out");
  b.Report(etCycleLeftOut);
}

// Outside the XY plane a cycle is reported like an unknown code.
void ReportOtherPlane(TBlock& b) {
  b.outputLine += "\n(G";
  AppendGeneral(b.outputLine, b.wordValue);
  const std::string code = "G" + FormatGeneral(b.wordValue);
  for (std::size_t i = 0; i < kCycleLetters.size(); ++i) {
    if (!b.cycleWords.given[i]) continue;
    b.outputLine += ' ';
    b.outputLine += kCycleLetters[i];
    AppendGeneral(b.outputLine, b.cycleWords.value[i]);
  }
  b.outputLine += ")\n ";
  b.Report(etUnknownGCode, code + " outside the XY plane");
}

// The words read before the cycle's G word on its line, or on a line that
// continues the cycle. A cycle has no use for A, B, C, I, J or K, and a
// controller refuses them there: they are shown and reported, never dropped.
void AddLeftoverWords(TBlock& b) {
  std::string unused;
  b.TrimRest();
  while (!b.RestEmpty()) {
    const char letter = b.FirstChar();
    const int slot = Slot(letter);
    if (slot < 0) {
      if (!unused.empty()) unused += ' ';
      b.TakeToken(unused);
      switch (letter) {
        case 'A': b.Report(etAAxisInput); break;
        case 'B': b.Report(etBAxisInput); break;
        case 'C': b.Report(etCAxisInput); break;
        default: b.Report(etUnknownWord); break;
      }
    } else {
      const double value = b.TakeWord(letter);
      if (!b.cycleWords.given[slot]) {
        b.cycleWords.value[slot] = value;
        b.cycleWords.given[slot] = true;
      }
    }
    b.TrimRest();
  }
  if (unused.empty()) return;
  b.outputLine += "\n(";
  b.outputLine += unused;
  b.outputLine += " left out)\n ";
}

void MakeHoles(TBlock& b) {
  ConversionState& s = b.state;
  TBlock::TCycleLineWords& w = b.cycleWords;
  if (s.workingPlane != 0) {
    ReportOtherPlane(b);
    return;
  }
  const double unit = s.unitsAreInches ? 25.4 : 1.0;
  if (w.given[kF]) {
    const double feed = w.value[kF] * FeedUnit(s);  // mm/min
    if (UsableValue(b, 'F', feed)) {
      s.feedRate = feed;
      if (feed > s.rapidFeedRate) s.rapidFeedRate = feed;
      if (!s.inverseTimeFeed || b.InverseTimeInput()) s.writer.AppendFeed(b.outputLine, feed);
    }
  }
  // R, Z, Q and P stay in force for the next holes of the series.
  ConversionState::TCycleWords& c = s.cycle;
  if (w.given[kR]) c.r = w.value[kR], c.rGiven = true;
  if (w.given[kZ]) c.z = w.value[kZ], c.zGiven = true;
  if (w.given[kQ]) c.q = w.value[kQ], c.qGiven = true;
  if (w.given[kP]) c.p = w.value[kP], c.pGiven = true;
  const double repeats = w.given[kL] ? std::trunc(w.value[kL]) : 1.0;

  // Positions in program units, as the controller works them out.
  const bool inc = s.incrementalDistance;
  const double shift = s.outputAxisZ - s.inputAxisZ;
  // Where the tool moves between holes depends on where it starts; a hole
  // the line does not place absolutely is where the tool stands.
  const bool xPlaced = w.given[kX] && !inc, yPlaced = w.given[kY] && !inc;
  if (!PlaceGiven(s, s.currentZ, kUnknownZ) ||
      (!xPlaced && !PlaceGiven(s, s.currentX, kUnknownX)) ||
      (!yPlaced && !PlaceGiven(s, s.currentY, kUnknownY))) {
    AppendCodeComment(b, 'G', " from a position not given yet");
    b.Report(etStartNotGiven);
    return;
  }
  // Where the last hole or arc left the tool, as programmed: the holes of
  // a line that does not name X or Y stand exactly there.
  const double zNow = AsProgrammed(s, 2, s.currentZ - shift) / unit;
  const double xNow = AsProgrammed(s, 0, s.currentX) / unit;
  const double yNow = AsProgrammed(s, 1, s.currentY) / unit;
  const bool peck = b.wordValue == 73.0 || b.wordValue == 83.0;
  // A series of holes runs from its first cycle block to G80 or another
  // motion code; G98, G99, G90, G91 and a change of cycle go on with it.
  if (!s.cycleSeries) {
    s.cycleSeries = true;
    s.cycleInitialZ = zNow;
  }
  const double start = s.cycleInitialZ;
  // Incremental R counts from the height the series started at, Z from R.
  const double r = inc ? start + c.r : c.r;
  const double bottom = inc ? r + c.z : c.z;
  if (!c.rGiven || !c.zGiven || bottom > r || !(repeats >= 1.0) ||
      (peck && !(c.qGiven && c.q > 0.0))) {
    LeaveOut(b);
    return;
  }
  // Moves per hole, bounded like an arc's segments.
  const double pecks = peck ? std::ceil((r - bottom) / c.q) : 1.0;
  if (!((pecks * 3.0 + 6.0) * repeats <= kMaxArcSegments)) {
    LeaveOut(b);
    return;
  }
  // G73's chip-breaking lift and G83's stop above the last depth: 0.010 inch
  // or 0.254 mm, as LinuxCNC makes them.
  const double delta = s.unitsAreInches ? 0.010 : 0.254;
  const double code = b.wordValue;

  THoleBuilder h(xNow, yNow, zNow, unit, inc);
  // A series that started below R goes straight to R first, where the tool
  // stands, and G98 returns there; otherwise G98 returns to the height the
  // series started at, whatever the holes between did.
  double top = start;
  if (h.Below(start, r)) {
    h.RapidZ(r);
    top = r;
  }
  const double clear = s.retractToR ? r : top;
  const int count = static_cast<int>(repeats);
  for (int i = 0; i < count; ++i) {
    double x = h.X(), y = h.Y();
    if (w.given[kX]) x = inc ? x + w.value[kX] : w.value[kX];
    if (w.given[kY]) y = inc ? y + w.value[kY] : w.value[kY];
    // Over the hole at the height the tool is at when that is above R,
    // otherwise at the height the hole returns to; then down to R.
    h.RapidTo(x, y, h.Below(r, h.Z()) ? h.Z() : clear);
    h.RapidZ(r);
    if (peck) {
      for (double depth = r - c.q; depth > bottom; depth -= c.q) {
        h.FeedZ(depth);
        if (code == 83.0) h.RapidZ(r);
        h.RapidZ(depth + delta);
      }
    }
    h.FeedZ(bottom);
    if ((code == 82.0 || code == 89.0) && c.pGiven && c.p > 0.0) h.Dwell(c.p);
    // G85 feeds out to R, then rapids; G89 feeds out all the way.
    if (code == 85.0) h.FeedZ(r);
    if (code == 89.0) {
      h.FeedZ(clear);
    } else {
      h.RapidZ(clear);
    }
  }
  const std::size_t moves = h.Count();
  if (moves > 0) {
    b.input.InsertAfterCurrent(std::make_unique<TCycleMoves>(h.Take()), moves);
    // The moves leave the tool at the last hole as written (4 decimals of
    // mm); an arc from there starts at the hole as programmed, so that a
    // full circle back to it stays one.
    const double at[3] = {h.X() * unit, h.Y() * unit, h.Z() * unit};
    s.arcEndsKept = true;
    for (int i = 0; i < 3; ++i) s.arcProgrammedEnd[i] = at[i];
  }
  s.firstMove = false;
}

}  // namespace

void HandleCycle(TBlock& b) {
  if (!b.finishingLine) {
    b.motionOnLine = true;
    b.state.motionMode = b.wordValue;
    TakeCycleWords(b);
    DeferToLineEnd(b);
    return;
  }
  b.state.motionMode = b.wordValue;
  AddLeftoverWords(b);
  MakeHoles(b);
}

// G80 writes nothing: it ends the series and leaves no motion in force.
// Beside a motion code ("G1 X3 G80 Y1") G80 gives way: the line's move is
// made and its mode stays in force, as LinuxCNC reads it.
void HandleCycleOff(TBlock& b) {
  b.state.cycleSeries = false;
  if (b.wordCheck.lineMotion == -1.0) b.state.motionMode = -1.0;
}

}  // namespace torvel
