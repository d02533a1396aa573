// The preview picture painted into pixels, for a PNG file: anti-aliased
// lines, translucent fills and labels in a small bitmap font.
#pragma once

#include <cstdint>
#include <vector>

#include "preview/picture.h"

namespace torvel {

struct TRaster {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgb;  // rows top to bottom, 3 bytes a pixel

  TRaster(int w, int h);
  // Mixes a colour into one pixel by `alpha` (0 to 1); outside: nothing.
  void Blend(int x, int y, std::uint8_t r, std::uint8_t g, std::uint8_t b, float alpha);
  const std::uint8_t* At(int x, int y) const { return &rgb[(static_cast<std::size_t>(y) * width + x) * 3]; }
};

TRaster PaintPicture(const TPicture& picture);

}  // namespace torvel
