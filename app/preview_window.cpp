#include "app/preview_window.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

#include "app/app_title.h"
#include "app/preview_painter.h"

namespace torvel {

TPreviewView::TPreviewView(QWidget* parent) : QWidget(parent) {
  setObjectName("PreviewView");
  setMinimumSize(480, 240);
  setCursor(Qt::OpenHandCursor);
}

void TPreviewView::SetPath(std::shared_ptr<const TMoveLog> moves, const TRunFigures& figures) {
  moves_ = std::move(moves);
  figures_ = figures;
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
    picture_ = BuildPicture(*moves_, figures_, setup_);
  }
  QPainter painter(this);
  DrawPicture(painter, *picture_);
  ++paintCount_;
}

void TPreviewView::resizeEvent(QResizeEvent*) {
  setup_.width = width();
  setup_.height = height();
  Redraw();
}

void TPreviewView::mousePressEvent(QMouseEvent* event) { dragFrom_ = event->position(); }

void TPreviewView::mouseMoveEvent(QMouseEvent* event) {
  if (!(event->buttons() & Qt::LeftButton)) return;
  const QPointF moved = event->position() - dragFrom_;
  dragFrom_ = event->position();
  setup_.yaw = std::fmod(setup_.yaw + moved.x() * kDegreesPerPixel, 360.0);
  setup_.pitch = std::clamp(setup_.pitch + moved.y() * kDegreesPerPixel, -kMaxPitch, kMaxPitch);
  Redraw();
}

void TPreviewView::wheelEvent(QWheelEvent* event) {
  // One notch (120) zooms by a fifth.
  const double notches = event->angleDelta().y() / 120.0;
  double& zoom = ViewAt(setup_, event->position().x()) == TViewKind::vkEnd ? setup_.endZoom
                                                                           : setup_.isoZoom;
  zoom = std::clamp(zoom * std::pow(1.2, notches), 0.2, 200.0);
  Redraw();
  event->accept();
}

TPreviewView* OpenPreviewWindow(QWidget* owner, std::shared_ptr<const TMoveLog> moves,
                                const TRunFigures& figures) {
  auto* view = owner ? owner->findChild<TPreviewView*>("PreviewView") : nullptr;
  if (view == nullptr) {
    view = new TPreviewView(owner);
    // A window of its own, closed with its owner.
    view->setWindowFlag(Qt::Window);
    view->setWindowTitle(QString(kApplicationTitle) + " - Preview");
    view->resize(960, 480);
  }
  view->SetPath(std::move(moves), figures);
  view->show();
  view->raise();
  view->activateWindow();
  return view;
}

}  // namespace torvel
