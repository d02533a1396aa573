// A small bitmap font for the labels of a painted preview: cells 5 wide,
// 7 rows down to the baseline and 2 below it for the tails of g, j, p, q,
// y; every printable ASCII character and the degree sign.
#pragma once

#include <cstdint>

namespace torvel {

inline constexpr int kGlyphWidth = 5, kGlyphAscent = 7, kGlyphHeight = 9;

// The glyph's rows, top first, bit 4 the leftmost column; the ascent's
// last row sits on the baseline. A character the font lacks is drawn as
// "?"; a blank has no ink.
const std::uint8_t* GlyphRows(char32_t c);

}  // namespace torvel
