// G0 and G1: the wrap transform, the duration estimate and the move line.
#include <algorithm>
#include <cmath>
#include <optional>

#include "codes/handlers.h"
#include "codes/output_axes.h"
#include "codes/tool_path.h"
#include "conversion/block_reader.h"

namespace torvel {
namespace {

// "G0 ", "G1 ": the motion word of a move line.
void AppendMotionWord(std::string& out, double g) {
  if (g == 0.0 || g == 1.0) {
    out.append(g == 0.0 ? "G0 " : "G1 ", 3);
    return;
  }
  out += 'G';
  AppendGeneral(out, g);
  out += ' ';
}

bool IsMoveLetter(char c) {
  return c == 'A' || c == 'B' || c == 'C' || c == 'X' || c == 'Y' || c == 'Z' || c == 'F';
}

// An increment is written as the difference of the two places as they
// would be written, so that the rounding of one step never adds to the next.
void AppendLinearAxis(const TOutputWriter& w, std::string& out, char letter, double newValue,
                      double oldValue, bool incremental) {
  if (newValue == oldValue) return;
  w.AppendLinear(out, letter,
                 incremental ? w.LinearAsRead(newValue) - w.LinearAsRead(oldValue) : newValue);
}
// `shift`: whole turns a rewind took off the places the controller reads.
void AppendRotaryAxis(const TOutputWriter& w, std::string& out, double newValue, double oldValue,
                      bool incremental, double shift) {
  if (newValue == oldValue) return;
  w.AppendRotary(out, incremental ? w.RotaryAsRead(newValue) - w.RotaryAsRead(oldValue)
                                  : newValue - shift);
}

// One straight move: its words are applied in order to new position
// values, then the move is timed, written and stored.
class TStraightMove {
 public:
  TStraightMove(TBlock& b, double gValue)
      : b_(b),
        s_(b.state),
        g_(gValue),
        moveRate_(gValue != 0.0 ? s_.feedRate : s_.rapidFeedRate),
        // Segment lines of an arc are millimetres already.
        u_(b.segmentLine ? 1.0 : (s_.unitsAreInches ? 25.4 : 1.0)),
        k_(s_.mmPerDegree),
        inc_(s_.incrementalDistance),
        nx_(s_.currentX), ny_(s_.currentY), nz_(s_.currentZ),
        na_(s_.currentA), nb_(s_.currentB), nc_(s_.currentC),
        nOutX_(s_.currentOutputX),
        g53Given_(!b.segmentLine && b.machineCoordinates) {
    switch (s_.rotaryAxis) {
      case kAxisA: rotary_ = &na_; rotaryBefore_ = s_.currentA; break;
      case kAxisB: rotary_ = &nb_; rotaryBefore_ = s_.currentB; break;
      case kAxisC: rotary_ = &nc_; rotaryBefore_ = s_.currentC; break;
      default: break;
    }
  }

  // One word: the letter and its value as read (before the unit factor).
  void Apply(char letter, double v) {
    wordReported_ = false;
    if (letter != 'F' && letter != 'G') axisWordsGiven_ = true;
    const double u = u_;
    switch (letter) {
      // The input's own rotary words have no place on the wrapped machine.
      case 'A': b_.Report(etAAxisInput); break;
      case 'B': b_.Report(etBAxisInput); break;
      case 'C': b_.Report(etCAxisInput); break;
      case 'F':
        if (b_.InverseTimeInput()) {
          // 1 / minutes: no unit; a segment's share in six digits.
          fGiven_ = true;
          s_.inverseFeed = v;
          inverseFeedOfSegment_ = b_.segmentLine;
          break;
        }
        // A segment's F is in mm already.
        if (const double fu = b_.segmentLine ? 1.0 : FeedUnit(s_); UsableValue(b_, 'F', v * fu)) {
          moveRate_ = v * fu;
          fGiven_ = true;
        }
        break;
      case 'G': g53Given_ = true; break;
      case 'X':
      case 'Y':
        // Machine coordinates of the flat machine: no place on the wrapped one.
        if (g53Given_) {
          DropMachineXY(letter, v);
          break;
        }
        ApplyXY(letter, v, u);
        break;
      case 'Z':
        if (g53Given_) {
          machineZ_ = v * u;  // the machine's own Z: neither shifted nor offset
          zMachine_ = std::isfinite(machineZ_);
          break;
        }
        // Input Z to output Z keeps the height above the centreline.
        Set(nz_, inc_ ? v * u + s_.currentZ : v * u + s_.outputAxisZ - s_.inputAxisZ, 'Z');
        break;
      default: break;
    }
  }

