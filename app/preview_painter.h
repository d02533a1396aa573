// Draws a preview picture with QPainter, as the SVG and PNG writers do.
#pragma once

#include "preview/picture.h"

class QPainter;

namespace torvel {

void DrawPicture(QPainter& painter, const TPicture& picture);

}  // namespace torvel
