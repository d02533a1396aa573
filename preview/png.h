// A raster as a PNG file's bytes: 8-bit RGB, no interlace.
#pragma once

#include <string>

#include "preview/raster.h"

namespace torvel {

std::string PngBytes(const TRaster& raster);

}  // namespace torvel