  void ApplyXY(char letter, double v, double u) {
    switch (letter) {
      case 'X':
        if (s_.wrappedAxis == kAxisX) {
          SetRotary(v, 'X');
          Set(nx_, inc_ ? v * u + s_.currentX : v * u, 'X');
        } else if (s_.wrappedAxis == kAxisY) {
          Set(nx_, inc_ ? v * u + s_.currentX : v * u, 'X');
          Set(nOutX_, inc_ ? v * u + s_.currentOutputX : v * u, 'X');
        }
        break;
      case 'Y':
        if (s_.wrappedAxis == kAxisX) {
          Set(ny_, inc_ ? v * u + s_.currentY : v * u, 'Y');
          Set(nOutX_, inc_ ? v * u + s_.currentOutputX : v * u, 'Y');
        } else if (s_.wrappedAxis == kAxisY) {
          SetRotary(v, 'Y');
          Set(ny_, inc_ ? v * u + s_.currentY : v * u, 'Y');
        }
        break;
      default: break;
    }
  }

  void DropMachineXY(char letter, double v) {
    if (!machineXYReported_) {
      machineXYReported_ = true;
      b_.Report(etMachineXY);
    } else {
      machineXY_ += ' ';
    }
    machineXY_ += letter;
    AppendGeneral(machineXY_, v);
  }

  // The segment of an arc that has added its own time.
  void Untimed() { timed_ = false; }

  void Finish() {
    if (s_.rewound && g_ == 0.0 && rotary_ && !inc_) TurnTheShortWay();
    if (s_.inverseTimeFeed && g_ != 0.0 && !b_.InverseTimeInput() && !g53Given_) {
      FinishInverseTime();
      return;
    }
    // Degrees are timed as if they travelled at the rate of millimetres;
    // hypot keeps coordinates whose squares overflow finite.
    // An axis whose position is not known counts no distance, nor does one
    // that no move has given yet (its place holds the "not given" mark).
    const auto from = [&](double current, double now, int bit) {
      return (s_.unknownAxes & bit) || (current == kNotGiven && !inc_) ? now : current;
    };
    // A rapid after a rewind goes the shorter way: whole turns fewer, on
    // the wrapped axis as on the rotary.
    const double wrappedShortWay = shortWay_ * s_.mmPerDegree;
    const double linear = std::hypot(
        nx_ - from(s_.currentX, nx_, kUnknownX) - (s_.wrappedAxis == kAxisX ? wrappedShortWay : 0.0),
        ny_ - from(s_.currentY, ny_, kUnknownY) - (s_.wrappedAxis == kAxisY ? wrappedShortWay : 0.0),
        zMachine_ ? 0.0 : nz_ - from(s_.currentZ, nz_, kUnknownZ));
    const auto way = [&](const double& now, double current) {
      const double degrees = now - from(current, now, kUnknownRotary);
      return rotary_ == &now ? degrees - shortWay_ : degrees;
    };
    const double turned = std::hypot(way(na_, s_.currentA), way(nb_, s_.currentB),
                                     way(nc_, s_.currentC));
    double duration = 0.0;
    if (b_.InverseTimeInput() && g_ != 0.0) {
      if (s_.inverseFeed > 0.0) duration = 60.0 / s_.inverseFeed;
    } else if (moveRate_ != 0.0) {
      duration = linear * 60.0 / moveRate_;
      if (turned > linear) duration = turned * 60.0 / moveRate_;
    }
    if (s_.firstMove) {
      s_.firstMove = false;
    } else if (timed_) {
      AddRunningTime(s_, duration);
    }

    std::string& out = b_.outputLine;
    if (machineXYReported_) out += "\n(" + machineXY_ + " in machine coordinates left out)\n ";
    const std::size_t start = out.size();
    AppendMotionWord(out, g_);
    // In inverse time a rapid's F would stand for a time, not a rate.
    if (fGiven_ && b_.InverseTimeInput()) {
      // A segment's share of its arc's time in six digits, else as read.
      if (inverseFeedOfSegment_) {
        s_.writer.AppendInverseTime(out, s_.inverseFeed);
      } else {
        s_.writer.AppendInverseTimeAsRead(out, s_.inverseFeed);
      }
    } else if (fGiven_ && !(s_.inverseTimeFeed && !b_.InverseTimeInput())) {
      s_.writer.AppendFeed(out, moveRate_);
    }
    const std::size_t beforeAxes = out.size();
    AppendAxes();
    // A move whose axis words go nowhere and that sets no feed is not
    // written: some controllers refuse a motion word without an axis. So is
    // a move in machine coordinates whose X and Y were left out.
    const bool nowhere = (axisWordsGiven_ && out.size() == beforeAxes) ||
                         (g53Given_ && machineXYReported_ && out.size() == beforeAxes + 4);
    if (nowhere && !fGiven_) out.resize(start);
    Store();
  }

