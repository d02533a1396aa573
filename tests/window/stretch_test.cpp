// A window made larger gives the room to the report panel; the designed
// controls stay where they are.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>

#include "fake_platform.h"

namespace torvel {
namespace {

using testing::MakeForm;
using testing::TAppFolder;
using testing::TFakePlatform;

class Stretch : public ::testing::Test {
 protected:
  Stretch() {
    form->show();
    // The placement after the first show has run, so it cannot undo a resize.
    EXPECT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    QCoreApplication::processEvents();
    QString report;
    for (int i = 1; i <= 200; ++i) report += QString("line %1: problem\n").arg(i);
    form->Memo1->setPlainText(report);
  }

  void ResizeTo(int width, int height) {
    form->resize(width, height);
    QCoreApplication::processEvents();
    ASSERT_EQ(form->size(), QSize(width, height));
  }

  // How many report lines the panel shows from the top: the number of the
  // line at its lowest pixel row.
  int LinesShown() const {
    const QWidget* page = form->Memo1->viewport();
    return form->Memo1->cursorForPosition(QPoint(4, page->height() - 1)).blockNumber() + 1;
  }

  TAppFolder folder;
  TFakePlatform platform;
  std::unique_ptr<TTorvelForm> form = MakeForm(platform, folder.Path());
};

TEST_F(Stretch, TheReportPanelTakesTheGrowth) {
  // 480 by 700 with the frame, which the offscreen platform draws once shown.
  const QSize opening = form->size();
  ASSERT_LE(opening.width(), 480);
  ASSERT_LE(opening.height(), 700);
  EXPECT_EQ(form->Memo1->geometry(), QRect(8, 512, 441, 136));
  const int atOpening = LinesShown();

  ResizeTo(900, 950);
  // At least 420 pixels wider and 250 taller than it opened, all for the panel.
  EXPECT_EQ(form->Memo1->geometry(),
            QRect(8, 512, 441 + 900 - opening.width(), 136 + 950 - opening.height()));
  // 250 pixels more at no more than 14 a line (an 11-pixel font at most):
  // at least 17 lines more.
  EXPECT_GE(LinesShown(), atOpening + 17);

  // Back at its opening size, the panel is as designed again.
  ResizeTo(opening.width(), opening.height());
  EXPECT_EQ(form->Memo1->geometry(), QRect(8, 512, 441, 136));
  EXPECT_EQ(LinesShown(), atOpening);
}

// The controls above the panel do not move or grow with the window.
TEST_F(Stretch, TheOtherControlsStayAsDesigned) {
  std::vector<std::pair<QWidget*, QRect>> before;
  for (QWidget* w : form->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
    if (w != form->Memo1) before.emplace_back(w, w->geometry());
  }
  ASSERT_GT(before.size(), 30u);
  ResizeTo(900, 950);
  for (const auto& [control, geometry] : before) {
    EXPECT_EQ(control->geometry(), geometry) << control->objectName().toStdString();
  }
}

// Made smaller than it opened, the window keeps the panel at its designed
// size rather than squeezing it.
TEST_F(Stretch, ASmallerWindowDoesNotShrinkThePanel) {
  ResizeTo(400, 600);
  EXPECT_EQ(form->Memo1->geometry(), QRect(8, 512, 441, 136));
}

}  // namespace
}  // namespace torvel
