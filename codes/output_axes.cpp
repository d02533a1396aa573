#include "codes/output_axes.h"

namespace torvel {

char RotaryLetter(const ConversionState& s) {
  switch (s.rotaryAxis) {
    case kAxisA: return 'A';
    case kAxisB: return 'B';
    case kAxisC: return 'C';
    default: return 0;
  }
}

double* RotaryPosition(ConversionState& s) {
  switch (s.rotaryAxis) {
    case kAxisA: return &s.currentA;
    case kAxisB: return &s.currentB;
    case kAxisC: return &s.currentC;
    default: return nullptr;
  }
}

const double* RotaryPosition(const ConversionState& s) {
  return RotaryPosition(const_cast<ConversionState&>(s));
}

void AddOutputAxis(TOutputAxes& out, const ConversionState& s, char axis, double mm,
                   bool position) {
  if (axis == 'Z') {
    s.writer.AppendLinear(out.z, 'Z', position ? mm + s.outputAxisZ - s.inputAxisZ : mm);
    return;
  }
  if (s.wrappedAxis != kAxisX && s.wrappedAxis != kAxisY) return;
  if (!IsWrapped(s, axis)) {
    s.writer.AppendLinear(out.x, 'X', mm);
  } else if (RotaryLetter(s) != 0) {
    s.writer.AppendRotary(out.rotary, mm / s.mmPerDegree - (position ? s.rotaryShift : 0.0));
  }
}

}  // namespace torvel
