#include "preview/raster.h"

#include <algorithm>
#include <cmath>

#include "preview/label_text.h"
#include "preview/raster_font.h"

namespace torvel {
namespace {

struct TClip {
  int left, top, right, bottom;  // right and bottom excluded
  bool Holds(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
};

// std::lround of a float from 0 to 255, halves away from zero, without the
// library call: in double the half is added exactly, and the cast floors.
std::uint8_t RoundedByte(float v) {
  return static_cast<std::uint8_t>(static_cast<int>(static_cast<double>(v) + 0.5));
}

// std::lround of a float in int's range, the same way.
int RoundedInt(float v) {
  const double d = v;
  return static_cast<int>(d >= 0.0 ? d + 0.5 : d - 0.5);
}

void BlendPixel(std::uint8_t* p, std::uint8_t r, std::uint8_t g, std::uint8_t b, float alpha) {
  const float keep = 1.0f - alpha;
  p[0] = RoundedByte(p[0] * keep + r * alpha);
  p[1] = RoundedByte(p[1] * keep + g * alpha);
  p[2] = RoundedByte(p[2] * keep + b * alpha);
}

struct TPen {
  TPen(TRaster& r, const TClip& c, const TInkStyle& s)
      : raster(r),
        clip(c),
        style(s),
        // The view's pixels that lie on the raster.
        left(std::max(c.left, 0)),
        top(std::max(c.top, 0)),
        columns(std::max(std::min(c.right, r.width) - left, 0)),
        rows(std::max(std::min(c.bottom, r.height) - top, 0)) {}

  TRaster& raster;
  TClip clip;
  TInkStyle style;
  int left, top, columns, rows;
  float dashPhase = 0.0f;  // pixels along the dash pattern, carried from line to line

  void Plot(int x, int y, float coverage) {
    if (static_cast<unsigned>(x - left) >= static_cast<unsigned>(columns) ||
        static_cast<unsigned>(y - top) >= static_cast<unsigned>(rows))
      return;
    std::uint8_t* p = &raster.rgb[(static_cast<std::size_t>(y) * raster.width + x) * 3];
    // A pixel of the ink's own colour keeps it, whatever the cover: where
    // the path is dense most pixels are.
    if (p[0] == style.r && p[1] == style.g && p[2] == style.b) return;
    const float alpha = std::min(1.0f, coverage * style.opacity);
    if (!(alpha > 0.0f)) return;
    BlendPixel(p, style.r, style.g, style.b, alpha);
  }

  // Xiaolin Wu's line: each pixel takes the share of the line it covers;
  // a wider pen adds neighbouring rows or columns at full cover.
  void Line(TPoint2 a, TPoint2 b) {
    // Solid ink needs no length, only the knowledge that it is finite,
    // which steps far below float's range give without hypot.
    const float dx = b.x - a.x, dy = b.y - a.y;
    float length = 0.0f;
    if (style.dashed || !(std::fabs(dx) < 1e18f && std::fabs(dy) < 1e18f)) {
      length = std::hypot(dx, dy);
      if (!std::isfinite(length)) return;
    }
    const float along = dashPhase;
    dashPhase += length;
    // Only the part inside the view is walked, however far the line runs.
    float cut = 0.0f;
    if (!ClipToView(a, b, cut)) return;
    DrawClipped(a, b, along + cut * length);
  }

  // Liang-Barsky against the view, widened by the pen; `cut` is the share
  // of the line left off before the new `a`, so that dashes stay in step.
  bool ClipToView(TPoint2& a, TPoint2& b, float& cut) {
    const float left = clip.left - 2.0f, right = clip.right + 2.0f;
    const float top = clip.top - 2.0f, bottom = clip.bottom + 2.0f;
    const float dx = b.x - a.x, dy = b.y - a.y;
    float t0 = 0.0f, t1 = 1.0f;
    const float p[4] = {-dx, dx, -dy, dy};
    const float q[4] = {a.x - left, right - a.x, a.y - top, bottom - a.y};
    // Both ends inside: no bound would move either, and the divisions that
    // would say so are left out.
    bool inside = true;
    for (int i = 0; i < 4; ++i) inside &= q[i] >= 0.0f && q[i] >= p[i];
    for (int i = 0; i < 4 && !inside; ++i) {
      if (p[i] == 0.0f) {
        if (q[i] < 0.0f) return false;
        continue;
      }
      const float t = q[i] / p[i];
      if (p[i] < 0.0f) {
        t0 = std::max(t0, t);
      } else {
        t1 = std::min(t1, t);
      }
      if (t0 > t1) return false;
    }
    const TPoint2 start = a;
    a = {start.x + t0 * dx, start.y + t0 * dy};
    b = {start.x + t1 * dx, start.y + t1 * dy};
    cut = t0;
    return true;
  }

  void DrawClipped(TPoint2 a, TPoint2 b, float phase) {
    // Where along the dash pattern a column lies matters to dashed ink only.
    const float length = style.dashed ? std::hypot(b.x - a.x, b.y - a.y) : 0.0f;
    const bool steep = std::fabs(b.y - a.y) > std::fabs(b.x - a.x);
    float x0 = a.x, y0 = a.y, x1 = b.x, y1 = b.y;
    if (steep) {
      std::swap(x0, y0);
      std::swap(x1, y1);
    }
    const bool reversed = x0 > x1;
    if (reversed) {
      std::swap(x0, x1);
      std::swap(y0, y1);
    }
    const float dx = x1 - x0;
    const float gradient = dx > 0.0f ? (y1 - y0) / dx : 0.0f;
    const int first = RoundedInt(x0), last = RoundedInt(x1);
    const int extra = style.width > 1.5f ? 1 : 0;
    if (steep) {
      Walk<true>(first, last, x0, y0, gradient, extra, dx, reversed, phase, length);
    } else {
      Walk<false>(first, last, x0, y0, gradient, extra, dx, reversed, phase, length);
    }
  }

