// The writer stage: every axis word, every F word and every line end of
// the output is formatted here, by the machine profile of the run.
//
// Why one stage: the handlers in codes/ decide what a block means (which
// axes move, to where, at what feed) and the geometry gives those as
// values; how a controller wants them spelled is a property of the
// controller, not of the code being converted. Kept in one place, a new
// controller is a new row of profiles.def plus its tests, never a branch
// in each handler, and today's output is the "generic" row.
//
// What it owns: the profile row and what the run chose over it (the
// rotary axis's letter when the row leaves it open, the direction); which
// codes the controller accepts (the handlers ask before they write one);
// the rotary word's letter and sign; the decimals of linear and rotary
// words, and the places a controller reads back from them, which
// increments and inverse times are taken between; F words per minute and
// in inverse time; the line ends of the body and the header; the header
// line naming the machine.
//
// It also owns the inverse-time rules (F on every block, the largest F,
// LinuxCNC's least rate: a move they would time otherwise is written per
// minute by the controller's rate rule), the program wrapper and the rule
// for ";" comments.
#pragma once

#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "conversion/machine_profile.h"
#include "conversion/text.h"

namespace torvel {

// Whether an inverse-time F can be written: below 1e-12 it has no digit in
// its 12 decimals (an F0 would stop the controller), from 1e9 on it is no
// time a move takes.
inline bool IsInverseTimeWritable(double perMinute) {
  return perMinute >= 1e-12 && perMinute < 1e9;
}

// An inverse-time F: 1 / minutes, with six significant digits (the time it
// stands for is within 0.0005 %) and never in exponent form, which
// controllers do not read.
std::string InverseTimeText(double perMinute);
void AppendInverseTimeText(std::string& out, double perMinute);
// Decimals that give a positive number six significant digits, at most
// 12: 5 - floor(log10(value)), found without log10 away from a power of ten.
int SixDigitDecimals(double value);

class TOutputWriter {
 public:
  // Today's output with the rotary axis A.
  TOutputWriter() : TOutputWriter(GenericProfile(), 'A', 0) {}
  // `chosenRotary`: the run's rotary letter (A, B or C; 0 for none), used
  // where the profile leaves the letter open. `direction`: +1 or -1 over
  // the profile's, 0 to keep it.
  TOutputWriter(const TMachineProfile& profile, char chosenRotary, int direction);

  const TMachineProfile& Profile() const { return *profile_; }

  // Whether the controller accepts every code the run writes.
  bool AcceptsAll() const { return acceptsAll_; }
  // Whether it accepts code `letter` `number` ('G' 28.1, 'M' 6, 'O' for a
  // program number); `l`: the L word of a G10.
  bool Accepts(char letter, double number, int l = -1) const {
    return acceptsAll_ || AcceptsListed(letter, number, l);
  }
  // The letter the rotary word is written with; 0 when the run has none.
  char RotaryLetter() const { return rotaryLetter_; }
  int Direction() const { return direction_; }

  // "X1.2500 ": a linear word (mm) and its blank.
  void AppendLinear(std::string& out, char letter, double mm) const {
    AppendFixedWord(out, letter, mm, linearDecimals_);
  }
  // "A76.3944 ": the rotary word, `degrees` turned by the direction.
  void AppendRotary(std::string& out, double degrees) const {
    AppendFixedWord(out, rotaryLetter_, direction_ < 0 ? -degrees : degrees, rotaryDecimals_);
  }
  // The place a controller reads back from the word: moves are taken
  // between these. Rounding is symmetric, so the rotary's holds before
  // the direction's sign as after it.
  double LinearAsRead(double mm) const { return linearRead_.Get(mm, linearDecimals_); }
  double RotaryAsRead(double degrees) const { return rotaryRead_.Get(degrees, rotaryDecimals_); }
  // The rotary value as the output writes it, for figures and previews.
  double RotaryWritten(double degrees) const { return direction_ < 0 ? -degrees : degrees; }

