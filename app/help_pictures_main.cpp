// Build-time tool: writes the help document's pictures into a folder.
// Runs without a display (QT_QPA_PLATFORM=offscreen).
#include <QApplication>
#include <cstdio>

#include "app/help_pictures.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s FOLDER EXAMPLE.nc\n", argv[0]);
    return 2;
  }
  const QString error =
      torvel::WriteHelpPictures(QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]));
  if (!error.isEmpty()) {
    std::fprintf(stderr, "%s\n", error.toLocal8Bit().constData());
    return 1;
  }
  return 0;
}
