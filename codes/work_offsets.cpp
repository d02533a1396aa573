// Work coordinate systems: G54 to G59.3 choose one, G10 L2 and L20 set
// one. The run keeps the offsets the program sets (input frame, mm); the
// position follows a change of the system in force as a controller's does.
// An offset the program never set is the controller's own: where it counts,
// the position is not known and the next move writes it in full.
#include "codes/handlers.h"
#include "codes/kept_position.h"
#include "codes/output_axes.h"

namespace torvel {
namespace {

constexpr char kAxes[3] = {'X', 'Y', 'Z'};

// The system a code chooses: 0 for G54 to 8 for G59.3; -1 for none.
int ChosenSystem(double code) {
  if (code == 59.1) return 6;
  if (code == 59.2) return 7;
  if (code == 59.3) return 8;
  const std::int32_t n = TruncToInt(code);
  return (n == code && n >= 54 && n <= 59) ? n - 54 : -1;
}

// The program position moves by the old origin less the new one.
void ChooseSystem(ConversionState& s, int system) {
  ConversionState::TWorkOffsets& w = s.workOffsets;
  if (system < 0 || system == w.inForce) return;
  for (std::size_t i = 0; i < 3; ++i) {
    ShiftPosition(s, kAxes[i],
                  OffsetValue(w.system[static_cast<std::size_t>(w.inForce)][i]) -
                      OffsetValue(w.system[static_cast<std::size_t>(system)][i]));
  }
  w.inForce = system;
}

// The words of a G10 line, wherever they stand on it, as read.
struct TG10Words {
  double value[9] = {};  // by kLetters
  bool given[9] = {};
  std::string text;  // " L2 P1 X5": for a comment
  static constexpr std::string_view kLetters = "LPRXYZABC";
  double Value(char letter) const { return value[kLetters.find(letter)]; }
  bool Given(char letter) const { return given[kLetters.find(letter)]; }
};

bool IsG10Letter(char c) { return TG10Words::kLetters.find(c) != std::string_view::npos; }

// L, P and R of the rest of the line, left in place, and the system a G54
// to G59.3 further on chooses (-1 for none).
TG10Words PeekG10(std::string_view rest, int& laterSystem) {
  TG10Words w;
  laterSystem = -1;
  while (!rest.empty()) {
    const std::size_t blank = rest.find(' ');
    const std::string_view token = rest.substr(0, blank);
    if (!token.empty() && (token[0] == 'L' || token[0] == 'P' || token[0] == 'R')) {
      const std::size_t i = TG10Words::kLetters.find(token[0]);
      w.value[i] = ParseNumber(token.substr(1), 0.0);
      w.given[i] = true;
    } else if (!token.empty() && token[0] == 'G') {
      const int system = ChosenSystem(ParseNumber(token.substr(1), 0.0));
      if (system >= 0) laterSystem = system;
    }
    if (blank == std::string_view::npos) break;
    rest.remove_prefix(blank + 1);
  }
  return w;
}

// G10 L2 and L20 on one axis of `system`. L2: the origin is `mm`; on the
// system in force the position moves by the old origin less the new. L20:
// the origin is where the current point reads `mm`, known only where the
// point and the origin in force are; on the system in force the point
// reads `mm` at once.
void SetOrigin(ConversionState& s, bool l20, std::size_t system, std::size_t axis, double mm) {
  ConversionState::TWorkOffsets& w = s.workOffsets;
  const std::size_t inForce = static_cast<std::size_t>(w.inForce);
  std::optional<double>& origin = w.system[system][axis];
  const char letter = kAxes[axis];
  if (!l20) {
    const double before = OffsetValue(origin);
    origin = mm;
    if (system == inForce) ShiftPosition(s, letter, before - mm);
    return;
  }
  origin = KeptOffset(ProgramPosition(s, letter) + OffsetValue(w.system[inForce][axis]) - mm);
  if (system == inForce) SetPosition(s, letter, mm);
}

}  // namespace

// G54 to G58 as read; G54.1 and the like choose no system the run knows.
void HandleWorkCoordinates(TBlock& b) {
  HandleCodeNumber(b);
  ChooseSystem(b.state, ChosenSystem(b.wordValue));
}

// G59, G59.1, G59.2, G59.3 as read. A P word after it is kept, as some
// controllers choose further systems by it; the run does not know those.
void HandleWorkCoordinates59(TBlock& b) {
  const int system = ChosenSystem(b.wordValue);
  if (system < 0) {
    HandleUnknownG(b);  // G59.4: no controller reads it
    return;
  }
  HandleCodeNumber(b);
  bool pGiven = false;
  std::int32_t pNumber = 0;
  TakeOwnedWords(b, "P", [&](char, double value) {
    pNumber = TruncToInt(value);
    pGiven = true;
  });
  if (pGiven) {
    b.outputLine += "P" + FormatInteger(pNumber) + " ";
  } else {
    ChooseSystem(b.state, system);
  }
}

// G10 L2 and L20 set the origin of work coordinate system P (1 to 9 for
// G54 to G59.3, 0 for the one in force), written in the output's axes: L2's
// values are origins, so Z has no centreline shift; L20's are what the
// current point shall read, so Z has it. Every other G10 (the tool table's
// L1, L10, L11) is reported with its words, as is one without a P from 0 to
// 9, which a controller refuses.
void HandleSetWorkOffset(TBlock& b) {
  // Words read before the G10 on its line are its own.
  ReclaimWordsReadBefore(b, "ABCXYZLPR");
  int laterSystem = -1;
  const TG10Words peek = PeekG10(b.Rest(), laterSystem);
  const bool l2 = peek.Given('L') && peek.Value('L') == 2.0;
  const bool l20 = peek.Given('L') && peek.Value('L') == 20.0;
  // As LinuxCNC reads P: P1.9999 is 2, P1.5 is 1.
  const std::int32_t p = peek.Given('P') ? TruncToInt(peek.Value('P') + 0.0001) : -1;
  if (b.wordValue != 10.0 || !(l2 || l20) || p < 0 || p > 9) {
    HandleUnknownG(b);
    return;
  }
  if (!b.state.writer.Accepts('G', 10.0, l2 ? 2 : 20)) {
    RefuseCode(b, 'G');
    return;
  }
  // The line's axis words are the origin's, wherever they stand: none is a
  // move of its own.
  b.motionOnLine = true;
  TG10Words words;
  TakeLineWords(
      b, IsG10Letter,
      [&](char letter, double v) {
        const std::size_t i = TG10Words::kLetters.find(letter);
        words.value[i] = v;
        words.given[i] = true;
        words.text += ' ';
        words.text += letter;
        AppendGeneral(words.text, v);
      },
      false);
  if (words.Given('R') && words.Value('R') != 0.0) {
    // A turned XY plane has no place on the rotary machine: nothing is set.
    b.outputLine += "\n(G10" + words.text + ")\n ";
    b.Report(etWorkOffsetRotation);
    return;
  }
  ConversionState& s = b.state;
  const TErrorType rotaryInput[3] = {etAAxisInput, etBAxisInput, etCAxisInput};
  for (std::size_t i = 0; i < 3; ++i) {
    if (words.Given("ABC"[i])) b.Report(rotaryInput[i]);
  }
  // A controller chooses the line's system before it sets one, so P0 is
  // the system a G54 to G59.3 further on chooses. Set first, that system's
  // origin moves the position when the G5x is read, as it would after.
  const int inForce = laterSystem >= 0 ? laterSystem : s.workOffsets.inForce;
  const std::size_t system = static_cast<std::size_t>(p == 0 ? inForce : p - 1);
  const double unit = s.unitsAreInches ? 25.4 : 1.0;
  TOutputAxes axes;
  for (std::size_t i = 0; i < 3; ++i) {
    const char letter = kAxes[i];
    if (!words.Given(letter)) continue;
    const double mm = words.Value(letter) * unit;
    if (!UsableValue(b, letter, mm)) continue;
    SetOrigin(s, l20, system, i, mm);
    AddOutputAxis(axes, s, letter, mm, l20);
  }
  b.outputLine += l20 ? "G10 L20 P" : "G10 L2 P";
  b.outputLine += FormatInteger(p);
  b.outputLine += ' ';
  b.outputLine += axes.Text();
  // R0 keeps the system unturned, as on the flat machine.
  if (words.Given('R')) b.outputLine += "R0 ";
}

}  // namespace torvel
