/*
 * Unit tests for the number and text helpers: ParseNumber's grammar and fallback, FormatFixed's
 * rounding, FormatGeneral's shortest 15-digit text, the small string helpers and the
 * letter-plus-number words. Table tests pin single cases. Seeded random sweeps compare FormatFixed
 * with ReferenceFixed, a digit-by-digit model built on snprintf, RoundTripFixed with parsing
 * FormatFixed's own text, and ParseNumber with std::from_chars. One test switches the process-wide
 * C locale and restores it.
 */
#include <gtest/gtest.h>

#include <charconv>
#include <clocale>
#include <cmath>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iomanip>
#include <limits>
#include <random>
#include <string>

#include "conversion/text.h"

namespace torvel {
namespace {

TEST(ParseNumber, GrammarAndFallbacks) {
  struct Row {
    const char* text;
    double fallback;
    double expected;
  };
  // The rows expect a leading letter to be skipped ("X-4.5"), trailing text to be ignored ("5mm"),
  // an unfinished exponent to keep the mantissa ("1E", "5e-"), and texts with no readable number,
  // or a second point, to give the fallback.
  const Row rows[] = {
      {"", 7.5, 7.5},
      {"0", 7.5, 0.0},
      {"-", 3.0, 3.0},
      {"X-4.5", 0.0, -4.5},
      {" 2.5 ", 0.0, 2.5},
      {"+1.5", 0.0, 1.5},
      {".5", 0.0, 0.5},
      {"5.", 0.0, 5.0},
      {"1E", 0.0, 1.0},
      {"5e-", 0.0, 5.0},
      {"1.5E2", 0.0, 150.0},
      {"X12.5", 0.0, 12.5},
      {"5mm", 0.0, 5.0},
      {"1(COMMENT)", 0.0, 1.0},  // keeps "1E"
      {"abc", 9.0, 9.0},
      {"1.2.3", 9.0, 9.0},
      {".", 9.0, 9.0},
      {"\t2", 0.0, 2.0},  // a tab is no blank: converts only once stripped
      {"0010", 0.0, 10.0},
      {"1E400", 4.0, 4.0},      // overflow does not convert
      {"-1E400", 4.0, 4.0},
      {"1E-400", 4.0, 0.0},     // underflow is zero
      {"inf", 4.0, 4.0},
      {"nan", 4.0, 4.0},
      {"0x10", 4.0, 10.0},      // hex is no number: "010" is kept
      {"1,5", 0.0, 15.0},       // a comma is never a decimal separator
  };
  for (const Row& r : rows) {
    // All rows share one EXPECT_EQ, so the trace names the failing row's text.
    SCOPED_TRACE(r.text);
    EXPECT_EQ(ParseNumber(r.text, r.fallback), r.expected);
  }
  // 1E-320 lies below the smallest normal double yet still converts, unlike 1E-400, which the
  // table expects as zero; 1E308 is near the largest finite double, unlike 1E400, which gives the
  // fallback.
  EXPECT_EQ(ParseNumber("1E-320", 0.0), 1E-320);
  EXPECT_EQ(ParseNumber("1E308", 0.0), 1E308);
}

TEST(FormatFixed, RoundsTheEighteenDigitExpansionHalfAwayFromZero) {
  struct Row {
    double value;
    int decimals;
    const char* expected;
  };
  const Row rows[] = {
      {2.5, 4, "2.5000"},
      {1234.56789, 2, "1234.57"},
      {0.125, 2, "0.13"},
      {-0.00006, 4, "-0.0001"},
      {-0.00001, 4, "0.0000"},
      {-0.00004, 4, "0.0000"},
      {-1.23456, 4, "-1.2346"},
      {1000.255, 2, "1000.26"},   // printf gives 1000.25
      {0.01405, 4, "0.0141"},     // printf gives 0.0140
      {-12.34567, 4, "-12.3457"},
      {0.0, 4, "0.0000"},
      {-0.0, 4, "0.0000"},
      {9.99996, 4, "10.0000"},
      {0.00005, 4, "0.0001"},
      {76.39437268410977, 4, "76.3944"},
      {16.479436268410976, 2, "16.48"},
      {123456789012.345678, 4, "123456789012.3460"},  // 15 significant digits
      {1e15, 4, "1000000000000000"},  // never an exponent
      {5.0, 0, "5"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.expected);
    EXPECT_EQ(FormatFixed(r.value, r.decimals), r.expected);
  }
}

// At most 15 significant digits and never an exponent: 1.5e20 is written in full, and 1/3 stops
// after 15 threes.
TEST(FormatGeneral, ShortestTextOfFifteenDigits) {
  struct Row {
    double value;
    const char* expected;
  };
  const Row rows[] = {
      {1500, "1500"},     {100, "100"},       {0.5, "0.5"},        {2.25, "2.25"},
      {0.0001, "0.0001"}, {0.00001, "0.00001"},  {0.000099, "0.000099"},
      {1.5e20, "150000000000000000000"},
      {-3, "-3"},         {0, "0"},           {-0.0, "0"},         {92.1, "92.1"},
      {54, "54"},         {7620, "7620"},     {3000.5, "3000.5"},  {0.1, "0.1"},
      {1e15, "1000000000000000"}, {999999999999999, "999999999999999"}, {254, "254"},
      {1.0 / 3.0, "0.333333333333333"},     {-1.5e-7, "-0.00000015"},
      {2.0 / 3.0, "0.666666666666667"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.expected);
    EXPECT_EQ(FormatGeneral(r.value), r.expected);
  }
}

// German and French locales use a comma as the decimal separator, so formatting or parsing that
// followed the C locale would not give these texts.
TEST(Formatting, IgnoresTheLocale) {
  const char* old = std::setlocale(LC_ALL, nullptr);
  // The name is copied because a later setlocale call may overwrite the buffer the returned
  // pointer refers to.
  const std::string saved = old ? old : "C";
  // When neither locale is installed, nothing is checked and the test passes; the saved locale is
  // restored either way.
  if (std::setlocale(LC_ALL, "de_DE.UTF-8") || std::setlocale(LC_ALL, "fr_FR.UTF-8")) {
    EXPECT_EQ(FormatFixed(2.5, 4), "2.5000");
    EXPECT_EQ(FormatGeneral(0.5), "0.5");
    EXPECT_EQ(ParseNumber("2.5", 0), 2.5);
  }
  // Restoring the locale keeps later tests in the process under the locale they started with.
  std::setlocale(LC_ALL, saved.c_str());
}

TEST(TextHelpers, Edges) {
  // FirstToken gives the text before the first separator after leading blanks; it gives empty text
  // when the separator never comes or starts the text.
  EXPECT_EQ(FirstToken("  G1 X5", ' '), "G1");
  EXPECT_EQ(FirstToken("G1", ' '), "");
  EXPECT_EQ(FirstToken("N10 X5", 'N'), "");
  EXPECT_EQ(FirstToken("", ' '), "");
  // TextAfter drops everything through the first separator and keeps a trailing blank. It returns
  // the whole text when the separator is absent.
  EXPECT_EQ(TextAfter("G1 X5 ", ' '), "X5 ");
  EXPECT_EQ(TextAfter("(A", ')'), "(A");
  EXPECT_EQ(TextAfter("", ')'), "");
  // LeftChars and CharsAfter clip to the text's length instead of failing.
  EXPECT_EQ(LeftChars("G53 X", 3), "G53");
  EXPECT_EQ(LeftChars("G5", 3), "G5");
  EXPECT_EQ(LeftChars("G5", 0), "");
  EXPECT_EQ(CharsAfter("G53", 1), "53");
  EXPECT_EQ(CharsAfter("G53", 3), "");
  // Control characters such as \x01 are trimmed along with blanks, tabs, CR and LF.
  EXPECT_EQ(TrimText("\t \x01 G1 \r\n"), "G1");
  EXPECT_EQ(FormatInteger(-12), "-12");
  // TruncToInt truncates toward zero, clamps values past the int32 range to its maximum, and turns
  // NaN into 0.
  EXPECT_EQ(TruncToInt(-1.5), -1);
  EXPECT_EQ(TruncToInt(2.7), 2);
  EXPECT_EQ(TruncToInt(1e300), std::numeric_limits<std::int32_t>::max());
  EXPECT_EQ(TruncToInt(std::nan("")), 0);
}

}  // namespace
}  // namespace torvel

