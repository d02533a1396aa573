/*
 * Draws a TPicture onto any QPainter: a white page, then each view clipped to its own rectangle,
 * with its lines behind, its translucent surfaces, its lines in front and its labels, in that
 * order so that surfaces lie over the lines behind them. Each line's ink is turned into a pen
 * through StyleOf.
 */
#include "app/preview_painter.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

namespace torvel {
namespace {

// Beyond this many points smoothing costs more than it shows.
constexpr std::size_t kSmoothUpTo = 200000;

QPolygonF Polygon(const std::vector<TPoint2>& points) {
  QPolygonF polygon;
  polygon.reserve(static_cast<int>(points.size()));
  for (const TPoint2& p : points) polygon.append(QPointF(p.x, p.y));
  return polygon;
}

void DrawLines(QPainter& painter, const std::vector<TPolyline>& lines) {
  for (const TPolyline& line : lines) {
    const TInkStyle s = StyleOf(line.ink);
    // Opacity from 0 to 1 becomes an alpha from 0 to 255, rounded: 0.5 gives 127.5 + 0.5, so 128.
    QPen pen(QColor(s.r, s.g, s.b, static_cast<int>(s.opacity * 255.0f + 0.5f)));
    pen.setWidthF(s.width);
    if (s.dashed) pen.setDashPattern({4.0, 3.0});
    painter.setPen(pen);
    painter.drawPolyline(Polygon(line.points));
  }
}

}  // namespace

void DrawPicture(QPainter& painter, const TPicture& picture) {
  painter.save();
  painter.fillRect(0, 0, picture.width, picture.height, Qt::white);
  // Smoothing is switched off for the whole picture once its points exceed kSmoothUpTo.
  painter.setRenderHint(QPainter::Antialiasing, picture.PointCount() <= kSmoothUpTo);
  for (const TViewPicture& view : picture.views) {
    // Clipping keeps one view's lines and labels out of its neighbour's rectangle.
    painter.setClipRect(QRectF(view.left, view.top, view.width, view.height));
    DrawLines(painter, view.behind);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(kSurfaceStyle.r, kSurfaceStyle.g, kSurfaceStyle.b,
                            static_cast<int>(kSurfaceStyle.opacity * 255.0f + 0.5f)));
    for (const auto& surface : view.surfaces) painter.drawPolygon(Polygon(surface));
    painter.setBrush(Qt::NoBrush);
    DrawLines(painter, view.front);
    painter.setPen(QColor(0x20, 0x20, 0x20));
    for (const TLabel& label : view.labels)
      painter.drawText(QPointF(label.x, label.y), QString::fromUtf8(label.text.c_str()));
  }
  // Restoring puts back the caller's pen, brush, clip and hints, all of which the loop changed.
  painter.restore();
}

}  // namespace torvel
