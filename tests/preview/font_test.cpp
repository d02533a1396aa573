// The painted labels: a font whose small letters are small letters, text
// read as UTF-8, and a file's name made fit to show.
#include <gtest/gtest.h>

#include <string>

#include "conversion/run.h"
#include "preview/label_text.h"
#include "preview/projection.h"
#include "preview/raster.h"
#include "preview/raster_font.h"
#include "test_support.h"

namespace torvel {
namespace {

bool Inked(char32_t c, int row) { return GlyphRows(c)[row] != 0; }

// Small letters: ascenders reach the top two rows, the dots of i and j
// the top row only, tails the two rows below the baseline; the rest stand
// in the lower five rows, as capitals never do.
TEST(Font, SmallLettersAreDrawnAsSmallLetters) {
  const std::string ascenders = "bdfhklt", dotted = "ij", tails = "gjpqy";
  for (char c = 'a'; c <= 'z'; ++c) {
    SCOPED_TRACE(std::string(1, c));
    const bool tall = ascenders.find(c) != std::string::npos;
    const bool dot = dotted.find(c) != std::string::npos;
    EXPECT_EQ(Inked(c, 0), tall || dot);
    EXPECT_EQ(Inked(c, 1), tall);
    const bool tail = tails.find(c) != std::string::npos;
    EXPECT_EQ(Inked(c, 7) || Inked(c, 8), tail);
    const char capital = static_cast<char>(c - 'a' + 'A');
    EXPECT_TRUE(Inked(capital, 0));
    EXPECT_FALSE(Inked(capital, 7) || Inked(capital, 8));
  }
}

TEST(Font, EveryPrintableCharacterHasAGlyphOfItsOwn) {
  const std::uint8_t* unknown = GlyphRows('?');
  for (char32_t c = 0x21; c < 0x7F; ++c) {
    if (c != '?') {
      EXPECT_NE(GlyphRows(c), unknown) << static_cast<char>(c);
    }
  }
  EXPECT_NE(GlyphRows(0xB0), unknown);  // the degree sign
  EXPECT_EQ(GlyphRows(0xE4), unknown);  // a-umlaut is beyond the font
  for (int row = 0; row < kGlyphHeight; ++row) EXPECT_FALSE(Inked(' ', row));
}

// "p" and "P" side by side, baselines at y 20, twice the font's size: a
// glyph's row r covers y 6 + 2r and 7 + 2r. P's bowl starts on the top
// row (y 6), p's two rows lower; p's stem goes on below the baseline (row
// 7, y 20), P's does not.
TEST(Font, APaintedSmallPIsNotACapitalP) {
  TPicture picture;
  picture.width = 60;
  picture.height = 30;
  TViewPicture view;
  view.width = 60;
  view.height = 30;
  view.labels = {{"p", 10, 20}, {"P", 30, 20}};
  picture.views.push_back(view);
  const TRaster raster = PaintPicture(picture);
  const auto inked = [&](int x, int y) { return raster.At(x, y)[0] == 0x20; };
  EXPECT_FALSE(inked(10, 6));
  EXPECT_TRUE(inked(30, 6));
  EXPECT_TRUE(inked(10, 10));  // row 2: p's bowl
  EXPECT_TRUE(inked(10, 20));
  EXPECT_TRUE(inked(11, 23));  // row 8, the tail's end
  EXPECT_FALSE(inked(30, 20));
}

// The legend's "rapid" at (480 + 12 + 34, 600 - 30 + 20) = (526, 590): its
// p, the third cell, 12 px a cell, starts at x 550 and hangs below the
// baseline.
TEST(Font, TheLegendSaysRapidWithASmallP) {
  TMoveLog log;
  const TRunFigures figures =
      ConvertText(test::kSquareAt56, test::OneMmPerDegree(), &log).state.figures;
  const TRaster raster = PaintPicture(BuildPicture(log, figures, TViewSetup{}));
  const std::uint8_t* below = raster.At(550, 591);
  EXPECT_EQ(below[0], 0x20);
  EXPECT_EQ(below[2], 0x20);
  const std::uint8_t* top = raster.At(550, 577);  // row 0 of p: no ink
  EXPECT_EQ(top[0], 0xff);
}

TEST(LabelText, CharactersAreReadAsUtf8) {
  EXPECT_EQ(CodePoints("A 0\xC2\xB0"), (std::vector<char32_t>{'A', ' ', '0', 0xB0}));
  EXPECT_EQ(CodePoints("\xE2\x82\xAC"), (std::vector<char32_t>{0x20AC}));
  // A two-byte form of a one-byte character, a lone continuation byte
  // and a cut-off sequence: each byte stands for itself.
  EXPECT_EQ(CodePoints("\xC0\x80"), (std::vector<char32_t>{0xFFFD, 0xFFFD}));
  EXPECT_EQ(CodePoints("\x80x"), (std::vector<char32_t>{0xFFFD, 'x'}));
  EXPECT_EQ(CodePoints("\xE2\x82"), (std::vector<char32_t>{0xFFFD, 0xFFFD}));
}

TEST(LabelText, AFileNameIsShownWithoutItsFolderAndNeverInvalid) {
  struct TCase {
    std::string path, shown;
  };
  const std::string sixty(60, 'n');
  const TCase cases[] = {
      {"/jobs/part Wrapped.nc", "part Wrapped.nc"},
      {"part.nc", "part.nc"},
      {"/jobs/Teil \xC3\xA4.nc", "Teil \xC3\xA4.nc"},
      {"a\tb\x01.nc", "a?b?.nc"},
      {"bad\xFF.nc", "bad?.nc"},
      // 48 characters at most: "..." and the last 45.
      {"/jobs/" + sixty, "..." + std::string(45, 'n')},
      {"/jobs/", ""},
  };
  for (const TCase& c : cases) EXPECT_EQ(ShownFileName(c.path), c.shown) << c.path;
}

}  // namespace
}  // namespace torvel
