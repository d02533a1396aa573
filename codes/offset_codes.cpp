// Scaling, offset and rotation codes. Scaling and rotation are passed
// through as text; G52 and G92 are written in the output's axes, and they
// and G92.1, G92.2 and G92.3 move the position the run keeps, as they move
// a controller's.
#include <array>
#include <optional>

#include "codes/handlers.h"
#include "codes/kept_position.h"
#include "codes/output_axes.h"

namespace torvel {
namespace {

constexpr std::string_view kAxisLetters = "ABCXYZ";

int AxisSlot(char letter) { return static_cast<int>(kAxisLetters.find(letter)); }

double& Offset(ConversionState& s, char axis) {
  return axis == 'X' ? s.offsetX : axis == 'Y' ? s.offsetY : s.offsetZ;
}

// G92.1 and G92.2 clear the G92 offsets, G92.1 the saved ones too; G92.3
// restores the saved ones. They take no words: axis words after them make
// the line's move, as on LinuxCNC.
void ClearOrRestoreOffsets(ConversionState& s, double code) {
  std::array<std::optional<double>, 3>& saved = s.workOffsets.savedG92;
  int i = 0;
  for (char axis : {'X', 'Y', 'Z'}) {
    double& offset = Offset(s, axis);
    const double next = code == 92.3 ? OffsetValue(saved[i]) : 0.0;
    ShiftPosition(s, axis, offset - next);
    offset = next;
    if (code == 92.1) saved[i] = 0.0;
    ++i;
  }
}

}  // namespace

void HandleScalingOff(TBlock& b) { b.outputLine += "G50 "; }

void HandleScaling(TBlock& b) {
  b.outputLine += "G51 ";
  double factor[6] = {1.0, 1.0, 1.0, 1.0, 1.0, 1.0};  // no inch conversion: ratios
  TakeOwnedWords(b, kAxisLetters, [&](char letter, double value) {
    factor[AxisSlot(letter)] = value;
  });
  // Ratios of the input's own axes, passed through: not places the writer
  // spells for the machine.
  for (int i = 0; i < 6; ++i) {
    if (factor[i] == 1.0) continue;
    b.outputLine += kAxisLetters[static_cast<std::size_t>(i)];
    AppendFixed(b.outputLine, factor[i], 4);
    b.outputLine += ' ';
  }
}

// G92 sets the program position of the named axes, G52 sets a local offset:
// the same registers on the controller, and both save them for G92.3. The
// kept position follows, so later moves are written in the new frame.
void ReclaimWordsReadBefore(TBlock& b, std::string_view letters) {
  std::string mine, others;
  std::string_view words = b.leftoverWords;
  while (!words.empty()) {
    const std::size_t blank = words.find(' ');
    const std::string_view token = words.substr(0, blank);
    if (!token.empty()) {
      std::string& to = letters.find(token[0]) != std::string_view::npos ? mine : others;
      to.append(token);
      to += ' ';
    }
    if (blank == std::string_view::npos) break;
    words.remove_prefix(blank + 1);
  }
  if (mine.empty()) return;
  b.leftoverWords.swap(others);
  b.TrimRest();
  b.PrependRest(mine);
}

void HandleOffset(TBlock& b) {
  ConversionState& s = b.state;
  const double code = b.wordValue;
  const bool clearsOrRestores = code == 92.1 || code == 92.2 || code == 92.3;
  const bool setsPosition = code == 92.0;
  if (!setsPosition && code != 52.0 && !clearsOrRestores) {
    HandleUnknownG(b);  // G52.1, G92.4: no controller reads them
    return;
  }
  HandleCodeNumber(b);
  if (clearsOrRestores) {
    ClearOrRestoreOffsets(s, code);
    return;
  }
  double value[6] = {};
  bool given[6] = {};
  // Every axis word of the line is the code's, wherever it stands ("G92
  // G21 X1"): no move can share the line.
  ReclaimWordsReadBefore(b, kAxisLetters);
  TakeLineWords(
      b, [](char letter) { return kAxisLetters.find(letter) != std::string_view::npos; },
      [&](char letter, double v) {
        value[AxisSlot(letter)] = v;
        given[AxisSlot(letter)] = true;
      },
      false);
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
    if (setsPosition) {
      // The current point now reads mm: the offset is what it took, known
      // only where the point was.
      offset = ProgramPosition(s, axis) + offset - mm;
      SetPosition(s, axis, mm);
    } else {
      // The origin moves to mm.
      const double before = offset;
      offset = mm;
      ShiftPosition(s, axis, before - mm);
    }
    AddOutputAxis(words, s, axis, mm, setsPosition);
  }
  b.outputLine += words.Text();
  s.workOffsets.savedG92 = {KeptOffset(s.offsetX), KeptOffset(s.offsetY), KeptOffset(s.offsetZ)};
}

// G68: the rotation and its words, its centre among them, are dropped.
void HandleRotation(TBlock& b) {
  TakeOwnedWords(b, "ABRIJKXYZ", [](char, double) {});
}

void HandleRotationOff(TBlock& b) { b.outputLine += "G69 "; }

}  // namespace torvel
