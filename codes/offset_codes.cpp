// Scaling, offset and rotation codes. Scaling and rotation are passed
// through as text; G52 and G92 are written in the output's axes and move
// the position the run keeps, as they move a controller's.
#include "codes/handlers.h"
#include "codes/output_axes.h"

namespace torvel {
namespace {

constexpr std::string_view kAxisLetters = "ABCXYZ";

int AxisSlot(char letter) { return static_cast<int>(kAxisLetters.find(letter)); }

// Moves the kept position of input axis X, Y or Z by `delta` mm of program
// coordinates, in both frames.
void ShiftPosition(ConversionState& s, char axis, double delta) {
  if (axis == 'Z') {
    s.currentZ += delta;
    return;
  }
  (axis == 'X' ? s.currentX : s.currentY) += delta;
  if (s.wrappedAxis != kAxisX && s.wrappedAxis != kAxisY) return;
  if (!IsWrapped(s, axis)) {
    s.currentOutputX += delta;
  } else if (double* rotary = RotaryPosition(s)) {
    *rotary += delta / s.mmPerDegree;
  }
}

double& Offset(ConversionState& s, char axis) {
  return axis == 'X' ? s.offsetX : axis == 'Y' ? s.offsetY : s.offsetZ;
}

}  // namespace

void HandleScalingOff(TBlock& b) { b.outputLine += "G50 "; }

void HandleScaling(TBlock& b) {
  b.outputLine += "G51 ";
  double factor[6] = {1.0, 1.0, 1.0, 1.0, 1.0, 1.0};  // no inch conversion: ratios
  TakeOwnedWords(b, kAxisLetters, [&](char letter, double value) {
    factor[AxisSlot(letter)] = value;
  });
  for (int i = 0; i < 6; ++i) {
    if (factor[i] == 1.0) continue;
    AppendAxisValue(b.outputLine, kAxisLetters[static_cast<std::size_t>(i)], factor[i]);
  }
}

// G92 sets the program position of the named axes, G52 sets a local offset
// (the same registers on the controller); G92.1 and G92.2 clear them. The
// kept position follows, so later moves are written in the new frame.
void HandleOffset(TBlock& b) {
  ConversionState& s = b.state;
  b.outputLine += 'G';
  AppendGeneral(b.outputLine, b.wordValue);
  b.outputLine += ' ';
  double value[6] = {};
  bool given[6] = {};
  TakeOwnedWords(b, kAxisLetters, [&](char letter, double v) {
    value[AxisSlot(letter)] = v;
    given[AxisSlot(letter)] = true;
  });
  const double code = b.wordValue;
  if (code == 92.1 || code == 92.2) {
    for (char axis : {'X', 'Y', 'Z'}) {
      ShiftPosition(s, axis, Offset(s, axis));
      Offset(s, axis) = 0.0;
    }
    return;
  }
  const bool setsPosition = code == 92.0;
  if (!setsPosition && code != 52.0) return;  // G92.3 and the like: passed through
  // The input's own rotary words never reach the output.
  const TErrorType rotaryInput[3] = {etAAxisInput, etBAxisInput, etCAxisInput};
  for (int i = 0; i < 3; ++i) {
    if (given[i]) b.Report(rotaryInput[i]);
  }
  const double unit = s.unitsAreInches ? 25.4 : 1.0;
  TOutputAxes words;
  for (char axis : {'X', 'Y', 'Z'}) {
    const int slot = AxisSlot(axis);
    if (!given[slot]) continue;
    const double mm = value[slot] * unit;
    if (!UsableValue(b, axis, mm)) continue;
    double& offset = Offset(s, axis);
    const double programPosition =
        axis == 'X' ? s.currentX
                    : axis == 'Y' ? s.currentY : s.currentZ - (s.outputAxisZ - s.inputAxisZ);
    // G92: the current point now reads mm. G52: the origin moves to mm.
    const double newOffset = setsPosition ? programPosition + offset - mm : mm;
    ShiftPosition(s, axis, offset - newOffset);
    offset = newOffset;
    AddOutputAxis(words, s, axis, mm, setsPosition);
  }
  b.outputLine += words.Text();
}

// G68: the rotation and its words, its centre among them, are dropped.
void HandleRotation(TBlock& b) {
  TakeOwnedWords(b, "ABRIJKXYZ", [](char, double) {});
}

void HandleRotationOff(TBlock& b) { b.outputLine += "G69 "; }

}  // namespace torvel
