// What a run's moves covered, gathered as they are stored.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>

namespace torvel {

// The lowest and highest of the values noted; empty until one is.
struct TRange {
  std::optional<double> min, max;
  // As std::min and std::max keep the first of two that do not compare
  // (a NaN): a value replaces a bound only when it is beyond it.
  void Note(double v) {
    if (!min) {
      min = v;
      max = v;
      return;
    }
    if (v < *min) *min = v;
    if (*max < v) *max = v;
  }
};

struct TRunFigures {
  TRange rotation;             // degrees of the rotary axis
  TRange x;                    // mm, output X
  TRange z;                    // mm, output Z
  double outputAxisZ = 0.0;    // mm, output centreline Z
  double surfaceRadius = 0.0;  // mm, surface Z - axis Z in the input
  double runningTime = 0.0;    // seconds
  // Named for the preview: the rotary axis as the output writes it (0
  // when none is chosen) and the wrapped program as the settings name it.
  char rotaryLetter = 0;
  std::string outputFile;
  // +1: a positive rotary value turns the tool right-handed about +X
  // relative to the part; -1: the other way, as the machine was set.
  // Rotation figures are values as the output writes them.
  int rotaryDirection = 1;
  // The output file: its lines and bytes, header included.
  std::uint64_t outputLines = 0;
  std::uint64_t outputBytes = 0;
  // mm: the shortest feed move that goes anywhere, as written, on the flat
  // sheet (an arc's segment is its chord).
  std::optional<double> shortestFeedMove;
  // A profile that streams over a serial link: the bytes a second it
  // carries (0: no link), the most lines a second the program needs (any
  // 16 moves in a row at their feeds) and what the link carries at the
  // length of those lines.
  double linkBytesPerSecond = 0.0;
  std::optional<double> linesPerSecondNeeded;
  std::optional<double> linesPerSecondCarried;

  std::optional<double> RotationSpan() const {
    if (!rotation.min) return std::nullopt;
    return *rotation.max - *rotation.min;
  }
  // The tool tip's least height above the centreline.
  std::optional<double> SmallestRadius() const {
    if (!z.min) return std::nullopt;
    return *z.min - outputAxisZ;
  }
  double Circumference() const { return 6.283185307179586 * surfaceRadius; }
};

// A figure with `decimals` places; "null" when it has no value or is not
// finite, as JSON writes it.
std::string FormatFigure(std::optional<double> value, int decimals);

// A running time as the output's header gives it: "17 Minutes, 25.83
// Seconds", hours and minutes only when there are any; 0 when not finite.
std::string RunningTimeText(double seconds);

// The figures as a person reads them, one line each, each ended with "\n":
// degrees to 1 place, millimetres to 3, the output's size and, for a serial
// link, its lines a second, then the running time as RunningTimeText.
std::string FiguresText(const TRunFigures& figures);

}  // namespace torvel
