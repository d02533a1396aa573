/*
 * Builds a PNG file in memory from an RGB raster. The IHDR chunk declares 8 bits a sample and RGB.
 * Each row is prefixed with filter byte 0, and all rows are compressed by zlib at its fastest
 * level into a single IDAT chunk, followed by an empty IEND. AppendChunk frames every chunk, and
 * AppendBigEndian writes its numbers most significant byte first.
 */
#include "preview/png.h"

#include <zlib.h>

#include <stdexcept>

namespace torvel {
namespace {

void AppendBigEndian(std::string& out, std::uint32_t v) {
  // Shifts 24, 16, 8, 0 write the bytes high to low: a width of 1200 (0x4B0) becomes 00 00 04 B0.
  for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((v >> shift) & 0xff);
}

// Length, type, data, and the CRC of type and data.
void AppendChunk(std::string& out, const char* type, const std::string& data) {
  AppendBigEndian(out, static_cast<std::uint32_t>(data.size()));
  // The CRC covers type and data but not the length, so the two are joined before hashing; `type`
  // must supply four characters.
  const std::string typed = std::string(type, 4) + data;
  out += typed;
  const auto* bytes = reinterpret_cast<const Bytef*>(typed.data());
  // crc32(0, Z_NULL, 0) yields zlib's initial CRC value, which seeds the single pass over type and
  // data.
  AppendBigEndian(out, static_cast<std::uint32_t>(crc32(crc32(0L, Z_NULL, 0), bytes,
                                                        static_cast<uInt>(typed.size()))));
}

}  // namespace

std::string PngBytes(const TRaster& raster) {
  std::string header;
  AppendBigEndian(header, static_cast<std::uint32_t>(raster.width));
  AppendBigEndian(header, static_cast<std::uint32_t>(raster.height));
  header += '\x08';  // bits per sample
  header += '\x02';  // RGB
  header += std::string(3, '\0');  // deflate, adaptive filtering, no interlace

  // Each row starts with its filter type: 0, none.
  const std::size_t rowBytes = static_cast<std::size_t>(raster.width) * 3;
  std::string rows;
  // A width of 1200 gives 3600 bytes of pixels and 3601 bytes a row with its filter byte.
  rows.reserve((rowBytes + 1) * raster.height);
  for (int y = 0; y < raster.height; ++y) {
    rows += '\0';
    // Row y starts y * width * 3 bytes into rgb, so rgb must hold width * height * 3 bytes, top
    // row first.
    rows.append(reinterpret_cast<const char*>(&raster.rgb[y * rowBytes]), rowBytes);
  }
  // compressBound is the worst-case output size, so compress2 cannot run short; packedSize is then
  // overwritten with the bytes actually written.
  uLongf packedSize = compressBound(static_cast<uLong>(rows.size()));
  std::string packed(packedSize, '\0');
  if (compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize,
                reinterpret_cast<const Bytef*>(rows.data()), static_cast<uLong>(rows.size()),
                Z_BEST_SPEED) != Z_OK)
    throw std::runtime_error("The preview picture could not be compressed.");
  // Trims the buffer to the compressed length that compress2 reported.
  packed.resize(packedSize);

  std::string png = "\x89PNG\r\n\x1a\n";
  AppendChunk(png, "IHDR", header);
  AppendChunk(png, "IDAT", packed);
  // An empty chunk still carries a zero length and the CRC of its type alone.
  AppendChunk(png, "IEND", "");
  return png;
}

}  // namespace torvel
