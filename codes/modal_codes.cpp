// Modal and set-up G codes, the plane gate, and the dispatch table of every
// G number that has a handler.
#include <array>
#include <cmath>

#include "codes/handlers.h"

namespace torvel {

void ReportOutOfRange(TBlock& b, char letter) {
  b.outputLine += "\n(";
  b.outputLine += letter;
  b.outputLine += " out of range)\n ";
  b.Report(etValueOutOfRange);
}

bool UsableValue(TBlock& b, char letter, double value) {
  if (IsWritable(value)) return true;
  ReportOutOfRange(b, letter);
  return false;
}

void AppendCodeComment(TBlock& b, char letter, std::string_view suffix) {
  b.outputLine += "\n(";
  b.outputLine += letter;
  AppendGeneral(b.outputLine, b.wordValue);
  b.outputLine += suffix;
  b.outputLine += ")\n ";
}

// "G" and the number as read, then a blank: G54.1 stays G54.1, G092 is G92.
void HandleCodeNumber(TBlock& b) {
  b.outputLine += 'G';
  AppendGeneral(b.outputLine, b.wordValue);
  b.outputLine += ' ';
}

std::string AppendCodeWithWords(TBlock& b, char letter) {
  b.outputLine += "\n(";
  const std::size_t from = b.outputLine.size();
  b.outputLine += letter;
  AppendGeneral(b.outputLine, b.wordValue);
  b.TrimRest();
  // Each word is its text up to the next blank.
  while (!b.RestEmpty() && b.FirstChar() != 'G' && b.FirstChar() != 'M') {
    b.outputLine += ' ';
    b.TakeToken(b.outputLine);
    b.TrimRest();
  }
  std::string words = b.outputLine.substr(from);
  b.outputLine += ")\n ";
  return words;
}

// G93 and G94 of the input. In G93 an F is 1 / the minutes of its move,
// never converted by units, whatever the output's feed mode. In
// inverse-time output the run sets the controller's mode itself: an input
// in G93 is written as it stands and reported; the input's G94 only says
// that its F words are rates again, which the run turns into inverse time
// (written, it would rule the line's own move, and its F is a time).
void HandleFeedMode(TBlock& b) {
  ConversionState& s = b.state;
  const bool inverse = TruncToInt(b.wordValue) == 93;
  const bool wasInverse = s.inputInverseTime;
  s.inputInverseTime = inverse;
  if (s.inverseTimeFeed && !inverse) return;
  HandleCodeNumber(b);
  if (s.inverseTimeFeed) {
    if (!wasInverse) b.Report(etInputInverseTime);
    s.inverseTimeActive = true;
  }
}

// G53: the line's move is in machine coordinates; the straight-move handler
// writes it so, and a G53 with axis words and no motion word is a rapid.
void HandleMachineCoordinates(TBlock& b) { b.machineCoordinates = true; }

// G98 returns a hole to the Z the series started from, G99 to its R.
void HandleReturnMode(TBlock& b) {
  b.state.retractToR = TruncToInt(b.wordValue) == 99;
  HandleCodeNumber(b);
}

bool IsCycleCode(double gValue) {
  const std::int32_t n = TruncToInt(gValue);
  return n == 73 || n == 74 || n == 76 || (n >= 81 && n <= 89);
}

void HandleUnknownG(TBlock& b) {
  // A tapping or boring cycle stays in force: the coordinate lines after it
  // are reported with it.
  if (IsCycleCode(b.wordValue)) {
    b.motionOnLine = true;
    b.state.motionMode = b.wordValue;
    b.state.cycleSeries = false;
  }
  b.Report(etUnknownGCode, UnknownCodeName(AppendCodeWithWords(b, 'G')));
}

// G4: the P word that follows is an ordinary P word and adds the dwell.
void HandleDwell(TBlock& b) {
  b.outputLine += "G4 ";
  b.dwellOnLine = true;
}

void HandlePlane(TBlock& b) {
  switch (TruncToInt(b.wordValue)) {
    case 17:
      b.state.workingPlane = 0;
      b.outputLine += "G17 ";
      break;
    // XZ and YZ arcs are cut like XY ones: nothing to report.
    case 18: b.state.workingPlane = 1; break;
    default: b.state.workingPlane = 2; break;
  }
}

// The output always declares millimetres; inch values are converted as read.
void HandleInches(TBlock& b) {
  b.state.unitsAreInches = true;
  b.outputLine += "G21 ";
}

void HandleMillimetres(TBlock& b) {
  b.state.unitsAreInches = false;
  b.outputLine += "G21 ";
}

void HandleCutterCompOff(TBlock& b) { b.outputLine += "G40 "; }

void HandleCutterComp(TBlock& b) {
  b.outputLine += b.wordValue == 41.0 ? "G41 " : "G42 ";
  // The controller offsets X and the rotary axis, not the wrapped surface.
  if (!b.state.cutterCompensationReported) {
    b.state.cutterCompensationReported = true;
    b.Report(etCutterCompensation);
  }
  bool dGiven = false, pGiven = false;
  std::int32_t dNumber = 0;
  double pLength = 0.0;  // mm
  TakeOwnedWords(b, "DP", [&](char letter, double value) {
    if (letter == 'D') {
      dNumber = TruncToInt(value);
      dGiven = true;
    } else {
      const double length = value * (b.state.unitsAreInches ? 25.4 : 1.0);
      if (UsableValue(b, 'P', length)) {
        pLength = length;
        pGiven = true;
      }
    }
  });
  if (dGiven) b.outputLine += "D" + FormatInteger(dNumber) + " ";
  if (pGiven) b.outputLine += "P" + FormatFixed(pLength, 4) + " ";
}

void HandleLengthComp(TBlock& b) {
  // G43.1 and G43.2 add a given length or a second offset: no G43 or G44.
  if (b.wordValue != 43.0 && b.wordValue != 44.0) {
    HandleUnknownG(b);
    return;
  }
  b.outputLine += b.wordValue == 43.0 ? "G43 " : "G44 ";
  bool hGiven = false;
  std::int32_t hNumber = 0;
  TakeOwnedWords(b, "H", [&](char, double value) {
    hNumber = TruncToInt(value);
    hGiven = true;
  });
  if (hGiven) b.outputLine += "H" + FormatInteger(hNumber) + " ";
  b.lengthCompWithoutH = !hGiven;
}

void HandleLengthCompOff(TBlock& b) { b.outputLine += "G49 "; }

void HandleExactStop(TBlock& b) { b.outputLine += "G61 "; }
void HandleContinuousPath(TBlock& b) { b.outputLine += "G64 "; }

void HandleAbsolute(TBlock& b) {
  if (b.wordValue == 90.1) {
    b.state.incrementalArcCentre = false;
    b.state.arcCentreCodeRead = true;
    b.outputLine += "G90.1 ";
  } else {
    b.state.incrementalDistance = false;
    b.outputLine += "G90 ";
  }
}

void HandleIncremental(TBlock& b) {
  if (b.wordValue == 91.1) {
    b.state.incrementalArcCentre = true;
    b.state.arcCentreCodeRead = true;
    b.outputLine += "G91.1 ";
  } else {
    b.state.incrementalDistance = true;
    b.outputLine += "G91 ";
  }
}

namespace {

using Table = std::array<GHandler, 100>;

Table BuildDispatchTable() {
  Table t{};  // numbers without a row stay nullptr
  t[0] = t[1] = HandleStraightMove;
  t[2] = t[3] = HandleArc;
  t[4] = HandleDwell;
  t[10] = HandleSetWorkOffset;
  t[28] = t[30] = HandleHome;
  t[53] = HandleMachineCoordinates;
  t[17] = t[18] = t[19] = HandlePlane;
  t[20] = t[70] = HandleInches;
  t[21] = t[71] = HandleMillimetres;
  t[40] = HandleCutterCompOff;
  t[41] = t[42] = HandleCutterComp;
  t[43] = t[44] = HandleLengthComp;
  t[49] = HandleLengthCompOff;
  t[50] = HandleScalingOff;
  t[51] = HandleScaling;
  t[52] = t[92] = HandleOffset;
  t[54] = t[55] = t[56] = t[57] = t[58] = HandleWorkCoordinates;
  t[59] = HandleWorkCoordinates59;
  t[61] = HandleExactStop;
  t[64] = HandleContinuousPath;
  t[68] = HandleRotation;
  t[69] = HandleRotationOff;
  t[90] = HandleAbsolute;
  t[91] = HandleIncremental;
  t[93] = t[94] = HandleFeedMode;
  t[73] = t[81] = t[82] = t[83] = t[85] = t[89] = HandleCycle;
  t[80] = HandleCycleOff;
  t[98] = t[99] = HandleReturnMode;
  return t;
}

const Table kDispatch = BuildDispatchTable();

}  // namespace

GHandler GDispatchRow(std::int32_t dispatchNumber) {
  if (dispatchNumber < 0 || dispatchNumber >= static_cast<std::int32_t>(kDispatch.size()))
    return nullptr;
  return kDispatch[static_cast<std::size_t>(dispatchNumber)];
}

GHandler GHandlerFor(std::int32_t dispatchNumber) {
  const GHandler h = GDispatchRow(dispatchNumber);
  return h ? h : HandleUnknownG;
}

}  // namespace torvel
