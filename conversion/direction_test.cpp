#include "conversion/direction_test.h"

#include <cmath>

#include "conversion/file_io.h"
#include "conversion/run.h"
#include "conversion/text.h"

namespace torvel {
namespace {

// Heights above the nominal surface, mm: the F is drawn at the first, the
// tool lifts to the second between strokes and makes the turn there.
constexpr double kDrawAbove = 5.0;
constexpr double kLiftAbove = 10.0;
// The turn's time: long enough to time by hand, a rotary's easy speed.
constexpr double kTurnSeconds = 20.0;
// The F's strokes at the tool tip, mm/min.
constexpr double kStrokeFeed = 300.0;

// The F as it lies on the part, mm on the surface: u along the bar (+X),
// v round it, + away from a viewer at the front looking down on the top
// of the bar. A standard +A carries the tool towards the front, so v is
// a standard turn's -A. A stroke that starts where the last ended is
// drawn on; any other is reached over the lift height.
struct TStroke {
  double u0, v0, u1, v1;
};
constexpr TStroke kLetterF[] = {
    {0, -5, 0, 5},  // the stem, drawn away from the viewer: the bar alone turns
    {0, 5, 6, 5},   // the long arm at the far end
    {0, 0, 4, 0},   // the short arm in the middle
};

double SurfaceZ(const RunSettings& s) { return ParseNumber(s.surfaceZ, 7.5); }
double AxisZ(const RunSettings& s) { return ParseNumber(s.axisZ, 0.0); }

// "X.. Y..": a place on the part as the flat program's words. The run
// writes flat +X as +A and flat +Y as -A, so v is flat Y when Y is
// wrapped and -X when X is.
std::string FlatPlace(const RunSettings& s, double u, double v) {
  const bool wrapX = s.wrappedAxisIndex == 0;
  return "X" + FormatGeneral(wrapX ? -v : u) + " Y" + FormatGeneral(wrapX ? u : v);
}

std::string Height(double z) { return "G0 Z" + FormatGeneral(z) + "\n"; }

std::string Seconds(double seconds) { return FormatGeneral(std::round(seconds * 100.0) / 100.0); }

// The turn: one whole turn at the lift height, timed in inverse time.
struct TTurn {
  double radius;  // mm, tool tip above the centreline
  double length;  // mm, the tip's circle
  double feed;    // mm/min along it
  double Seconds() const { return 60.0 * length / feed; }
};

TTurn Turn(const RunSettings& settings) {
  TTurn turn{};
  turn.radius = SurfaceZ(settings) + kLiftAbove - AxisZ(settings);
  turn.length = 2.0 * kPi * turn.radius;
  turn.feed = turn.length * 60.0 / kTurnSeconds;
  return turn;
}

// The flat program: an F on the part, then the turn.
std::string DirectionTestProgram(const RunSettings& settings) {
  const double draw = SurfaceZ(settings) + kDrawAbove;
  const double lift = SurfaceZ(settings) + kLiftAbove;
  const TTurn turn = Turn(settings);
  std::string p = "(torvel direction check: an air cut " + FormatGeneral(kDrawAbove) +
                  " mm above the surface)\n"
                  "(An F read from the front, then one turn of " +
                  Seconds(turn.Seconds()) + " seconds)\n";
  p += "G21 G90 G17\n" + Height(lift);
  bool drawing = false;  // at the draw height, at (u, v)
  double u = 0, v = 0;
  for (const TStroke& stroke : kLetterF) {
    const bool first = !drawing;
    if (!drawing || stroke.u0 != u || stroke.v0 != v) {
      if (drawing) p += Height(lift);
      p += "G0 " + FlatPlace(settings, stroke.u0, stroke.v0) + "\n" + Height(draw);
      drawing = true;
    }
    p += "G1 " + FlatPlace(settings, stroke.u1, stroke.v1);
    if (first) p += " F" + FormatGeneral(kStrokeFeed);
    p += "\n";
    u = stroke.u1;
    v = stroke.v1;
  }
  // A whole turn in the standard +A sense: one circumference of the
  // surface, since the run turns flat travel into degrees on the surface.
  const double circumference = 2.0 * kPi * (SurfaceZ(settings) - AxisZ(settings));
  p += Height(lift);
  p += "G1 " + FlatPlace(settings, u, v - circumference) + " F" + FormatGeneral(turn.feed) + "\n";
  p += "M2\n";
  return p;
}

// The run's settings in inverse time.
RunSettings DirectionTestSettings(const RunSettings& settings) {
  RunSettings s = settings;
  s.inverseTimeFeed = true;
  return s;
}

}  // namespace

std::string DirectionTestRefusal(const RunSettings& settings, const std::string& file) {
  if (FileExists(file)) return "the file " + file + " exists already; it is never written over";
  if (!(SurfaceZ(settings) > AxisZ(settings)))
    return "--surface-z must lie above --axis-z: the check draws on the outside of a bar";
  return {};
}

void WriteDirectionTest(const RunSettings& settings, const std::string& file) {
  const TConversion job =
      ConvertText(DirectionTestProgram(settings), DirectionTestSettings(settings));
  SaveNoClobber(file, [&](const TWriteChunk& write) { write(job.Text()); });
}

std::string DirectionTestText(const RunSettings& settings, const std::string& file) {
  const ConversionState state = InitialiseState(DirectionTestSettings(settings));
  const TOutputWriter& writer = state.writer;
  const bool reversed = writer.Direction() < 0;
  const TTurn turn = Turn(settings);
  const std::string letter(1, writer.RotaryLetter());
  return "Wrote " + file + " for " + writer.Profile().name + ", rotary word " + letter +
         ", direction " + (reversed ? "reversed" : "standard") +
         ".\n"
         "An air cut: the tool stays " +
         FormatGeneral(kDrawAbove) + " mm above the surface, " + FormatGeneral(kLiftAbove) +
         " mm between strokes.\n"
         "Stand at the front of the machine (+X to your right) and look down on the\n"
         "top of the bar:\n"
         "1. The tool draws an F on the bar, as a pen held over the turning surface\n"
         "   would. The stem comes first, drawn by the bar alone, whose top turns\n"
         "   towards you; then the long arm at the far end and the short one in the\n"
         "   middle, both to the right. The F must read the right way round, its\n"
         "   top away from you.\n"
         "2. Then the bar turns once round on its own. The turn takes " +
         Seconds(turn.Seconds()) +
         " seconds:\n"
         "   time it.\n"
         "If the F reads mirrored (the top of the bar turns away from you on the\n"
         "stem, the long arm is nearest you), the rotary turns the other way:\n"
         "convert with --rotary-direction " +
         (reversed ? "standard" : "reversed") +
         " and run this check again with it.\n"
         "If the turn takes another time, the controller does not read G93 as the\n"
         "time of a move; if it is not one whole turn, check the rotary's steps\n"
         "per degree.\n";
}

}  // namespace torvel
