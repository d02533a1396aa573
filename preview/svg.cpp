/*
 * Writes a TPicture as SVG text on a white background. For each view it emits a clip rectangle and
 * a group holding the behind lines, the translucent surface polygons, the front lines and the
 * labels, in that order, so later elements paint over earlier ones, as PaintPicture layers its
 * pixels. Each line's colour, opacity, width and dashing come from StyleOf of its ink.
 */
#include "preview/svg.h"

#include <cstdio>

#include "conversion/text.h"

namespace torvel {
namespace {

// Tenths of a pixel are finer than any screen shows.
void AppendNumber(std::string& out, double v, int decimals = 1) { AppendFixed(out, v, decimals); }

void AppendColour(std::string& out, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  char text[8];
  // The format yields seven characters plus the terminator, which fits the buffer: (32, 32, 32)
  // becomes "#202020".
  std::snprintf(text, sizeof text, "#%02x%02x%02x", r, g, b);
  out += text;
}

void AppendPoints(std::string& out, const std::vector<TPoint2>& points) {
  out += " points=\"";
  for (std::size_t i = 0; i < points.size(); ++i) {
    // Points are written as "x,y" pairs separated by spaces at one decimal, e.g. "12.0,30.5
    // 40.0,30.5".
    if (i > 0) out += ' ';
    AppendNumber(out, points[i].x);
    out += ',';
    AppendNumber(out, points[i].y);
  }
  out += '"';
}

void AppendPolyline(std::string& out, const TPolyline& line) {
  const TInkStyle s = StyleOf(line.ink);
  out += "<polyline";
  AppendPoints(out, line.points);
  out += " stroke=\"";
  AppendColour(out, s.r, s.g, s.b);
  out += "\"";
  // An opacity of 1 and a width of 1 are SVG's defaults, so those attributes are written only when
  // they differ.
  if (s.opacity < 1.0f) {
    out += " stroke-opacity=\"";
    AppendNumber(out, s.opacity, 2);
    out += '"';
  }
  if (s.width != 1.0f) {
    out += " stroke-width=\"";
    AppendNumber(out, s.width);
    out += '"';
  }
  // Four units on and three off, the same pattern the raster's Walk uses.
  if (s.dashed) out += " stroke-dasharray=\"4 3\"";
  out += "/>\n";
}

std::string Escaped(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      // Labels appear only as element text, never inside attributes, so these three characters are
      // the only ones replaced.
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      default: out += c;
    }
  }
  return out;
}

}  // namespace

std::string PictureSvg(const TPicture& picture) {
  std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  out += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(picture.width) +
         "\" height=\"" + std::to_string(picture.height) + "\" viewBox=\"0 0 " +
         std::to_string(picture.width) + " " + std::to_string(picture.height) + "\">\n";
  out += "<rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>\n";
  for (std::size_t v = 0; v < picture.views.size(); ++v) {
    const TViewPicture& view = picture.views[v];
    // Each view gets its own id, so each group clips to its own rectangle.
    const std::string id = "view" + std::to_string(v);
    out += "<clipPath id=\"" + id + "\"><rect x=\"";
    AppendNumber(out, view.left);
    out += "\" y=\"";
    AppendNumber(out, view.top);
    out += "\" width=\"";
    AppendNumber(out, view.width);
    out += "\" height=\"";
    AppendNumber(out, view.height);
    out += "\"/></clipPath>\n";
    // fill="none" keeps the polylines unfilled; each polygon sets its own fill.
    out += "<g clip-path=\"url(#" + id + ")\" fill=\"none\" stroke-linejoin=\"round\">\n";
    for (const TPolyline& line : view.behind) AppendPolyline(out, line);
    for (const std::vector<TPoint2>& surface : view.surfaces) {
      out += "<polygon";
      AppendPoints(out, surface);
      out += " fill=\"";
      AppendColour(out, kSurfaceStyle.r, kSurfaceStyle.g, kSurfaceStyle.b);
      out += "\" fill-opacity=\"";
      AppendNumber(out, kSurfaceStyle.opacity, 2);
      out += "\"/>\n";
    }
    for (const TPolyline& line : view.front) AppendPolyline(out, line);
    for (const TLabel& label : view.labels) {
      out += "<text x=\"";
      AppendNumber(out, label.x);
      out += "\" y=\"";
      AppendNumber(out, label.y);
      out += "\" fill=\"#202020\" font-family=\"sans-serif\" font-size=\"13\">" +
             Escaped(label.text) + "</text>\n";
    }
    out += "</g>\n";
  }
  out += "</svg>\n";
  return out;
}

}  // namespace torvel