 private:
  // After a rewind a rapid goes to its place on the part by the shorter
  // way round: whole turns change no place on the part, and the moves
  // after it keep the turns the program gives them.
  void TurnTheShortWay() {
    if (*rotary_ == kNotGiven || rotaryBefore_ == kNotGiven) return;
    const double turns = std::round((*rotary_ - rotaryBefore_) / 360.0);
    if (turns == 0.0 || !std::isfinite(turns)) return;
    shortWay_ = turns * 360.0;
    s_.rotaryShift += shortWay_;
  }

  // A feed move in inverse time: F is 1 / the minutes the tool tip takes
  // along its helix or spiral at the feed rate in force, and the running
  // time counts those minutes. A move that moves nothing is left out.
  void FinishInverseTime() {
    const double rotaryBefore = rotary_ ? rotaryBefore_ : 0.0;
    const double rotaryAfter = rotary_ ? *rotary_ : 0.0;
    // As written: the controller moves between these.
    const TOutputWriter& w = s_.writer;
    // An axis that does not move reads back as it was: rounded once.
    const double x0 = w.LinearAsRead(s_.currentOutputX);
    const double x1 = nOutX_ == s_.currentOutputX ? x0 : w.LinearAsRead(nOutX_);
    const double z0 = w.LinearAsRead(s_.currentZ);
    const double z1 = nz_ == s_.currentZ ? z0 : w.LinearAsRead(nz_);
    const double r0 = w.RotaryAsRead(rotaryBefore - s_.rotaryShift);
    const double r1 =
        rotaryAfter == rotaryBefore ? r0 : w.RotaryAsRead(rotaryAfter - s_.rotaryShift);
    if (x0 == x1 && z0 == z1 && r0 == r1) {
      if (s_.firstMove) s_.firstMove = false;
      Store();
      return;
    }
    // What the move travels is known when each moving axis starts from a
    // known place or moves by an increment; a turn needs the radius too,
    // which an increment from a Z never given does not give.
    const auto known = [&](bool moves, double current) {
      return !moves || inc_ || current != kNotGiven;
    };
    const bool pathKnown = known(x0 != x1, s_.currentOutputX) && known(z0 != z1, s_.currentZ) &&
                           known(r0 != r1, rotaryBefore) &&
                           (r0 == r1 || KnownZ(s_.currentZ));
    std::string& out = b_.outputLine;
    AppendMotionWord(out, g_);
    double seconds = 0.0;
    if (!pathKnown && moveRate_ != 0.0) {
      // From where the controller happens to be: no time to give, so this
      // move keeps its feed per minute.
      if (s_.inverseTimeActive) {
        s_.inverseTimeActive = false;
        b_.inverseTimeEnds = true;
      }
      w.AppendFeed(out, moveRate_);
      AppendAxes();
      if (s_.firstMove) s_.firstMove = false;
      Store();
      return;
    }
    bool inverseTime = true;
    if (moveRate_ == 0.0) {
      b_.Report(etZeroFeedInverseTime);
    } else {
      double length = ToolTipPathLength(x1 - x0, z0 - s_.outputAxisZ, z1 - s_.outputAxisZ,
                                        (r1 - r0) * kPi / 180.0);
      // hypot(d, 0) is |d| exactly (C Annex F): an axis that stays costs
      // no hypot.
      const double xzLength = z0 == z1   ? std::fabs(x1 - x0)
                              : x0 == x1 ? std::fabs(z1 - z0)
                                         : std::hypot(x1 - x0, z1 - z0);
      // A turn with the tip on the centreline goes nowhere through the
      // material: time it as the axes move, degrees as millimetres.
      if (!(length > 0.0)) length = std::max(xzLength, std::fabs(r1 - r0));
      const double minutes = length / moveRate_;
      const TOutputWriter::TFeedTiming timing =
          w.TimeFeedMove(minutes, xzLength, std::fabs(r1 - r0));
      inverseTime = timing.inverseTime;
      if (!inverseTime) {
        // The controller's inverse time would not take these minutes: this
        // move says its rate per minute instead.
        seconds = minutes * 60.0;
        w.AppendRate(out, timing.f);
      } else if (IsInverseTimeWritable(timing.f)) {
        seconds = minutes * 60.0;
        w.AppendInverseTime(out, timing.f);
      } else {
        ReportOutOfRange(b_, 'F');
      }
    }
    if (inverseTime != s_.inverseTimeActive) {
      s_.inverseTimeActive = inverseTime;
      (inverseTime ? b_.inverseTimeStarts : b_.inverseTimeEnds) = true;
    }
    if (s_.firstMove) {
      s_.firstMove = false;
    } else if (std::isfinite(seconds)) {
      AddRunningTime(s_, seconds);
    }
    AppendAxes();
    Store();
  }

