// The preview window: it opens with the run's path, turns when dragged,
// zooms with the wheel, and draws again each time.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QTest>
#include <QWheelEvent>

#include "app/preview_window.h"
#include "conversion/run.h"
#include "tests/test_support.h"

namespace torvel {
namespace {

// A square cut at radius 56 on a bar where 1 mm is 1 degree.
struct TSquareRun {
  TMoveLog moves;
  TRunFigures figures;
  TSquareRun() {
    figures = ConvertText(test::kSquareAt56, test::OneMmPerDegree(), &moves)
                  .state.figures;
  }
};

QImage Shot(QWidget& w) {
  QApplication::processEvents();
  return w.grab().toImage();
}

TEST(PreviewWindow, OpensWithThePathAndRedrawsAfterATurnAndAZoom) {
  QWidget owner;
  const TSquareRun run;
  TPreviewView* view = OpenPreviewWindow(&owner, std::make_shared<const TMoveLog>(run.moves), run.figures);
  ASSERT_NE(view, nullptr);
  EXPECT_TRUE(view->isVisible());
  EXPECT_TRUE(view->isWindow());
  const QImage before = Shot(*view);
  const int paints = view->PaintCount();
  EXPECT_GT(paints, 0);
  // The end view's disc centre is tinted by the surface, not white.
  EXPECT_NE(before.pixelColor(view->width() * 2 / 10, view->height() * 3 / 4), QColor(Qt::white));

  // A drag of 40 px right and 20 px down turns by 20 degrees and tilts by 10.
  const double yaw = view->Setup().yaw, pitch = view->Setup().pitch;
  QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier, QPoint(600, 200));
  QMouseEvent move(QEvent::MouseMove, QPointF(640, 220), view->mapToGlobal(QPointF(640, 220)),
                   Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(view, &move);
  QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, QPoint(640, 220));
  EXPECT_DOUBLE_EQ(view->Setup().yaw, yaw + 20.0);
  EXPECT_DOUBLE_EQ(view->Setup().pitch, pitch + 10.0);
  const QImage turned = Shot(*view);
  EXPECT_GT(view->PaintCount(), paints);
  EXPECT_NE(turned, before);

  QWheelEvent wheel(QPointF(600, 200), view->mapToGlobal(QPointF(600, 200)), QPoint(),
                    QPoint(0, 120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(view, &wheel);
  EXPECT_DOUBLE_EQ(view->Setup().isoZoom, 1.2);  // (600, 200) lies in the isometric view
  EXPECT_NE(Shot(*view), turned);
}

TEST(PreviewWindow, ASecondRunShowsItsPathInTheSameWindow) {
  QWidget owner;
  const TSquareRun run;
  TPreviewView* first = OpenPreviewWindow(&owner, std::make_shared<const TMoveLog>(run.moves), run.figures);
  const QImage square = Shot(*first);
  TPreviewView* second = OpenPreviewWindow(&owner, std::make_shared<const TMoveLog>(), run.figures);
  EXPECT_EQ(second, first);
  EXPECT_NE(Shot(*second), square);  // the surface alone now
}

// A wheel notch up at `x`, `y` of the view.
void WheelAt(TPreviewView* view, double x, double y) {
  QWheelEvent wheel(QPointF(x, y), view->mapToGlobal(QPointF(x, y)), QPoint(), QPoint(0, 120),
                    Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(view, &wheel);
}

// The view 960 px wide: the end view is the left 384 px (0.4 of the
// width, less than the height of 480).
TEST(PreviewWindow, TheWheelZoomsTheViewUnderTheCursorOnly) {
  QWidget owner;
  const TSquareRun run;
  TPreviewView* view = OpenPreviewWindow(&owner, std::make_shared<const TMoveLog>(run.moves), run.figures);
  view->resize(960, 480);
  QApplication::processEvents();
  WheelAt(view, 100, 200);
  EXPECT_DOUBLE_EQ(view->Setup().endZoom, 1.2);
  EXPECT_DOUBLE_EQ(view->Setup().isoZoom, 1.0);
  WheelAt(view, 383, 200);
  WheelAt(view, 384, 200);
  EXPECT_DOUBLE_EQ(view->Setup().endZoom, 1.2 * 1.2);
  EXPECT_DOUBLE_EQ(view->Setup().isoZoom, 1.2);
}

}  // namespace
}  // namespace torvel