  // "F300 ": a feed per minute with the profile's decimals.
  void AppendFeed(std::string& out, double perMinute) const;
  // "F7.96585 ": an inverse-time F the run computed (1 / minutes).
  void AppendInverseTime(std::string& out, double perMinute) const {
    if (!IsInverseTimeWritable(perMinute)) {
      out += "F0 ";  // callers check first
      return;
    }
    AppendFixedWordTrimmed(out, 'F', perMinute, SixDigitDecimals(perMinute));
  }
  // How the controller times a feed move of `minutes` that travels
  // `xyzLength` mm along X, Y and Z and turns `degrees`: by an inverse-time
  // F (1 / minutes), or, where its inverse time would not take those
  // minutes (an F above the largest it reads, a rate below the least it
  // clamps to), by an F per minute read by its rate rule.
  struct TFeedTiming {
    bool inverseTime;
    double f;  // 1 / minutes, or mm (degrees) per minute
  };
  TFeedTiming TimeFeedMove(double minutes, double xyzLength, double degrees) const;
  // "F0.0012 ": a feed per minute the run computed, to six significant
  // digits within the profile's F decimals.
  void AppendRate(std::string& out, double perMinute) const;

  // An inverse-time F as the input gave it: written as it stands, since
  // it is a time, not a rate to round.
  void AppendInverseTimeAsRead(std::string& out, double value) const {
    out += 'F';
    AppendGeneral(out, value);
    out += ' ';
  }

  // A ";" comment of the input, from its ";" on: as it stands, or, where
  // ";" does not start a comment (Fanuc-style controls end a block there),
  // in parentheses, its own parentheses turned to brackets.
  void AppendSemicolonComment(std::string& out, std::string_view comment) const;

  // The lines before the header and after the program ("%", a program
  // number), each with its line end; empty for most controllers.
  // `programNumber`: the input's own ("O1000"), which stands for the
  // wrapper's.
  std::string WrapperStart(std::string_view programNumber = {}) const;
  // Whether the wrapper numbers the program.
  bool NumbersProgram() const;
  std::string WrapperEnd() const;

  // The end of a header line and of a line the run adds.
  std::string_view LineEnd() const {
    return lineEnding_ == TLineEnding::leLf ? std::string_view("\n") : std::string_view("\r\n");
  }
  // Ends the output of one program line, whose notes on lines of their own
  // are parted by "\n".
  void EndLine(std::string& line) const {
    if (lineEnding_ == TLineEnding::leAsBefore) {
      line += "\r\n";
    } else {
      EndLines(line);
    }
  }

  // "(Machine: grbl, rotary word A, direction standard)"; empty for the
  // output as it always was (the generic profile in its own direction).
  std::string HeaderLine() const;

 private:
  // One code of the profile's list: G, M or O, its number in tenths (-1:
  // any), the L word of a G10 (-1: none).
  struct TCode {
    char letter;
    int tenths;
    int l;
  };
  bool AcceptsListed(char letter, double number, int l) const;
  void EndLines(std::string& line) const;

  // The last places read back: a move starts where the one before ended,
  // so in inverse time its start is read back from here. The read-back is
  // a function of the value alone (-0 and 0 read back alike, NaN is never
  // found), so a kept value gives the kept result: a memo, hence mutable.
  template <int N>
  struct TReadBackMemo {
    double value[N], read[N];
    int next = 0;
    TReadBackMemo() {
      for (int i = 0; i < N; ++i) value[i] = read[i] = std::numeric_limits<double>::quiet_NaN();
    }
    double Get(double v, int decimals) {
      for (int i = 0; i < N; ++i) {
        if (value[i] == v) return read[i];
      }
      const double r = RoundTripFixed(v, decimals);
      value[next] = v;
      read[next] = r;
      next = next + 1 == N ? 0 : next + 1;
      // An arc's segment ends are read-backs already and read back as
      // themselves. Handing back `v` when the bits agree gives the same
      // value, but behind a predicted branch the move's arithmetic goes on
      // without waiting for the division.
      std::uint64_t readBits = 0, valueBits = 0;
      std::memcpy(&readBits, &r, sizeof r);
      std::memcpy(&valueBits, &v, sizeof v);
      if (__builtin_expect(readBits == valueBits, 1)) return v;
      return r;
    }
  };
  // Output X and Z; the rotary's start and end.
  mutable TReadBackMemo<3> linearRead_;
  mutable TReadBackMemo<2> rotaryRead_;

  const TMachineProfile* profile_;
  char rotaryLetter_;
  int direction_;
  int linearDecimals_;
  int rotaryDecimals_;
  TLineEnding lineEnding_;
  bool acceptsAll_ = true;
  bool listRefuses_ = false;  // "* -G10L20": the list holds the codes refused
  std::vector<TCode> codes_;
};

}  // namespace torvel
