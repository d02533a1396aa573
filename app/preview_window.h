// The wrapped toolpath on its cylinder, in a window of its own beside the
// main window: dragging turns it, the wheel zooms the view under the
// cursor, Reset and each new job bring back the first view, Escape closes.
#pragma once

#include <QRect>
#include <QWidget>
#include <memory>
#include <optional>

#include "conversion/move_log.h"
#include "conversion/run_figures.h"
#include "preview/projection.h"

class QPushButton;

namespace torvel {

// The end and isometric views; dragging turns the isometric one, the
// wheel zooms the one under the cursor.
class TPreviewView : public QWidget {
  Q_OBJECT

 public:
  TPreviewView(QWidget* parent = nullptr);
  // A path other than the one shown is a new job: it opens in the first view.
  void SetPath(std::shared_ptr<const TMoveLog> moves, const TRunFigures& figures);
  // The turn and zooms a preview opens with.
  void ResetView();
  const TViewSetup& Setup() const { return setup_; }
  int PaintCount() const { return paintCount_; }

  // Half a degree a pixel dragged; the tilt stops short of the vertical.
  static constexpr double kDegreesPerPixel = 0.5;
  static constexpr double kMaxPitch = 89.0;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  // Draws again from the path: after a turn, a zoom, a resize or a new path.
  void Redraw();

  std::shared_ptr<const TMoveLog> moves_ = std::make_shared<TMoveLog>();
  TRunFigures figures_;
  TViewSetup setup_;
  std::optional<TPicture> picture_;  // built at the next paint when empty
  QPushButton* resetButton_ = nullptr;
  QPointF dragFrom_;
  int paintCount_ = 0;
};

// Where a window of `wanted` size opens beside `owner` on `screen`: on its
// right, else on its left, narrowed to the room there (no narrower than
// `least`); with no such room, at the screen's right edge, covering as
// little of the owner as it can. Never taller than the screen.
QRect PlaceBeside(const QRect& owner, const QRect& screen, const QSize& wanted, int least);

// Opens the preview of `moves` beside `owner`, or shows the one already
// open with the new path; the window keeps the path it was given.
TPreviewView* OpenPreviewWindow(QWidget* owner, std::shared_ptr<const TMoveLog> moves,
                                const TRunFigures& figures);

}  // namespace torvel
