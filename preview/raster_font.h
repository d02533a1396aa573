// A small bitmap font for the labels of a painted preview: 5 by 7 cells,
// lower-case letters, a few capitals, digits and marks.
#pragma once

#include <cstdint>

namespace torvel {

// The glyph's 7 rows, top first, bit 4 the leftmost column; null for a
// character the font lacks (drawn as a blank). `c` is a byte of UTF-8: the
// degree sign arrives as 0xB0 after 0xC2, which has no glyph.
const std::uint8_t* GlyphRows(unsigned char c);

inline constexpr int kGlyphWidth = 5, kGlyphHeight = 7;

}  // namespace torvel
