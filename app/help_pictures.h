// The help document's pictures, made by the build so that they show the
// window and the preview as this version draws them.
#pragma once

#include <QSize>
#include <QString>
#include <vector>

namespace torvel {

// File names, as docs/help.html refers to them.
inline constexpr const char* kHelpWindowPicture = "help-window.png";
inline constexpr const char* kHelpZValuesPicture = "help-z-values.png";
inline constexpr const char* kHelpPreviewPicture = "help-preview.png";

// The window's picture: the window at its opening size (480 by 700, frame
// included) between two narrow columns of numbered marks, each with a
// leader to the controls it numbers; drawn at twice the screen's pixels so
// that its text stays sharp at the page's width. The names are the help's,
// in the picture's caption.
inline constexpr int kMarkColumn = 28;
inline constexpr int kHelpPictureScale = 2;
inline constexpr QSize kHelpWindowPictureSize((kMarkColumn * 2 + 480) * kHelpPictureScale,
                                              700 * kHelpPictureScale);

// The names of the numbered controls, 1 first, as the picture's caption
// lists them.
std::vector<const char*> HelpWindowNames();

// The preview of the example, in pixels: smaller than the 1200 by 600 of
// "torvel --preview", so that its labels stay legible at the page's width.
inline constexpr QSize kHelpPreviewSize(1000, 500);

// Writes the three pictures into `folder`, the preview of `exampleJob`
// (examples/example.nc) wrapped as its comments set it up: a 40 mm bar,
// X onto A. Needs a QApplication.
// Returns what went wrong; empty when every picture was written.
QString WriteHelpPictures(const QString& folder, const QString& exampleJob);

}  // namespace torvel
