// The lines a second a program needs at its feeds, against what a serial
// link carries: a controller fed over the link starves where its moves
// finish faster than their lines arrive.
#pragma once

#include <cstddef>
#include <cstdint>
#include <array>
#include <optional>
#include <vector>

namespace torvel {

// Moves a controller holds ahead: grbl plans 16 blocks; fewer short moves
// than these run from the buffer before the link must keep up.
constexpr std::size_t kBudgetMoves = 16;

// A stretch of moves that would starve the controller: where it starts
// (the program line), the most lines a second it needs, what the link
// carries at its lines' length, and whether arc segments make it.
struct TStarvedStretch {
  std::size_t line = 0;
  double needed = 0.0;   // lines a second
  double carried = 0.0;  // lines a second
  bool arcs = false;
};

class TLineBudget {
 public:
  // Bytes a second the link carries (0: no link, nothing is judged).
  explicit TLineBudget(double bytesPerSecond = 0.0) : bytesPerSecond_(bytesPerSecond) {}

  // One program line's output: its lines, bytes and the seconds its moves
  // take. Output without time (comments, codes) is sent before the next
  // move that takes time, so it counts with that one; before the first
  // such move it costs nothing.
  void Note(std::size_t lines, std::size_t bytes, double seconds, std::size_t programLine,
            bool arc);
  // Ends a stretch still open when the program ends.
  void Finish();

  // The most lines a second any kBudgetMoves moves in a row need, and what
  // the link carries at their length; empty until that many moves, and
  // without a link.
  std::optional<double> Needed() const { return needed_; }
  std::optional<double> Carried() const { return carried_; }
  // The first stretches, at most kKeptStretches, and how many there were.
  static constexpr std::size_t kKeptStretches = 1000;
  const std::vector<TStarvedStretch>& Stretches() const { return stretches_; }
  std::size_t StretchCount() const { return count_; }
  // The stretch needing the most lines a second; empty when none.
  const std::optional<TStarvedStretch>& Worst() const { return worst_; }

 private:
  struct TMove {
    std::size_t lines, bytes;
    double seconds;
    std::size_t line;
    bool arc;
  };
  double bytesPerSecond_;
  // The last kBudgetMoves moves, oldest at next_ once full.
  std::array<TMove, kBudgetMoves> window_{};
  std::size_t held_ = 0, next_ = 0;
  std::size_t lines_ = 0, bytes_ = 0;  // of the window
  double seconds_ = 0.0;
  std::size_t pendingLines_ = 0, pendingBytes_ = 0;  // output without time yet
  bool started_ = false;  // a move that takes time was noted
  std::optional<double> needed_, carried_;
  std::optional<TStarvedStretch> open_;
  std::vector<TStarvedStretch> stretches_;
  std::size_t count_ = 0;
  std::optional<TStarvedStretch> worst_;
};

}  // namespace torvel
