/*
 * Keeps a shared move log, the run's figures and a TViewSetup, and shows them through a cached
 * picture. Drags, wheel turns, resizes and new paths change the setup and call Redraw, which only
 * drops the picture and asks for a paint. paintEvent rebuilds the picture at the widget's size
 * when it is missing, so several changes between two paints cost one build. OpenPreviewWindow
 * reuses the owner's child named "PreviewView" or makes a new one, and places it with PlaceBeside.
 */
#include "app/preview_window.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

#include "app/app_title.h"
#include "app/preview_painter.h"

namespace torvel {
namespace {

constexpr QSize kFirstSize(960, 480);
constexpr int kGap = 8;  // pixels between the main window and the preview

// Puts the view's frame beside the owner's, whose controls stay in sight;
// returns where the frame goes. Frames count once they have been drawn.
QRect PlaceBesideOwner(QWidget* view, const QWidget* owner) {
  // geometry is the inside of the window and frameGeometry includes the frame. For an inside at
  // (10,30) of 960 by 480 in a frame at (2,0) of 976 by 510, border is 16 by 30 and offset is
  // (8,30).
  const QRect inner = view->geometry(), outer = view->frameGeometry();
  const QSize border = outer.size() - inner.size();
  const QPoint offset = inner.topLeft() - outer.topLeft();
  // The least width is the widget's minimum plus the frame, so it is compared with frame widths.
  const QRect place = PlaceBeside(owner->frameGeometry(), owner->screen()->availableGeometry(),
                                  outer.size(), view->minimumWidth() + border.width());
  // The planned frame is turned back into the inside rectangle that setGeometry takes.
  view->setGeometry(QRect(place.topLeft() + offset, place.size() - border));
  return place;
}

}  // namespace

TPreviewView::TPreviewView(QWidget* parent) : QWidget(parent) {
  setObjectName("PreviewView");
  setMinimumSize(480, 240);
  setCursor(Qt::OpenHandCursor);
  setFocusPolicy(Qt::StrongFocus);
  resetButton_ = new QPushButton("Reset", this);
  resetButton_->setObjectName("PreviewReset");
  resetButton_->setToolTip("Back to the view the preview opened with");
  resetButton_->setCursor(Qt::ArrowCursor);
  connect(resetButton_, &QPushButton::clicked, this, &TPreviewView::ResetView);
}

void TPreviewView::SetPath(std::shared_ptr<const TMoveLog> moves, const TRunFigures& figures) {
  // The test compares pointers: handing in the same log object again keeps the user's turn and
  // zooms.
  if (moves != moves_) ResetView();
  moves_ = std::move(moves);
  figures_ = figures;
  Redraw();
}

void TPreviewView::ResetView() {
  // A default TViewSetup holds the opening values; width and height are left as they are.
  const TViewSetup first;
  setup_.yaw = first.yaw;
  setup_.pitch = first.pitch;
  setup_.endZoom = first.endZoom;
  setup_.isoZoom = first.isoZoom;
  Redraw();
}

void TPreviewView::Redraw() {
  picture_.reset();
  update();
}

void TPreviewView::paintEvent(QPaintEvent*) {
  if (!picture_) {
    setup_.width = width();
    setup_.height = height();
    // The picture is built for the widget's present size.
    picture_ = BuildPicture(*moves_, figures_, setup_);
  }
  QPainter painter(this);
  DrawPicture(painter, *picture_);
  ++paintCount_;
}

void TPreviewView::resizeEvent(QResizeEvent*) {
  // Top right, clear of both views' titles.
  const QSize size = resetButton_->sizeHint();
  // 8 pixels from the right edge and 6 from the top.
  resetButton_->setGeometry(width() - size.width() - 8, 6, size.width(), size.height());
  setup_.width = width();
  setup_.height = height();
  Redraw();
}

void TPreviewView::mousePressEvent(QMouseEvent* event) { dragFrom_ = event->position(); }

void TPreviewView::mouseMoveEvent(QMouseEvent* event) {
  if (!(event->buttons() & Qt::LeftButton)) return;
  const QPointF moved = event->position() - dragFrom_;
  dragFrom_ = event->position();
  // fmod keeps the yaw between -360 and 360: at 350 degrees, a 40-pixel drag to the right gives
  // 370, then 10.
  setup_.yaw = std::fmod(setup_.yaw + moved.x() * kDegreesPerPixel, 360.0);
  // A 10-pixel drag downwards adds 5 degrees of pitch, never past ±89.
  setup_.pitch = std::clamp(setup_.pitch + moved.y() * kDegreesPerPixel, -kMaxPitch, kMaxPitch);
  Redraw();
}

void TPreviewView::wheelEvent(QWheelEvent* event) {
  // One notch (120) zooms by a fifth.
  const double notches = event->angleDelta().y() / 120.0;
  // ViewAt chooses the end or the isometric view from the cursor's x, so each view keeps its own
  // zoom.
  double& zoom = ViewAt(setup_, event->position().x()) == TViewKind::vkEnd ? setup_.endZoom
                                                                           : setup_.isoZoom;
  // Two notches up multiply the zoom by 1.44 and one notch down divides it by 1.2. The result
  // stays between 0.2 and 200.
  zoom = std::clamp(zoom * std::pow(1.2, notches), 0.2, 200.0);
  Redraw();
  event->accept();
}

void TPreviewView::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    close();
    return;
  }
  QWidget::keyPressEvent(event);
}

