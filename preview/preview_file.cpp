#include "preview/preview_file.h"

#include <cctype>

#include "conversion/file_io.h"
#include "preview/png.h"
#include "preview/projection.h"
#include "preview/svg.h"

namespace torvel {
namespace {

bool EndsWith(const std::string& text, const char* ending) {
  const std::string e(ending);
  if (text.size() < e.size()) return false;
  for (std::size_t i = 0; i < e.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[text.size() - e.size() + i]);
    if (std::tolower(c) != e[i]) return false;
  }
  return true;
}

}  // namespace

std::optional<TPreviewFormat> PreviewFormatOf(const std::string& path) {
  if (EndsWith(path, ".svg")) return TPreviewFormat::pfSvg;
  if (EndsWith(path, ".png")) return TPreviewFormat::pfPng;
  return std::nullopt;
}

void WritePreviewFile(const std::string& path, TPreviewFormat format, const TMoveLog& moves,
                      const TRunFigures& figures) {
  const TPicture picture = BuildPicture(moves, figures, TViewSetup{});
  const std::string bytes =
      format == TPreviewFormat::pfSvg ? PictureSvg(picture) : PngBytes(PaintPicture(picture));
  SaveNoClobber(path, [&](const TWriteChunk& write) { write(bytes); });
}

}  // namespace torvel
