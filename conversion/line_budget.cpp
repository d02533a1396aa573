#include "conversion/line_budget.h"

namespace torvel {

void TLineBudget::Note(std::size_t lines, std::size_t bytes, double seconds,
                       std::size_t programLine, bool arc) {
  // Without a link there is nothing to judge: the run pays nothing for it.
  if (bytesPerSecond_ <= 0.0) return;
  if (!(seconds > 0.0)) {
    // Before the first move that takes time nothing runs that could starve.
    if (started_) {
      pendingLines_ += lines;
      pendingBytes_ += bytes;
    }
    return;
  }
  started_ = true;
  const TMove move{lines + pendingLines_, bytes + pendingBytes_, seconds, programLine, arc};
  pendingLines_ = pendingBytes_ = 0;
  if (held_ == kBudgetMoves) {
    const TMove& gone = window_[next_];
    lines_ -= gone.lines;
    bytes_ -= gone.bytes;
    seconds_ -= gone.seconds;
  } else {
    ++held_;
  }
  window_[next_] = move;
  next_ = (next_ + 1) % kBudgetMoves;
  lines_ += move.lines;
  bytes_ += move.bytes;
  seconds_ += move.seconds;
  if (held_ < kBudgetMoves || !(seconds_ > 0.0) || bytes_ == 0) return;
  const double needed = static_cast<double>(lines_) / seconds_;
  // The link carries bytes: as lines, at the length of these.
  const double carried = bytesPerSecond_ * static_cast<double>(lines_) / static_cast<double>(bytes_);
  if (!needed_ || needed > *needed_) {
    needed_ = needed;
    carried_ = carried;
  }
  if (needed > carried) {
    // The oldest move of the window is where the stretch starts.
    if (!open_) open_ = TStarvedStretch{window_[next_].line, needed, carried, false};
    if (needed > open_->needed) {
      open_->needed = needed;
      open_->carried = carried;
    }
    for (const TMove& m : window_) open_->arcs = open_->arcs || m.arc;
  } else {
    Finish();
  }
}

void TLineBudget::Finish() {
  if (!open_) return;
  ++count_;
  if (stretches_.size() < kKeptStretches) stretches_.push_back(*open_);
  if (!worst_ || open_->needed > worst_->needed) worst_ = open_;
  open_.reset();
}

}  // namespace torvel
