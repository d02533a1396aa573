/*
 * Chooses SVG or PNG from the file name's ending, builds the picture with the default TViewSetup,
 * and hands the finished bytes to SaveNoClobber. PreviewFileMergeShare uses that same default
 * setup, so the log's merge tolerance suits exactly this picture.
 */
#include "preview/preview_file.h"

#include "conversion/file_io.h"
#include "conversion/text.h"
#include "preview/png.h"
#include "preview/projection.h"
#include "preview/svg.h"

namespace torvel {
namespace {

// `ending` in lower case.
bool EndsWith(const std::string& text, std::string_view ending) {
  // Only the tail is lowered, so `ending` must be lower case: "OUT.SVG" matches ".svg". A shorter
  // name fails before substr runs.
  return text.size() >= ending.size() &&
         LowerCase(std::string_view(text).substr(text.size() - ending.size())) == ending;
}

}  // namespace

std::optional<TPreviewFormat> PreviewFormatOf(const std::string& path) {
  if (EndsWith(path, ".svg")) return TPreviewFormat::pfSvg;
  if (EndsWith(path, ".png")) return TPreviewFormat::pfPng;
  return std::nullopt;
}

double PreviewFileMergeShare() { return MergeShare(TViewSetup{}); }

void WritePreviewFile(const std::string& path, TPreviewFormat format, const TMoveLog& moves,
                      const TRunFigures& figures) {
  const TPicture picture = BuildPicture(moves, figures, TViewSetup{});
  const std::string bytes =
      format == TPreviewFormat::pfSvg ? PictureSvg(picture) : PngBytes(PaintPicture(picture));
  // The whole file is produced before writing starts and goes out as one chunk.
  SaveNoClobber(path, [&](const TWriteChunk& write) { write(bytes); });
}

}  // namespace torvel
