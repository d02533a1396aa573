// The PNG writer: chunk layout and the pixels read back.
#include <gtest/gtest.h>
#include <zlib.h>

#include "preview/png.h"

namespace torvel {
namespace {

// Reads four bytes at position at as one number, most significant first, as PNG stores lengths and
// sizes.
std::uint32_t BigEndian(const std::string& bytes, std::size_t at) {
  std::uint32_t v = 0;
  for (int i = 0; i < 4; ++i) v = (v << 8) | static_cast<std::uint8_t>(bytes[at + i]);
  return v;
}

TEST(Png, RowsAreStoredUnfilteredBehindTheHeader) {
  TRaster raster(3, 2);
  raster.Blend(0, 0, 255, 0, 0, 1.0f);
  raster.Blend(2, 1, 0, 0, 255, 1.0f);
  const std::string png = PngBytes(raster);
  ASSERT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
  // IHDR: 13 bytes, 3 by 2, 8 bits, RGB, deflate, no filter, no interlace.
  EXPECT_EQ(BigEndian(png, 8), 13u);
  EXPECT_EQ(png.substr(12, 4), "IHDR");
  EXPECT_EQ(BigEndian(png, 16), 3u);
  EXPECT_EQ(BigEndian(png, 20), 2u);
  EXPECT_EQ(png.substr(24, 5), std::string("\x08\x02\0\0\0", 5));
  // The signature takes 8 bytes, then IHDR's length, type and CRC (12) wrap its 13 data bytes, so
  // IDAT starts at 33.
  const std::size_t idat = 8 + 12 + 13;
  EXPECT_EQ(png.substr(idat + 4, 4), "IDAT");
  const std::uint32_t packed = BigEndian(png, idat);
  // Two rows of a filter byte and 3 RGB pixels: 2 * (1 + 9) = 20 bytes; size is the buffer's room
  // going in and the bytes written coming out.
  std::string rows(2 * (1 + 9), '?');
  uLongf size = rows.size();
  ASSERT_EQ(uncompress(reinterpret_cast<Bytef*>(rows.data()), &size,
                       reinterpret_cast<const Bytef*>(png.data() + idat + 8), packed),
            Z_OK);
  EXPECT_EQ(size, rows.size());
  const std::string white(3, '\xff');
  // Filter byte 0 starts each row, and pixels that were not blended stay white.
  EXPECT_EQ(rows, std::string("\0", 1) + std::string("\xff\0\0", 3) + white + white +
                      std::string("\0", 1) + white + white + std::string("\0\0\xff", 3));
  // IEND: zero length, its type and its CRC.
  EXPECT_EQ(png.substr(png.size() - 12), std::string("\0\0\0\0IEND\xae\x42\x60\x82", 12));
}

}  // namespace
}  // namespace torvel