  void AppendAxes() {
    std::string& out = b_.outputLine;
    const TOutputWriter& w = s_.writer;
    if (g53Given_) out += "G53 ";
    AppendLinearAxis(w, out, 'X', nOutX_, s_.currentOutputX, inc_);
    if (zMachine_) w.AppendLinear(out, 'Z', machineZ_);
    AppendLinearAxis(w, out, 'Z', nz_, s_.currentZ, inc_);
    // Only the run's rotary axis moves: the input's own A, B and C words
    // are reported, never applied.
    if (rotary_) AppendRotaryAxis(w, out, *rotary_, rotaryBefore_, inc_, s_.rotaryShift);
  }

  // The new position becomes the current one; the feed rules.
  void Store() {
    const bool startKnown =
        s_.moveLog && rotary_ && KnownOnCylinder(s_.currentOutputX, s_.currentZ, rotaryBefore_);
    const double zBefore = s_.currentZ;
    const bool zBeforeKnown = KnownZ(zBefore);
    NoteRetract(zBefore);
    const bool rotaryBeforeKnown =
        rotary_ && rotaryBefore_ != kNotGiven && !(NotKnownBits() & RotaryBits());
    // An incremental move from a place no move has given ends at a place no
    // move has given either, whatever its value reads. A segment's values
    // come from its arc's or cycle's start, so it gives no place of its own.
    const auto follow = [&](double before, double after, int bit) {
      if (after == before) return;
      if (!inc_) {
        if (!b_.segmentLine) s_.guessedAxes &= ~bit;
      } else if (before == kNotGiven || (NotKnownBits() & bit)) {
        s_.guessedAxes |= bit;
      }
    };
    follow(s_.currentX, nx_, kUnknownX);
    follow(s_.currentY, ny_, kUnknownY);
    follow(s_.currentZ, nz_, kUnknownZ);
    // Given axes are known again; a Z in machine coordinates leaves the
    // program's Z unknown.
    if (nx_ != s_.currentX || ny_ != s_.currentY) s_.unknownAxes &= ~(kUnknownX | kUnknownY);
    if (nz_ != s_.currentZ) s_.unknownAxes &= ~kUnknownZ;
    if (na_ != s_.currentA || nb_ != s_.currentB || nc_ != s_.currentC)
      s_.unknownAxes &= ~kUnknownRotary;
    if (zMachine_) {
      nz_ = kNotGiven;
      s_.unknownAxes |= kUnknownZ;
    }
    s_.currentX = nx_;
    s_.currentY = ny_;
    s_.currentZ = nz_;
    s_.currentA = na_;
    s_.currentB = nb_;
    s_.currentC = nc_;
    s_.currentOutputX = nOutX_;
    NoteFigures();
    if (g_ != 0.0) NoteFeedReach(zBefore, zBeforeKnown, rotaryBeforeKnown);
    if (s_.moveLog) LogMove(startKnown);
    // An F word is modal only in a block numbered exactly G1; in inverse
    // time, where the run itself must know the feed a controller holds, in
    // every block, as on the controller.
    if ((g_ == 1.0 || s_.inverseTimeFeed) && fGiven_ && moveRate_ != s_.feedRate)
      s_.feedRate = moveRate_;
    if (moveRate_ > s_.rapidFeedRate) s_.rapidFeedRate = moveRate_;
  }

