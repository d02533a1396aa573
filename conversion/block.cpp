#include "conversion/block.h"

namespace torvel {

void TBlock::TrimRest() {
  const char* const data = text_.data();
  std::size_t end = text_.size();
  while (pos_ < end && static_cast<unsigned char>(data[pos_]) <= 32) ++pos_;
  while (end > pos_ && static_cast<unsigned char>(data[end - 1]) <= 32) --end;
  text_.resize(end);
  if (pos_ >= text_.size()) ClearRest();
}

namespace {

// The first `c` at or after `from`, or npos. Words are a few characters
// long: a plain loop beats a library search's call.
std::size_t FindFrom(const std::string& text, char c, std::size_t from) {
  const char* const data = text.data();
  for (std::size_t i = from, n = text.size(); i < n; ++i) {
    if (data[i] == c) return i;
  }
  return std::string::npos;
}

}  // namespace

void TBlock::SkipPast(char c) {
  const std::size_t at = FindFrom(text_, c, pos_);
  if (at != std::string::npos) pos_ = at + 1;
}

void TBlock::UpperRest() {
  if (upper_) return;
  char* p = text_.data() + pos_;
  char* const end = text_.data() + text_.size();
  for (; p < end; ++p) *p = static_cast<char>(*p - ((*p >= 'a' && *p <= 'z') ? 32 : 0));
  upper_ = true;
}

double TBlock::TakeWord(char letter) {
  // The word at the front with its number right after the letter, as
  // nearly every word stands: the same as the rule below, without the
  // blank it appends (every caller trims the rest after the word).
  const std::size_t n = text_.size();
  if (pos_ + 1 < n && text_[pos_] == letter && text_[pos_ + 1] != ' ') {
    const std::size_t start = pos_ + 1;
    const std::size_t blank = FindFrom(text_, ' ', start);
    const std::size_t stop = blank == std::string::npos ? n : blank;
    pos_ = blank == std::string::npos ? n : blank + 1;
    return ParseNumber(std::string_view(text_).substr(start, stop - start), 0.0);
  }
  SkipPast(letter);
  AppendBlank();
  return TakeNumber();
}

// FirstToken(rest, " ") then TextAfter(rest, " "), finding the blank once.
std::string_view TBlock::TakeNumberText() {
  std::size_t start = pos_;
  while (start < text_.size() && text_[start] == ' ') ++start;
  const std::size_t blank = FindFrom(text_, ' ', start);
  const std::string_view number = blank == std::string::npos
                                      ? std::string_view()
                                      : std::string_view(text_).substr(start, blank - start);
  if (start > pos_) {
    pos_ += 1;  // the rest began with a blank: only that one is passed
  } else if (blank != std::string::npos) {
    pos_ = blank + 1;
  }
  return number;
}

double TBlock::TakeNumber() { return ParseNumber(TakeNumberText(), 0.0); }

}  // namespace torvel
