/*
 * Serves the program's lines one at a time from its loaded text, cutting each at CR, LF or CR LF
 * and, when asked, normalising it and carrying its motion word on. Lines that arcs insert come
 * from a stack of sources that is drained, top first, before the next program line. An owned text
 * is freed once read through. Over a caller's text, Mark and Restore rewind reading together with
 * the inserted count and the motion carry.
 */
#include "conversion/input_lines.h"

#include <cstring>
#include <utility>

#include "conversion/text.h"

namespace torvel {
namespace {

// The end of the line that starts at `from`: the first CR or LF, or the end.
// `lfOnly`: the text holds no CR, so memchr finds the end a word at a time.
std::size_t LineEnd(std::string_view text, std::size_t from, bool lfOnly) {
  const char* p = text.data() + from;
  const char* end = text.data() + text.size();
  if (lfOnly) {
    const void* lf = std::memchr(p, '\n', static_cast<std::size_t>(end - p));
    return lf ? static_cast<std::size_t>(static_cast<const char*>(lf) - text.data()) : text.size();
  }
  while (p < end && *p != '\n' && *p != '\r') ++p;
  return static_cast<std::size_t>(p - text.data());
}

bool HoldsNoCr(std::string_view text) {
  return text.empty() || std::memchr(text.data(), '\r', text.size()) == nullptr;
}

// Past the line end at `at` (CR LF counts once).
std::size_t SkipLineEnd(std::string_view text, std::size_t at) {
  // At the end there is no line end to skip, so a last line without one ends reading. LF then CR
  // is two line ends: "a\n\rb" gives "a", an empty line and "b".
  if (at >= text.size()) return at;
  if (text[at] == '\r' && at + 1 < text.size() && text[at + 1] == '\n') return at + 2;
  return at + 1;
}

}  // namespace

namespace {

// "a\r\nb\n" counts 2: the ends at 1 and 4 are skipped to 3 and 5, which is the size; "\n\n"
// counts 2 empty lines.
std::size_t CountLines(std::string_view text, bool lfOnly) {
  std::size_t count = 0;
  for (std::size_t at = 0; at < text.size(); at = SkipLineEnd(text, LineEnd(text, at, lfOnly)))
    ++count;
  return count;
}

}  // namespace

InputLines::InputLines(std::string text) : owned_(std::move(text)), owns_(true) {
  lfOnly_ = HoldsNoCr(owned_);
  loadedCount_ = CountLines(owned_, lfOnly_);
}

InputLines::InputLines(std::string_view text) : view_(text) {
  lfOnly_ = HoldsNoCr(view_);
  loadedCount_ = CountLines(view_, lfOnly_);
}

bool InputLines::NextLoaded(std::string& line, TLineKind& kind) {
  const std::string_view text = Text();
  // Once an owned text is freed, Text() is an empty view, so every later call stops here.
  if (pos_ >= text.size()) return false;
  const std::size_t end = LineEnd(text, pos_, lfOnly_);
  const std::string_view raw = text.substr(pos_, end - pos_);
  kind = TLineKind::lkProgram;
  bool mayFlatten = false;
  // Reset for each line, so LineTraits never shows a previous line's traits; it stays default when
  // not normalising.
  traits_ = TLineTraits();
  if (normalise_) SeparateWords(raw, line, mayFlatten, traits_);
  // mayFlatten is only set by SeparateWords, so only a normalised read can give lkFlatten.
  if (mayFlatten && NeedsFlattening(raw)) {
    // Written out as it stands; its motion word is still carried on.
    kind = TLineKind::lkFlatten;
    CarryMotion(line, carry_, traits_);
    // CarryMotion has already updated carry_ from the separated words; only the text written out
    // is the raw line.
    line.assign(raw);
  } else if (normalise_) {
    CarryMotion(line, carry_, traits_);
  } else {
    line.assign(raw);
  }
  pos_ = SkipLineEnd(text, end);
  // Only an owned text is freed; a caller's view stays, so a Restore can still read it again.
  if (pos_ >= text.size() && owns_) {
    std::string().swap(owned_);  // read through: free it
    owns_ = false;
    view_ = {};
    pos_ = 0;
  }
  return true;
}

bool InputLines::Next(std::string& line, TSegmentMove& move, TLineKind& kind) {
  // Exhausted sources are popped and the loop goes on, so a source that yields nothing never ends
  // reading early.
  while (!pending_.empty()) {
    if (pending_.back()->Next(move)) {
      // `line` is left as it was: the segment alone describes the inserted line.
      kind = TLineKind::lkSegment;
      return true;
    }
    pending_.pop_back();
  }
  return NextLoaded(line, kind);
}

bool InputLines::Next(std::string& line, TSegmentMove& move, bool& inserted) {
  TLineKind kind = TLineKind::lkProgram;
  const bool more = Next(line, move, kind);
  inserted = kind == TLineKind::lkSegment;
  return more;
}

bool InputLines::Next(std::string& line, bool& inserted) {
  TSegmentMove move;
  if (!Next(line, move, inserted)) return false;
  if (inserted) line = SegmentLineText(move);
  return true;
}

std::vector<std::string> SplitLines(std::string_view text) {
  // Not normalised, so lines come back exactly as cut, and no source is inserted.
  InputLines input{std::string(text)};
  std::vector<std::string> lines;
  std::string line;
  bool inserted = false;
  while (input.Next(line, inserted)) lines.push_back(line);
  return lines;
}

std::string SegmentLineText(const TSegmentMove& m) {
  if (m.kind == TSegmentMove::skDwell) return "G4 P" + FormatGeneral(m.dwellSeconds);
  std::string line = m.kind == TSegmentMove::skRapid ? "G0" : "G1";
  // Words come in the order X, Y, Z, A, B, C, each at four decimals, with G53 last; a feed move
  // with only X and Y gives "G1 X… Y…". Neither timed nor inverseFeed is written.
  const std::pair<bool, std::pair<const char*, double>> words[] = {
      {m.hasX, {" X", m.x}}, {m.hasY, {" Y", m.y}}, {m.hasZ, {" Z", m.z}},
      {m.hasA, {" A", m.a}}, {m.hasB, {" B", m.b}}, {m.hasC, {" C", m.c}}};
  for (const auto& [given, word] : words) {
    if (!given) continue;
    line += word.first;
    AppendFixed(line, word.second, 4);
  }
  if (m.machineCoordinates) line += " G53";
  return line;
}

void InputLines::Restore(const TMark& mark) {
  // Sources inserted after the mark are dropped, and inserted_ goes back to the mark's value so
  // Count matches the lines read again.
  pending_.clear();
  pos_ = mark.pos;
  inserted_ = mark.inserted;
  carry_ = mark.carry;
}

void InputLines::InsertAfterCurrent(std::unique_ptr<TLineSource> source, std::size_t count) {
  // Counted when inserted, before any is read, so Count includes unread lines; the source goes on
  // top and is read before older pending ones.
  inserted_ += count;
  pending_.push_back(std::move(source));
}

}  // namespace torvel