QRect PlaceBeside(const QRect& owner, const QRect& screen, const QSize& wanted, int least) {
  const int height = std::min(wanted.height(), screen.height());
  // QRect's bottom is top + height - 1, so screen.bottom() + 1 - height is the lowest top at which
  // the window still fits.
  const int top = std::clamp(owner.top(), screen.top(), screen.bottom() + 1 - height);
  // The room on either side of the owner, less the gap.
  const int right = screen.right() - owner.right() - kGap;
  // With a screen from 0 to 1919 and an owner from 100 to 579, the right has 1919 - 579 - 8 = 1332
  // pixels and the left has 100 - 8 = 92.
  const int left = owner.left() - screen.left() - kGap;
  const int room = std::max(right, left);
  if (room >= least) {
    const int width = std::min(wanted.width(), room);
    // The right side is taken whenever the chosen width fits there; otherwise the window ends one
    // gap before the owner's left edge.
    const int x = right >= width ? owner.right() + 1 + kGap : owner.left() - kGap - width;
    return {x, top, width, height};
  }
  // At the screen's edge farther from the owner's middle.
  const int width = std::min(wanted.width(), screen.width());
  // An owner centred exactly on the screen's middle counts as on the left.
  const bool ownerOnLeft = owner.center().x() <= screen.center().x();
  return {ownerOnLeft ? screen.right() + 1 - width : screen.left(), top, width, height};
}

TPreviewView* OpenPreviewWindow(QWidget* owner, std::shared_ptr<const TMoveLog> moves,
                                const TRunFigures& figures) {
  // The object name finds a preview already open under this owner, so only one is ever made for
  // it.
  auto* view = owner ? owner->findChild<TPreviewView*>("PreviewView") : nullptr;
  if (view == nullptr) {
    view = new TPreviewView(owner);
    // A window of its own, closed with its owner.
    view->setWindowFlag(Qt::Window);
    view->setWindowTitle(QString(kApplicationTitle) + " - Preview");
    view->resize(kFirstSize);
  }
  view->SetPath(std::move(moves), figures);
  // Only a hidden window is placed; a visible one stays where the user moved it.
  const bool opening = !view->isVisible() && owner != nullptr && owner->screen() != nullptr;
  const QRect planned = opening ? PlaceBesideOwner(view, owner) : QRect();
  view->show();
  // A frame the window manager draws on showing it moves it off its place.
  if (opening && view->frameGeometry() != planned) PlaceBesideOwner(view, owner);
  view->raise();
  // Raising and activating bring back a preview that was already open but hidden behind other
  // windows.
  view->activateWindow();
  return view;
}

}  // namespace torvel
