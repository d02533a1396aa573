// Writing a preview picture to a file named by the user: SVG or PNG by the
// name's ending, never over an existing file.
#pragma once

#include <optional>
#include <string>

#include "conversion/move_log.h"
#include "conversion/run_figures.h"

namespace torvel {

enum class TPreviewFormat { pfSvg, pfPng };

// By the name's ending, .svg or .png in any case; none for other names.
std::optional<TPreviewFormat> PreviewFormatOf(const std::string& path);

// How finely the run's log must keep the path for this picture: the share
// for TMoveLog::MergeWithin.
double PreviewFileMergeShare();

// A picture 1200 by 600 pixels. Throws TFileError when it cannot be written.
void WritePreviewFile(const std::string& path, TPreviewFormat format, const TMoveLog& moves,
                      const TRunFigures& figures);

}  // namespace torvel
