// The preview picture as an SVG document.
#pragma once

#include <string>

#include "preview/picture.h"

namespace torvel {

std::string PictureSvg(const TPicture& picture);

}  // namespace torvel