  // Axes whose place no move has given: left unknown by a home move or
  // machine coordinates, or reached incrementally from such a place.
  int NotKnownBits() const { return s_.unknownAxes | s_.guessedAxes; }
  // The rotary axis follows the wrapped flat axis.
  int RotaryBits() const {
    return kUnknownRotary | (s_.wrappedAxis == kAxisX ? kUnknownX : kUnknownY);
  }

  // Only positions a move has given: not the start value, not an axis a
  // home move or machine coordinates left unknown.
  void NoteFigures() {
    const auto note = [&](TRange& range, double value, int bits) {
      if (value != kNotGiven && !(NotKnownBits() & bits)) range.Note(value);
    };
    note(s_.figures.x, nOutX_, s_.wrappedAxis == kAxisX ? kUnknownY : kUnknownX);
    note(s_.figures.z, nz_, kUnknownZ);
    if (rotary_ && *rotary_ != kNotGiven && !(NotKnownBits() & RotaryBits())) {
      const double written = s_.writer.RotaryWritten(*rotary_ - s_.rotaryShift);
      s_.figures.rotation.Note(written);
      const double travel = s_.writer.Profile().travelLimit;
      if (travel > 0.0 && std::fabs(written) > travel && !s_.pastTravelLine)
        s_.pastTravelLine = b_.errors.CurrentLine();
    }
  }

  // A move of a program line that raises Z alone, the rotary and X where
  // they were: the tool is clear of the part.
  void NoteRetract(double zBefore) {
    if (!s_.rewindAsked || b_.segmentLine || nz_ == kNotGiven || zBefore == kNotGiven || !(nz_ > zBefore)) return;
    if (nx_ != s_.currentX || ny_ != s_.currentY) return;
    s_.lastRetractLine = b_.errors.CurrentLine();
  }

