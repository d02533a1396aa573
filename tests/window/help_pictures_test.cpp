// The help's pictures as the build draws them: three PNGs of their sizes
// with something drawn in each, and the help naming the window's numbered
// controls in the picture's order.
#include "app/help_pictures.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>

namespace torvel {
namespace {

// Pixels that differ from the top left one, the background.
int DrawnPixels(const QImage& image) {
  const QRgb background = image.pixel(0, 0);
  int drawn = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) drawn += image.pixel(x, y) != background;
  }
  return drawn;
}

TEST(HelpPictures, ThreePngsOfTheirSizes) {
  const QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  ASSERT_EQ(WriteHelpPictures(folder.path(), TORVEL_SOURCE_DIR "/examples/example.nc"), QString());
  struct TCase {
    const char* name;
    QSize size;
  };
  const TCase cases[] = {
      // The window's 480 by 700 between two columns of 28, at twice the
      // pixels: (28 + 480 + 28) * 2 = 1072 by 700 * 2 = 1400.
      {"help-window.png", {1072, 1400}},
      {"help-z-values.png", {760, 324}},
      {"help-preview.png", {1000, 500}},
  };
  for (const TCase& c : cases) {
    const QString path = folder.filePath(c.name);
    ASSERT_GT(QFileInfo(path).size(), 0) << c.name;
    QImage image;
    ASSERT_TRUE(image.load(path, "PNG")) << c.name;
    EXPECT_EQ(image.size(), c.size) << c.name;
    // A bar, a window: far more than a few stray pixels.
    EXPECT_GT(DrawnPixels(image), image.width() * image.height() / 20) << c.name;
  }
}

// The caption lists "<b>1</b>&nbsp;Original G Code File" and so on, in
// the order of the picture's numbers, and the text shows each picture.
TEST(HelpPictures, TheHelpNamesTheNumberedControlsInOrder) {
  QFile file(TORVEL_SOURCE_DIR "/docs/help.html");
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QString help = QString::fromUtf8(file.readAll()).simplified();
  qsizetype from = 0;
  int number = 0;
  for (const char* name : HelpWindowNames()) {
    const QString item = QString("<b>%1</b>&nbsp;%2").arg(++number).arg(name);
    const qsizetype at = help.indexOf(item, from);
    EXPECT_GE(at, from) << item.toStdString();
    if (at >= 0) from = at;
  }
  EXPECT_EQ(number, 18);
  EXPECT_EQ(help.indexOf(QString("<b>%1</b>&nbsp;").arg(number + 1)), -1);
  for (const char* picture : {kHelpWindowPicture, kHelpZValuesPicture, kHelpPreviewPicture})
    EXPECT_TRUE(help.contains(QString("<img src=\"%1\"").arg(picture))) << picture;
}

}  // namespace
}  // namespace torvel
