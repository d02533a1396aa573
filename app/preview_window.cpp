#include "app/preview_window.h"

namespace torvel {

void OpenPreviewWindow(QWidget*, const TMoveLog&, const TRunFigures&) {}

}  // namespace torvel
