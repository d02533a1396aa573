// The wrapped toolpath as the moves are stored: where each move ends on
// the cylinder. Kept for a picture of the job, so floats suffice.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <deque>
#include <initializer_list>
#include <vector>

namespace torvel {

enum class TMoveKind : std::uint8_t {
  mkJump,   // reached from a place not known: no line leads here
  mkRapid,
  mkFeed,
};

struct TLoggedMove {
  float x;       // mm, output X: along the cylinder axis
  float angle;   // degrees of the rotary axis
  float radius;  // mm, tool tip above the centreline
  TMoveKind kind;
};

// The moves in the machine's order. Kept in blocks: a long log grows
// without copying itself, nor holding room for twice its length.
class TMoveLog {
 public:
  using const_iterator = std::deque<TLoggedMove>::const_iterator;

  TMoveLog() = default;
  TMoveLog(std::initializer_list<TLoggedMove> moves) : moves_(moves) {}
  TMoveLog(std::size_t count, const TLoggedMove& move) : moves_(count, move) {}

  // A picture drawn no finer than this share of the surface radius to a
  // tenth of a pixel lets Add merge moves (0, as it starts: keep each).
  void MergeWithin(double shareOfRadius) { share_ = shareOfRadius; }

  // The next move; with a share set, merged into the one before while a
  // straight line from the last move kept passes close enough to every
  // place merged. A jump, a change between rapid and feed, the first and
  // the last place are always kept.
  void Add(const TLoggedMove& move, double surfaceRadius) {
    const double tolerance = share_ * std::fabs(surfaceRadius);
    if (tolerance > 0.0 && std::isfinite(tolerance) && Merges(move, tolerance)) {
      mergedReach_ = std::max(mergedReach_, std::fabs(double{last_.radius}));
      merged_.push_back(last_);
      last_ = move;
      moves_.back() = move;
      return;
    }
    push_back(move);
  }

  void push_back(const TLoggedMove& move) {
    merged_.clear();
    mergedReach_ = 0.0;
    from_ = last_;
    last_ = move;
    moves_.push_back(move);
  }
  void clear() {
    merged_.clear();
    mergedReach_ = 0.0;
    moves_.clear();
  }
  // Where the log stands, with what a later merge may change of it (the
  // last move kept is always `last`, which a merge overwrites).
  struct TMark {
    std::size_t size = 0;
    TLoggedMove from{}, last{};
    std::vector<TLoggedMove> merged;
    double mergedReach = 0.0;
  };
  TMark Mark() const { return {size(), from_, last_, merged_, mergedReach_}; }
  // Back to a mark: the moves logged since are gone.
  void RestoreTo(const TMark& m) {
    moves_.resize(m.size);
    if (m.size > 0) moves_.back() = m.last;
    from_ = m.from;
    last_ = m.last;
    merged_ = m.merged;
    mergedReach_ = m.mergedReach;
  }

  std::size_t size() const { return moves_.size(); }
  bool empty() const { return moves_.empty(); }
  const TLoggedMove& operator[](std::size_t i) const { return moves_[i]; }
  const TLoggedMove& front() const { return moves_.front(); }
  const TLoggedMove& back() const { return moves_.back(); }
  const_iterator begin() const { return moves_.begin(); }
  const_iterator end() const { return moves_.end(); }

 private:
  // Bounds the work a move costs: a run this long is kept and starts anew.
  static constexpr std::size_t kMostMerged = 24;

  bool Merges(const TLoggedMove& move, double tolerance) const {
    if (move.kind != last_.kind || move.kind == TMoveKind::mkJump ||
        merged_.size() >= kMostMerged || moves_.size() < 2)
      return false;
    // Millimetres in every direction: a degree of turn counts at the
    // largest radius among the places, where it moves the tool farthest.
    const double reach =
        std::max(std::max(std::fabs(from_.radius), std::fabs(move.radius)),
                 std::max(std::fabs(last_.radius), static_cast<float>(mergedReach_)));
    const double mmPerDegree = reach * 0.017453292519943295;
    const double dx = static_cast<double>(move.x) - from_.x;
    const double da = (static_cast<double>(move.angle) - from_.angle) * mmPerDegree;
    const double dr = static_cast<double>(move.radius) - from_.radius;
    const double length2 = dx * dx + da * da + dr * dr;
    const double tolerance2 = tolerance * tolerance;
    const auto near = [&](const TLoggedMove& m) {
      const double px = static_cast<double>(m.x) - from_.x;
      const double pa = (static_cast<double>(m.angle) - from_.angle) * mmPerDegree;
      const double pr = static_cast<double>(m.radius) - from_.radius;
      const double along = px * dx + pa * da + pr * dr;
      const double t = along <= 0.0 ? 0.0 : along >= length2 ? 1.0 : along / length2;
      const double ex = px - t * dx, ea = pa - t * da, er = pr - t * dr;
      return ex * ex + ea * ea + er * er <= tolerance2;
    };
    // The place to merge now first: it fails most often.
    if (!near(last_)) return false;
    for (std::size_t i = merged_.size(); i-- > 0;)
      if (!near(merged_[i])) return false;
    return true;
  }

  std::deque<TLoggedMove> moves_;
  double share_ = 0.0;
  // The last two moves kept, copied out of the blocks: the line's start,
  // and the place a new move may merge.
  TLoggedMove from_{}, last_{};
  // The places merged since the last move kept before the log's end.
  std::vector<TLoggedMove> merged_;
  double mergedReach_ = 0.0;  // mm, the largest radius among them
};

}  // namespace torvel
