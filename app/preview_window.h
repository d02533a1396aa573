// The wrapped toolpath on its cylinder, in a window of its own that turns
// with the mouse and zooms with the wheel.
#pragma once

#include "conversion/move_log.h"
#include "conversion/run_figures.h"

class QWidget;

namespace torvel {

// Opens (or brings up again) the preview of `moves` beside `owner`; the
// window keeps its own copy, so a later run does not change it.
void OpenPreviewWindow(QWidget* owner, const TMoveLog& moves, const TRunFigures& figures);

}  // namespace torvel