namespace torvel {
namespace {

// The rounding rule worked digit by digit on printf's 18-digit expansion,
// to hold the fast path against on many values.
std::string ReferenceFixed(double v, int decimals) {
  // "%.17e" gives 18 significant digits of |v| and a decimal exponent, e.g. 0.125 prints as
  // 1.25000000000000000e-01.
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.17e", std::fabs(v));
  std::string digits;
  const char* p = buf;
  for (; *p != 'e'; ++p)
    if (*p != '.') digits += *p;
  const int exp10 = std::atoi(p + 1);
  // keep counts the digits up to the last wanted decimal, at most 15. For 0.125 at 2 decimals,
  // exp10 is -1 and keep is -1 + 1 + 2 = 2, so kept is "12", and the next digit, 5, rounds it up
  // to "13".
  int keep = std::min(15, exp10 + 1 + decimals);
  std::string kept = keep > 0 ? digits.substr(0, keep) : "";
  int e = exp10;
  // Only the digit after the kept ones decides, so halves round away from zero. A negative keep
  // means the value is under a tenth of the last place, so nothing is kept and nothing rounds up.
  const bool up = keep >= 0 && keep < 18 && digits[keep] >= '5';
  if (keep < 0) kept = "";
  // The carry turns trailing 9s into 0s and, when none is left, inserts a 1 and raises the
  // exponent. 9.99996 at 4 decimals keeps "99999" and becomes "100000" with e = 1, written
  // "10.0000". -0.00006 keeps nothing and gets "1" with e = -4, written "-0.0001".
  if (up) {
    int i = static_cast<int>(kept.size()) - 1;
    while (i >= 0 && kept[i] == '9') kept[i--] = '0';
    if (i >= 0) {
      ++kept[i];
    } else {
      kept.insert(kept.begin(), '1');
      ++e;
    }
  }
  // The minus sign is written only when a nonzero digit survives, so -0.00004 at 4 decimals gives
  // "0.0000".
  bool nonZero = kept.find_first_not_of('0') != std::string::npos;
  std::string out = nonZero && v < 0 ? "-" : "";
  // at(i) is the digit i places from the leading one, or 0 outside kept. It pads the places cut
  // off past 15 digits and the zeros between the point and the first digit.
  auto at = [&](int i) { return i >= 0 && i < static_cast<int>(kept.size()) ? kept[i] : '0'; };
  if (e >= 0) {
    for (int i = 0; i <= e; ++i) out += at(i);
  } else {
    out += '0';
  }
  // The point is always written, so this model matches FormatFixed only with decimals above 0,
  // which is how it is called here.
  out += '.';
  for (int j = 1; j <= decimals; ++j) out += at(e + j);
  return out;
}

// The fixed seed repeats the same values every run. Scales up to 1e10 give at most 10 integer
// digits, so with 2 or 4 decimals keep never reaches the 15-digit cap.
TEST(FormatFixed, MatchesTheDigitRuleOnManyValues) {
  std::mt19937_64 rng(12345);
  std::uniform_real_distribution<double> unit(-1.0, 1.0);
  const double scales[] = {1e-5, 1e-3, 1, 100, 1e4, 1e7, 1e10};
  for (double scale : scales) {
    for (int i = 0; i < 20000; ++i) {
      double v = unit(rng) * scale;
      if (i % 3 == 0) v = std::round(v * 1e5) / 1e5;  // ties at the fifth decimal
      // ASSERT_EQ stops at the first mismatch, and 17 significant digits identify the exact double
      // that failed.
      ASSERT_EQ(FormatFixed(v, 4), ReferenceFixed(v, 4)) << std::setprecision(17) << v;
      ASSERT_EQ(FormatFixed(v, 2), ReferenceFixed(v, 2)) << std::setprecision(17) << v;
    }
  }
}

// The scales reach 1e16, where the integer part alone can pass 15 digits.
TEST(RoundTripFixed, IsWhatTheTextReadsBackAs) {
  std::mt19937_64 rng(99);
  std::uniform_real_distribution<double> unit(-1.0, 1.0);
  for (double scale : {1e-4, 1.0, 500.0, 1e6, 1e10, 1e14, 1e16}) {
    for (int i = 0; i < 20000; ++i) {
      const double v = unit(rng) * scale;
      ASSERT_EQ(RoundTripFixed(v, 4), ParseNumber(FormatFixed(v, 4), 0.0))
          << std::setprecision(17) << v;
    }
  }
}

// The read-back is worked out from the rounded whole number, without the
// text, wherever the digits are clear; halves, large values, negatives
// that round to zero and -0 are where it could go wrong.
TEST(RoundTripFixed, HardCases) {
  struct Row {
    double value;
    int decimals;
    double expected;  // the written text, read by hand
  };
  const Row rows[] = {
      {2.5, 0, 3.0},                      // "3": half away from zero
      {-2.5, 0, -3.0},                    // "-3"
      {0.5, 0, 1.0},                      // "1"
      {-0.5, 0, -1.0},                    // "-1"
      {1.5, 0, 2.0},                      // "2"
      {0.49999999999999994, 0, 0.0},      // "0"
      {0.125, 2, 0.13},                   // "0.13"
      {-0.125, 2, -0.13},                 // "-0.13"
      {1000.255, 2, 1000.26},             // "1000.26"
      {-1000.255, 2, -1000.26},           // "-1000.26"
      {0.01405, 4, 0.0141},               // "0.0141"
      {9.99996, 4, 10.0},                 // "10.0000"
      {-12.34567, 4, -12.3457},           // "-12.3457"
      {1e13, 0, 1e13},                    // "10000000000000"
      {1e13 + 0.5, 0, 1e13 + 1},          // "10000000000001"
      {-1e13, 3, -1e13},                  // "-10000000000000.000"
      {123456789012.345678, 4, 123456789012.346},  // "123456789012.3460"
      {1e15, 4, 1e15},                    // "1000000000000000"
      {-1e16, 4, -1e16},                  // "-10000000000000000"
      {4503599627370495.5, 0, 4503599627370500.0},  // 15 digits: "4503599627370500"
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << std::setprecision(17) << r.value << " " << r.decimals);
    EXPECT_EQ(RoundTripFixed(r.value, r.decimals), r.expected);
    // Checking both the hand value and the parse of FormatFixed's text catches a change in either
    // function.
    EXPECT_EQ(RoundTripFixed(r.value, r.decimals), ParseNumber(FormatFixed(r.value, r.decimals), 0.0));
  }
  // A negative that rounds to nothing is written "0.0000": it reads back as +0.
  for (const double v : {-0.0, -0.00004, -0.00005 + 1e-12, -1e-300}) {
    SCOPED_TRACE(v);
    EXPECT_EQ(RoundTripFixed(v, 4), 0.0);
    EXPECT_FALSE(std::signbit(RoundTripFixed(v, 4)));
  }
}

// A word is its letter, the fixed text and one blank, on the fast path and
// off it alike.
TEST(FormatFixed, WordsAndSmallWholeNumbers) {
  struct Row {
    char letter;
    double value;
    int decimals;
    const char* expected;
  };
  const Row rows[] = {
      {'X', 1.25, 4, "X1.2500 "},   {'A', -76.39437268410977, 4, "A-76.3944 "},
      {'Z', -0.00004, 4, "Z0.0000 "}, {'Y', 2.5, 0, "Y3 "},
      {'X', 0.125, 2, "X0.13 "},    {'B', 1e15, 4, "B1000000000000000 "},
      {'C', 123456789.98765, 9, "C123456789.987650000 "},
      {'X', 7.0, 3, "X7.000 "},     {'X', 0.0005, 3, "X0.001 "},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.expected);
    // Starting from "G1 " checks that the word is appended and the earlier text is left as it was.
    std::string out = "G1 ";
    AppendFixedWord(out, r.letter, r.value, r.decimals);
    EXPECT_EQ(out, std::string("G1 ") + r.expected);
  }
  // Small whole numbers come out with no point, and 1.5 with no trailing zeros.
  EXPECT_EQ(FormatGeneral(1), "1");
  EXPECT_EQ(FormatGeneral(9), "9");
  EXPECT_EQ(FormatGeneral(10), "10");
  EXPECT_EQ(FormatGeneral(-1), "-1");
  EXPECT_EQ(FormatGeneral(1.5), "1.5");
}

