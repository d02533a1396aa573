#include "codes/output_axes.h"

#include "conversion/text.h"

namespace torvel {

void AppendAxisValue(std::string& out, char letter, double value) {
  out += letter;
  AppendFixed(out, value, 4);
  out += ' ';
}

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

void AddOutputAxis(TOutputAxes& out, const ConversionState& s, char axis, double mm,
                   bool position) {
  if (axis == 'Z') {
    AppendAxisValue(out.z, 'Z', position ? mm + s.outputAxisZ - s.inputAxisZ : mm);
    return;
  }
  if (s.wrappedAxis != kAxisX && s.wrappedAxis != kAxisY) return;
  if (!IsWrapped(s, axis)) {
    AppendAxisValue(out.x, 'X', mm);
  } else if (const char letter = RotaryLetter(s)) {
    AppendAxisValue(out.rotary, letter, mm / s.mmPerDegree);
  }
}

}  // namespace torvel
