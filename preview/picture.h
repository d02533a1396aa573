// A preview picture as flat drawing commands in pixels (y down), made once
// and drawn by whichever writer or painter shows it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace torvel {

struct TPoint2 {
  float x, y;
};

// What a line stands for; each writer draws an ink the same way.
enum class TInk : std::uint8_t {
  inFeed,
  inRapid,
  inFeedBehind,   // behind the surface, seen through it
  inRapidBehind,
  inOutline,      // the surface's edges
  inSeam,         // 0 degrees of the rotary axis: a tick at the bar's end
  inCentreline,
  inMark,         // the axes' directions and the scale
  inTurn,         // the way the rotary axis turns positive
};

inline bool IsBehind(TInk ink) { return ink == TInk::inFeedBehind || ink == TInk::inRapidBehind; }

struct TInkStyle {
  std::uint8_t r, g, b;
  float opacity;
  float width;  // pixels
  bool dashed;
};

inline TInkStyle StyleOf(TInk ink) {
  switch (ink) {
    case TInk::inFeed: return {0x1c, 0x5d, 0xc4, 1.0f, 1.0f, false};
    case TInk::inRapid: return {0xe0, 0x4a, 0x12, 0.7f, 1.0f, true};
    case TInk::inFeedBehind: return {0x1c, 0x5d, 0xc4, 0.3f, 1.0f, false};
    case TInk::inRapidBehind: return {0xe0, 0x4a, 0x12, 0.25f, 1.0f, true};
    case TInk::inOutline: return {0x70, 0x60, 0x48, 1.0f, 1.0f, false};
    case TInk::inSeam: return {0x1e, 0x9e, 0x3c, 1.0f, 1.0f, false};
    case TInk::inCentreline: return {0x80, 0x80, 0x80, 1.0f, 1.0f, true};
    case TInk::inMark: return {0x30, 0x30, 0x30, 1.0f, 1.0f, false};
    case TInk::inTurn: return {0x8e, 0x24, 0xaa, 1.0f, 2.0f, false};
  }
  return {0, 0, 0, 1.0f, 1.0f, false};
}

// The nominal surface: a translucent fill.
struct TSurfaceStyle {
  std::uint8_t r, g, b;
  float opacity;
};
inline constexpr TSurfaceStyle kSurfaceStyle{0xd8, 0xb0, 0x70, 0.35f};

struct TPolyline {
  TInk ink;
  std::vector<TPoint2> points;
};

struct TLabel {
  std::string text;  // ASCII and the degree sign, UTF-8
  float x, y;        // left end of the baseline
};

// One view, clipped to its rectangle and drawn in this order: `behind`,
// `surfaces`, `front`, `labels`.
struct TViewPicture {
  float left = 0, top = 0, width = 0, height = 0;
  std::vector<TPolyline> behind;
  std::vector<std::vector<TPoint2>> surfaces;
  std::vector<TPolyline> front;
  std::vector<TLabel> labels;
};

struct TPicture {
  int width = 0, height = 0;
  std::vector<TViewPicture> views;

  std::size_t PointCount() const;
};

}  // namespace torvel