  // A program Z that a move has given, not one a home move or machine
  // coordinates left unknown.
  bool KnownZ(double z) const { return z != kNotGiven && !(NotKnownBits() & kUnknownZ); }

  // A feed move: the angles it cuts through, for the span of the drawing
  // (rapids to a parking place draw nothing); its end points, the start
  // too when known, for the reach that the surface is judged by after the
  // run. Its radius runs straight from start to end, so they decide whether
  // it reaches the centreline (output frame, as currentZ).
  void NoteFeedReach(double zBefore, bool zBeforeKnown, bool rotaryBeforeKnown) {
    const std::size_t line = b_.errors.CurrentLine();
    if (rotary_ && *rotary_ != kNotGiven && !(NotKnownBits() & RotaryBits())) {
      if (rotaryBeforeKnown) s_.feedRotation.Note(rotaryBefore_);
      s_.feedRotation.Note(*rotary_);
      // A program drawn one circumference long, its length rounded to the
      // program's decimals, may end a hair past 360: an overlap on the
      // surface under 0.01 mm is that rounding, not a drawing too long.
      const double span = *s_.feedRotation.max - *s_.feedRotation.min;
      if (!s_.overOneTurnLine && (span - 360.0) * std::fabs(k_) > 0.01) s_.overOneTurnLine = line;
    }
    if (!KnownZ(s_.currentZ)) return;
    double lowest = s_.currentZ;
    if (zBeforeKnown) {
      s_.feedReach.Note(zBefore, line);
      lowest = std::min(lowest, zBefore);
    }
    s_.feedReach.Note(s_.currentZ, line);
    // Once per line: an arc's segments or a cycle's pecks are one place to
    // look at.
    if (lowest - s_.outputAxisZ <= 0.0 && s_.lastCentrelineLine != line) {
      s_.lastCentrelineLine = line;
      s_.centrelineWarnings.Append(etCentrelineReached, line);
    }
  }

  // Where the tool is on the cylinder, when the output X, Z and rotary
  // values all hold places that moves have given.
  bool KnownOnCylinder(double outX, double z, double rotary) const {
    // The log holds floats: a place beyond their range cannot be drawn.
    constexpr double kDrawable = 1e30;
    return outX != kNotGiven && z != kNotGiven && rotary != kNotGiven &&
           !(NotKnownBits() & (kUnknownX | kUnknownY | kUnknownZ | kUnknownRotary)) &&
           std::fabs(outX) < kDrawable && std::fabs(rotary) < kDrawable &&
           std::fabs(z - s_.outputAxisZ) < kDrawable;
  }

  // A move to a known end; from a start not known, no line leads to it.
  void LogMove(bool startKnown) {
    if (!rotary_ || !KnownOnCylinder(nOutX_, nz_, *rotary_)) return;
    TMoveKind kind = g_ == 0.0 ? TMoveKind::mkRapid : TMoveKind::mkFeed;
    if (!startKnown || s_.moveLog->empty()) kind = TMoveKind::mkJump;
    s_.moveLog->Add({static_cast<float>(nOutX_),
                     static_cast<float>(s_.writer.RotaryWritten(*rotary_)),
                     static_cast<float>(nz_ - s_.outputAxisZ), kind},
                    s_.figures.surfaceRadius);
  }

  // A value that does not fit a double, or that no controller reads, is
  // reported (once per word) and left out.
  void Set(double& target, double value, char letter) {
    if (IsWritable(value)) {
      target = value;
    } else if (!wordReported_) {
      wordReported_ = true;
      UsableValue(b_, letter, value);
    }
  }
  void SetRotary(double v, char letter) {
    if (rotary_) Set(*rotary_, inc_ ? v * u_ / k_ + rotaryBefore_ : v * u_ / k_, letter);
  }

