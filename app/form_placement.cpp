// The window opens 480 by 700 pixels, frame included, at the centre of the
// screen: the designed 416, a row each for the arc centres and the feed,
// and the last run's figures and report; within a 768-pixel screen. Made
// larger, it gives the room to the report.
#include <QResizeEvent>
#include <QScreen>
#include <QShowEvent>
#include <QTimer>

#include "app/torvel_form.h"

namespace torvel {
namespace {

constexpr QSize kOuterSize(480, 700);

}  // namespace

void TTorvelForm::PlaceOnScreen() {
  // The frame is known only once the window manager has framed the window;
  // before that (and on platforms without frames) it counts as zero.
  const QSize frame = frameGeometry().size() - geometry().size();
  openingSize_ = kOuterSize - frame;
  resize(openingSize_);
  StretchReportPanel();
  if (const QScreen* s = screen()) {
    const QPoint centre = s->availableGeometry().center();
    move(centre.x() - kOuterSize.width() / 2, centre.y() - kOuterSize.height() / 2);
  }
}

void TTorvelForm::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (placed_ || event->spontaneous()) return;
  placed_ = true;
  QTimer::singleShot(0, this, [this] { PlaceOnScreen(); });
}

void TTorvelForm::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  StretchReportPanel();
}

}  // namespace torvel