// The trimmed word leaves off the zeros after the point, and the point when
// none is left, on the fast path and where the slow way decides (a half, a
// number past 10^13: the digit rule on the value's 18-digit expansion).
TEST(FormatFixed, TrimmedWords) {
  struct Row {
    double value;
    int decimals;
    const char* expected;
  };
  // Trimming follows rounding: 2.0000049 at 5 decimals rounds to 2.00000 and keeps nothing after
  // the point, and -0.00004 at 4 decimals becomes "F0 " with no sign.
  const Row rows[] = {
      {123450.0, 1, "F123450 "},   {7.96585, 5, "F7.96585 "}, {1.25, 4, "F1.25 "},
      {-1.25, 4, "F-1.25 "},       {2.0000049, 5, "F2 "},     {0.00004, 4, "F0 "},
      {-0.00004, 4, "F0 "},        {100.0, 0, "F100 "},       {0.0120001, 9, "F0.0120001 "},
      // 0.5 exactly; 10^13 at two decimals; 0.00125 is 0.0012500000000000000260;
      // 0.0995 is 0.099500000000000000677, which rounds up to 0.100.
      {0.5, 0, "F1 "},             {1e13, 2, "F10000000000000 "},
      {0.00125, 4, "F0.0013 "},    {0.0995, 3, "F0.1 "},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.value);
    std::string out = "G1 ";
    AppendFixedWordTrimmed(out, 'F', r.value, r.decimals);
    EXPECT_EQ(out, std::string("G1 ") + r.expected);
    // The text alone is the word without its letter and blank.
    std::string text;
    AppendFixedTrimmed(text, r.value, r.decimals);
    EXPECT_EQ("F" + text + " ", r.expected);
  }
}

// The texts are an optional minus, 1 to 8 integer digits and 0 to 8 decimals. Each is compared
// exactly with std::from_chars, which rounds to nearest and ignores the locale.
TEST(ParseNumber, ShortDecimalsMatchFromChars) {
  std::mt19937_64 rng(5);
  for (int i = 0; i < 200000; ++i) {
    std::string text = (rng() % 2) ? "-" : "";
    const int intDigits = 1 + static_cast<int>(rng() % 8);
    const int fracDigits = static_cast<int>(rng() % 9);
    for (int d = 0; d < intDigits; ++d) text += static_cast<char>('0' + rng() % 10);
    if (fracDigits > 0) {
      text += '.';
      for (int d = 0; d < fracDigits; ++d) text += static_cast<char>('0' + rng() % 10);
    }
    double expected = 0;
    std::from_chars(text.data(), text.data() + text.size(), expected);
    ASSERT_EQ(ParseNumber(text, 7.0), expected) << text;
  }
}

}  // namespace
}  // namespace torvel