  TBlock& b_;
  ConversionState& s_;
  const double g_;
  double moveRate_;  // mm/min
  const double u_;   // unit factor of the block
  const double k_;   // mm per degree
  const bool inc_;
  double nx_, ny_, nz_, na_, nb_, nc_, nOutX_;
  double* rotary_ = nullptr;
  double rotaryBefore_ = 0.0;
  bool fGiven_ = false;
  bool g53Given_;  // machine coordinates: G53 on the line or among the words
  bool wordReported_ = false, machineXYReported_ = false;
  bool zMachine_ = false;
  bool axisWordsGiven_ = false;
  std::string machineXY_;  // the X and Y words left out, as read
  bool inverseFeedOfSegment_ = false;  // the F in G93 input is an arc segment's share
  double shortWay_ = 0.0;  // whole turns, degrees, a rapid after a rewind leaves out
  double machineZ_ = 0.0;  // mm, the machine's Z
  bool timed_ = true;  // false for the segments of an arc that counted its own time
};

}  // namespace

// Whether a motion word must wait for the end of its line: its words do not
// follow it ("G0 G43 Z25 H1", "G1 G41 X5 Y0 D2"), so they are gathered
// from the rest of the line and the move is made after the line's other
// codes, as a controller makes it.
bool DeferMotion(TBlock& b, bool (*owns)(char)) {
  b.motionOnLine = true;
  b.state.motionMode = b.wordValue;
  b.state.cycleSeries = false;  // a motion word ends a series of holes
  // Blanks before the first word are skipped like those between words, so
  // "G00  X-75." keeps its X.
  b.TrimRest();
  const bool takesFirstWord =
      !b.RestEmpty() && (owns(b.FirstChar()) || b.RestStartsWith("G53"));
  // Words read before the motion word ("X10 Y0 R5 G2") are its own too,
  // and so are those after a later code ("G1 X5 G4 P1 Y3"), which may also
  // set the plane or how the centre is read ("G2 Y2 Z0 J1 K0 G19").
  if (b.finishingLine ||
      (takesFirstWord && b.leftoverWords.empty() && !b.wordCheck.codeAfterMotion))
    return false;
  DeferToLineEnd(b);
  return true;
}

void DeferToLineEnd(TBlock& b) {
  b.motionDeferred = true;
  b.deferredMotion = b.wordValue;
  b.deferredAt = b.outputLine.size();
}

void HandleStraightMove(TBlock& b) {
  if (DeferMotion(b, IsMoveLetter)) return;
  TStraightMove move(b, b.wordValue);
  TakeMoveWords(b, IsMoveLetter, [&](char letter, double value) { move.Apply(letter, value); });
  move.Finish();
}

// The same as reading the segment's line "G1 X.. Y.. [Z..] [A..] [B..]
// [C..] [G53]": its values are those that line's 4-decimal texts read back.
void ReadSegmentMove(TBlock& b, const TSegmentMove& m) {
  b.outputLine.clear();
  b.wordLetter = 'G';
  if (m.kind == TSegmentMove::skDwell) {
    // A controller's G4 P is seconds.
    b.outputLine += "G4 P";
    AppendGeneral(b.outputLine, m.dwellSeconds);
    AddRunningTime(b.state, m.dwellSeconds);
    return;
  }
  const double g = m.kind == TSegmentMove::skRapid ? 0.0 : 1.0;
  b.wordValue = g;
  TStraightMove move(b, g);
  if (!m.timed) move.Untimed();
  if (m.hasX) move.Apply('X', m.x);
  if (m.hasY) move.Apply('Y', m.y);
  if (m.hasZ) move.Apply('Z', m.z);
  if (m.hasA) move.Apply('A', m.a);
  if (m.hasB) move.Apply('B', m.b);
  if (m.hasC) move.Apply('C', m.c);
  if (m.inverseFeed > 0.0) move.Apply('F', m.inverseFeed);
  if (m.machineCoordinates) move.Apply('G', 53.0);
  move.Finish();
  FinishOutputLine(b);
}

}  // namespace torvel