  // The columns (rows of a steep line) from `first` to `last`.
  template <bool kSteep>
  void Walk(int first, int last, float x0, float y0, float gradient, int extra, float dx,
            bool reversed, float phase, float length) {
    for (int x = first; x <= last; ++x) {
      if (style.dashed) {
        const float t = dx > 0.0f ? (x - x0) / dx : 0.0f;
        const float along = phase + (reversed ? 1.0f - t : t) * length;
        if (std::fmod(along, 7.0f) >= 4.0f) continue;  // 4 on, 3 off
      }
      const float y = y0 + gradient * (x - x0);
      const int yi = static_cast<int>(std::floor(y));
      const float f = y - yi;
      const auto plot = [&](int u, int v, float c) { kSteep ? Plot(v, u, c) : Plot(u, v, c); };
      plot(x, yi, 1.0f - f);
      plot(x, yi + 1, f);
      for (int e = 1; e <= extra; ++e) plot(x, yi - e, 1.0f);
    }
  }
};

// Even-odd scanline fill through pixel centres, inside the view only.
void Fill(TRaster& raster, const TClip& clip, const std::vector<TPoint2>& polygon) {
  if (polygon.size() < 3) return;
  float top = polygon[0].y, bottom = polygon[0].y;
  for (const TPoint2& p : polygon) {
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return;
    top = std::min(top, p.y);
    bottom = std::max(bottom, p.y);
  }
  const float first = std::max(top, static_cast<float>(clip.top));
  const float last = std::min(bottom, static_cast<float>(clip.bottom - 1));
  if (first > last) return;
  const auto column = [&](float x) {
    return std::clamp(x, static_cast<float>(clip.left - 1), static_cast<float>(clip.right));
  };
  std::vector<float> crossings;
  for (int y = static_cast<int>(std::floor(first)); y <= static_cast<int>(std::ceil(last)); ++y) {
    const float cy = y + 0.5f;
    crossings.clear();
    for (std::size_t i = 0; i < polygon.size(); ++i) {
      const TPoint2 a = polygon[i], b = polygon[(i + 1) % polygon.size()];
      if ((a.y <= cy) != (b.y <= cy))
        crossings.push_back(column(a.x + (cy - a.y) / (b.y - a.y) * (b.x - a.x)));
    }
    std::sort(crossings.begin(), crossings.end());
    for (std::size_t i = 0; i + 1 < crossings.size(); i += 2) {
      const int x0 = std::max(clip.left, static_cast<int>(std::ceil(crossings[i] - 0.5f)));
      const int x1 = std::min(clip.right - 1, static_cast<int>(std::floor(crossings[i + 1] - 0.5f)));
      for (int x = x0; x <= x1; ++x)
        raster.Blend(x, y, kSurfaceStyle.r, kSurfaceStyle.g, kSurfaceStyle.b, kSurfaceStyle.opacity);
    }
  }
}

void Stroke(TRaster& raster, const TClip& clip, const TPolyline& line) {
  TPen pen(raster, clip, StyleOf(line.ink));
  for (std::size_t i = 1; i < line.points.size(); ++i) pen.Line(line.points[i - 1], line.points[i]);
}

// Labels in the bitmap font at twice its size, dark grey, one cell a
// character, tails below the baseline.
void Write(TRaster& raster, const TClip& clip, const TLabel& label) {
  constexpr int kScale = 2;
  int left = static_cast<int>(std::lround(label.x));
  const int top = static_cast<int>(std::lround(label.y)) - kGlyphAscent * kScale;
  for (char32_t c : CodePoints(label.text)) {
    const std::uint8_t* rows = GlyphRows(c);
    for (int row = 0; row < kGlyphHeight; ++row) {
      for (int col = 0; col < kGlyphWidth; ++col) {
        if (!(rows[row] & (0x10 >> col))) continue;
        for (int dy = 0; dy < kScale; ++dy) {
          for (int dx = 0; dx < kScale; ++dx) {
            const int x = left + col * kScale + dx, y = top + row * kScale + dy;
            if (clip.Holds(x, y)) raster.Blend(x, y, 0x20, 0x20, 0x20, 1.0f);
          }
        }
      }
    }
    left += (kGlyphWidth + 1) * kScale;
  }
}

}  // namespace

TRaster::TRaster(int w, int h)
    : width(std::max(w, 0)), height(std::max(h, 0)),
      rgb(static_cast<std::size_t>(width) * height * 3, 0xff) {}

void TRaster::Blend(int x, int y, std::uint8_t r, std::uint8_t g, std::uint8_t b, float alpha) {
  if (x < 0 || y < 0 || x >= width || y >= height || !(alpha > 0.0f)) return;
  BlendPixel(&rgb[(static_cast<std::size_t>(y) * width + x) * 3], r, g, b, alpha);
}

TRaster PaintPicture(const TPicture& picture) {
  TRaster raster(picture.width, picture.height);
  for (const TViewPicture& view : picture.views) {
    const TClip clip{static_cast<int>(std::floor(view.left)), static_cast<int>(std::floor(view.top)),
                     static_cast<int>(std::ceil(view.left + view.width)),
                     static_cast<int>(std::ceil(view.top + view.height))};
    for (const TPolyline& line : view.behind) Stroke(raster, clip, line);
    for (const auto& surface : view.surfaces) Fill(raster, clip, surface);
    for (const TPolyline& line : view.front) Stroke(raster, clip, line);
    for (const TLabel& label : view.labels) Write(raster, clip, label);
  }
  return raster;
}

}  // namespace torvel
