#include "conversion/output_writer.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace torvel {

// The power of ten comes from the binary exponent (e2 log10 2, in
// fixed point 1233 / 4096, is floor(log10) or one less) and one comparison
// with the table; within a part in a billion of a power of ten, where the
// rounding of log10 may land on the power itself, log10 decides, as it
// always has. Elsewhere log10 (good to a few units in the last place, 1e-14
// here) is more than 4e-10 from a whole number, so its floor is the table's.
int SixDigitDecimals(double value) {
  static constexpr double kPowers[] = {1e-13, 1e-12, 1e-11, 1e-10, 1e-9, 1e-8, 1e-7, 1e-6,
                                       1e-5,  1e-4,  1e-3,  1e-2,  1e-1, 1e0,  1e1,  1e2,
                                       1e3,   1e4,   1e5,   1e6,   1e7,  1e8,  1e9,  1e10};
  constexpr int kFirst = -13;
  constexpr double kNear = 1e-9;
  int exponent = 0;
  bool found = false;
  if (value >= 1e-12 && value < 1e9) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    const int binary = static_cast<int>((bits >> 52) & 0x7ff) - 1023;
    int e = (binary * 1233) >> 12;  // floor(binary log10 2), arithmetic shift
    if (value >= kPowers[e + 1 - kFirst]) ++e;
    exponent = e;
    found = value >= kPowers[e - kFirst] * (1.0 + kNear) &&
            value <= kPowers[e + 1 - kFirst] * (1.0 - kNear);
  }
  if (!found) exponent = static_cast<int>(std::floor(std::log10(value)));
  const int decimals = 5 - exponent;
  return decimals < 0 ? 0 : decimals > 12 ? 12 : decimals;
}

void AppendInverseTimeText(std::string& out, double perMinute) {
  if (!IsInverseTimeWritable(perMinute)) {
    out += '0';  // callers check first
    return;
  }
  AppendFixedTrimmed(out, perMinute, SixDigitDecimals(perMinute));
}

std::string InverseTimeText(double perMinute) {
  std::string text;
  AppendInverseTimeText(text, perMinute);
  return text;
}

namespace {

// "G10L20", "G28.1", "M56", "O": a code of a profile's list.
bool ParseCode(std::string_view token, char& letter, int& tenths, int& l) {
  if (token.empty()) return false;
  letter = token[0];
  tenths = -1;
  l = -1;
  const std::size_t at = token.find('L');
  const std::string_view number = token.substr(1, at == std::string_view::npos ? at : at - 1);
  if (!number.empty()) tenths = static_cast<int>(std::lround(ParseNumber(number, -1.0) * 10.0));
  if (at != std::string_view::npos) l = static_cast<int>(ParseNumber(token.substr(at + 1), -1.0));
  return true;
}

}  // namespace

TOutputWriter::TOutputWriter(const TMachineProfile& profile, char chosenRotary, int direction)
    : profile_(&profile),
      rotaryLetter_(chosenRotary == 0                         ? 0
                    : profile.rotaryLetter != kRotaryAsChosen ? profile.rotaryLetter
                                                              : chosenRotary),
      direction_(direction != 0 ? (direction < 0 ? -1 : 1) : profile.direction),
      linearDecimals_(profile.linearDecimals),
      rotaryDecimals_(profile.rotaryDecimals),
      lineEnding_(profile.lineEnding) {
  std::string_view list = profile.acceptedCodes;
  while (!list.empty()) {
    const std::size_t blank = list.find(' ');
    std::string_view token = list.substr(0, blank);
    list = blank == std::string_view::npos ? std::string_view() : list.substr(blank + 1);
    if (token == "*") {
      listRefuses_ = true;
      continue;
    }
    if (!token.empty() && token[0] == '-') token.remove_prefix(1);
    TCode code{};
    if (ParseCode(token, code.letter, code.tenths, code.l)) codes_.push_back(code);
  }
  acceptsAll_ = listRefuses_ && codes_.empty();
}

bool TOutputWriter::AcceptsListed(char letter, double number, int l) const {
  if (!(std::fabs(number) < 1e8)) return listRefuses_;  // no code has such a number
  const int tenths = static_cast<int>(std::lround(number * 10.0));
  for (const TCode& c : codes_) {
    if (c.letter == letter && (c.tenths < 0 || c.tenths == tenths) && c.l == l)
      return !listRefuses_;
  }
  return listRefuses_;
}

