// The preview window: it opens with the run's path beside its owner,
// turns when dragged, zooms the view under the wheel, draws again each
// time, opens each job in its first view, resets and closes on Escape.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPushButton>
#include <QScreen>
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

// A drag of 40 px right and 20 px down: 20 degrees of turn, 10 of tilt.
void Drag(TPreviewView* view) {
  QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier, QPoint(600, 200));
  QMouseEvent move(QEvent::MouseMove, QPointF(640, 220), view->mapToGlobal(QPointF(640, 220)),
                   Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(view, &move);
  QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, QPoint(640, 220));
}

void ExpectFirstView(const TViewSetup& setup) {
  EXPECT_DOUBLE_EQ(setup.yaw, 30.0);
  EXPECT_DOUBLE_EQ(setup.pitch, 30.0);
  EXPECT_DOUBLE_EQ(setup.endZoom, 1.0);
  EXPECT_DOUBLE_EQ(setup.isoZoom, 1.0);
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

TEST(PreviewWindow, ResetBringsBackTheFirstView) {
  QWidget owner;
  const TSquareRun run;
  TPreviewView* view = OpenPreviewWindow(&owner, std::make_shared<const TMoveLog>(run.moves), run.figures);
  view->resize(960, 480);
  QApplication::processEvents();
  const QImage first = Shot(*view);
  Drag(view);
  WheelAt(view, 100, 200);
  WheelAt(view, 600, 200);
  EXPECT_DOUBLE_EQ(view->Setup().yaw, 50.0);
  auto* reset = view->findChild<QPushButton*>("PreviewReset");
  ASSERT_NE(reset, nullptr);
  EXPECT_TRUE(reset->isVisible());
  EXPECT_EQ(reset->text(), "Reset");
  reset->click();
  ExpectFirstView(view->Setup());
  EXPECT_EQ(Shot(*view), first);
}

TEST(PreviewWindow, EachNewJobOpensInTheFirstView) {
  QWidget owner;
  const TSquareRun run;
  const auto job = std::make_shared<const TMoveLog>(run.moves);
  TPreviewView* view = OpenPreviewWindow(&owner, job, run.figures);
  Drag(view);
  WheelAt(view, 100, 200);
  // The same job shown again keeps its view.
  OpenPreviewWindow(&owner, job, run.figures);
  EXPECT_DOUBLE_EQ(view->Setup().yaw, 50.0);
  EXPECT_DOUBLE_EQ(view->Setup().endZoom, 1.2);
  // The next run's path, though closed and opened again, starts afresh.
  view->close();
  EXPECT_EQ(OpenPreviewWindow(&owner, std::make_shared<const TMoveLog>(run.moves), run.figures), view);
  ExpectFirstView(view->Setup());
}

TEST(PreviewWindow, EscapeClosesIt) {
  QWidget owner;
  const TSquareRun run;
  TPreviewView* view = OpenPreviewWindow(&owner, std::make_shared<const TMoveLog>(run.moves), run.figures);
  ASSERT_TRUE(view->isVisible());
  QTest::keyClick(view, Qt::Key_Escape);
  EXPECT_FALSE(view->isVisible());
  // It opens again with the Preview button.
  OpenPreviewWindow(&owner, std::make_shared<const TMoveLog>(run.moves), run.figures);
  EXPECT_TRUE(view->isVisible());
  // Escape reaches it from the Reset button too.
  auto* reset = view->findChild<QPushButton*>("PreviewReset");
  ASSERT_NE(reset, nullptr);
  QTest::keyClick(reset, Qt::Key_Escape);
  EXPECT_FALSE(view->isVisible());
}

// Rectangles worked out by hand, with the gap of 8 px; a QRect's right is
// its left + width - 1.
TEST(PreviewWindow, ItOpensBesideTheMainWindow) {
  struct TCase {
    const char* name;
    QRect owner, screen;
    QRect expected;
  };
  const QRect screen(0, 0, 1920, 1080);
  const QSize wanted(960, 480);
  const TCase cases[] = {
      // Room on the right: 1920 - 520 - 8 = 1392 px.
      {"right", {100, 50, 420, 620}, screen, {528, 50, 960, 480}},
      // 1920 - 1900 - 8 = 12 px on the right; 1000 - 8 = 992 on the left.
      {"left", {1000, 50, 900, 620}, screen, {32, 50, 960, 480}},
      // 700 px on the right, 500 on the left: the right, narrowed.
      {"narrowed", {508, 50, 704, 620}, screen, {1220, 50, 700, 480}},
      // Too low to fit below the screen's bottom: moved up.
      {"raised", {100, 900, 420, 620}, screen, {528, 600, 960, 480}},
      // No room either side (at least 480 px): the screen's right edge,
      // away from the owner's middle at the left.
      {"no room", {0, 0, 1500, 620}, {0, 0, 1600, 900}, {640, 0, 960, 480}},
      {"no room, owner right", {300, 0, 1300, 620}, {0, 0, 1600, 900}, {0, 0, 960, 480}},
  };
  for (const TCase& c : cases)
    EXPECT_EQ(PlaceBeside(c.owner, c.screen, wanted, 480), c.expected) << c.name;
}

TEST(PreviewWindow, TheMainWindowStaysInSight) {
  // The offscreen platform's screen is 800 x 800; an owner 300 px wide at
  // the left leaves 800 - 300 - 8 = 492 px on its right.
  QWidget owner;
  ASSERT_NE(owner.screen(), nullptr);
  ASSERT_EQ(owner.screen()->availableGeometry(), QRect(0, 0, 800, 800));
  owner.setGeometry(0, 0, 300, 400);
  const TSquareRun run;
  TPreviewView* view = OpenPreviewWindow(&owner, std::make_shared<const TMoveLog>(run.moves), run.figures);
  // The frame, however wide the platform draws it, between 308 and the
  // screen's edge.
  EXPECT_GE(view->frameGeometry().left(), 308);
  EXPECT_LE(view->frameGeometry().right(), 799);
  EXPECT_GE(view->frameGeometry().top(), 0);
  EXPECT_FALSE(view->frameGeometry().intersects(owner.frameGeometry()));
}

}  // namespace
}  // namespace torvel