void TOutputWriter::AppendFeed(std::string& out, double perMinute) const {
  out += 'F';
  const int decimals = profile_->feedDecimals;
  if (decimals < 0) {
    AppendGeneral(out, perMinute);
  } else {
    const std::size_t start = out.size();
    AppendFixedTrimmed(out, perMinute, decimals);
    // A feed that its decimals would write as F0 keeps its digits: F0
    // stops the controller.
    if (out.size() == start + 1 && out.back() == '0' && perMinute != 0.0) {
      out.resize(start);
      AppendGeneral(out, perMinute);
    }
  }
  out += ' ';
}

TOutputWriter::TFeedTiming TOutputWriter::TimeFeedMove(double minutes, double xyzLength,
                                                       double degrees) const {
  const double inverse = 1.0 / minutes;
  const double maxF = profile_->inverseTimeMaxF;
  // LinuxCNC takes the rate over X, Y, Z when they move, else over the
  // degrees, and runs it at no less than its least rate.
  const double counted = xyzLength > 0.0 ? xyzLength : degrees;
  const bool fHolds = maxF <= 0.0 || inverse <= maxF;
  const bool rateHolds = counted * inverse >= profile_->inverseTimeMinRate;
  if (fHolds && rateHolds) return {true, inverse};
  const double length =
      profile_->rateRule == TRateRule::rrXyzFirst ? counted : std::hypot(xyzLength, degrees);
  return {false, length / minutes};
}

void TOutputWriter::AppendRate(std::string& out, double perMinute) const {
  if (!(perMinute > 0.0) || !std::isfinite(perMinute)) {
    AppendFeed(out, perMinute);
    return;
  }
  int decimals = SixDigitDecimals(perMinute);
  const int most = profile_->feedDecimals;
  // Fewer decimals where the controller reads no more, unless they leave
  // no digit: F0 stops it.
  if (most >= 0 && decimals > most && perMinute >= 0.5 * std::pow(10.0, -most)) decimals = most;
  AppendFixedWordTrimmed(out, 'F', perMinute, decimals);
}

void TOutputWriter::AppendSemicolonComment(std::string& out, std::string_view comment) const {
  if (comment.empty() || profile_->comments == TCommentRule::crKept) {
    out += comment;
    return;
  }
  const std::string_view text = TrimText(comment.substr(1));
  if (text.empty()) return;
  out += '(';
  for (const char c : text) out += c == '(' ? '[' : c == ')' ? ']' : c;
  out += ')';
}

bool TOutputWriter::NumbersProgram() const {
  const std::string_view wrapper = profile_->wrapper;
  return wrapper.find('O') != std::string_view::npos;
}

std::string TOutputWriter::WrapperStart(std::string_view programNumber) const {
  std::string lines;
  std::string_view wrapper = profile_->wrapper;
  while (!wrapper.empty()) {
    const std::size_t blank = wrapper.find(' ');
    const std::string_view line = wrapper.substr(0, blank);
    lines += line[0] == 'O' && !programNumber.empty() ? programNumber : line;
    lines += LineEnd();
    wrapper = blank == std::string_view::npos ? std::string_view() : wrapper.substr(blank + 1);
  }
  return lines;
}

// Only "%" closes a program; its number stands at the start alone.
std::string TOutputWriter::WrapperEnd() const {
  std::string_view wrapper = profile_->wrapper;
  if (wrapper.substr(0, 1) != "%") return {};
  return std::string("%") + std::string(LineEnd());
}

// Each line of the output, the notes on lines of their own too, without
// blanks at either end and without lines left empty (or holding only the
// block-delete mark), ended as the profile says.
void TOutputWriter::EndLines(std::string& line) const {
  const std::string_view end = LineEnd();
  if (line.find('\n') == std::string::npos) {
    line += end;
    return;
  }
  std::string ended;
  ended.reserve(line.size() + 8);
  std::size_t from = 0;
  while (from <= line.size()) {
    std::size_t to = line.find('\n', from);
    if (to == std::string::npos) to = line.size();
    const std::string_view piece = TrimText(std::string_view(line).substr(from, to - from));
    if (!piece.empty() && piece != "/") {
      ended += piece;
      ended += end;
    }
    from = to + 1;
  }
  line.swap(ended);
}

std::string TOutputWriter::HeaderLine() const {
  if (profile_ == &GenericProfile() && direction_ == profile_->direction) return {};
  std::string line = "(Machine: ";
  line += profile_->name;
  if (rotaryLetter_ != 0) {
    line += ", rotary word ";
    line += rotaryLetter_;
  }
  line += direction_ < 0 ? ", direction reversed)" : ", direction standard)";
  return line;
}

}  // namespace torvel
