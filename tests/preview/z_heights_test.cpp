// The end view of the bar with the window's three Z values: where the bar,
// its centreline and the flat program's surface fall, and what each label
// says, in the SVG text.
#include "preview/z_heights.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "preview/svg.h"

namespace torvel {
namespace {

TZHeights Heights(double inputAxisZ, double surfaceZ, double outputAxisZ) {
  TZHeights h;
  h.inputAxisZ = inputAxisZ;
  h.surfaceZ = surfaceZ;
  h.outputAxisZ = outputAxisZ;
  return h;
}

std::string Svg(const TZHeights& heights) { return PictureSvg(ZHeightsPicture(heights)); }

std::string TextAt(const std::string& x, const std::string& y, const std::string& text) {
  return "<text x=\"" + x + "\" y=\"" + y + "\" fill=\"#202020\" font-family=\"sans-serif\" " +
         "font-size=\"13\">" + text + "</text>";
}

// The points of the SVG's one polygon, the bar.
std::vector<std::pair<double, double>> BarPoints(const std::string& svg) {
  const std::string open = "<polygon points=\"";
  const std::size_t at = svg.find(open);
  EXPECT_NE(at, std::string::npos);
  EXPECT_EQ(svg.find(open, at + 1), std::string::npos);
  std::string list =
      svg.substr(at + open.size(), svg.find('"', at + open.size()) - at - open.size());
  for (char& c : list) {
    if (c == ',') c = ' ';
  }
  std::istringstream in(list);
  std::vector<std::pair<double, double>> points;
  double x = 0, y = 0;
  while (in >> x >> y) points.push_back({x, y});
  return points;
}

// The layout: the bar of radius 120 px with its left edge at x 56 (the +Z
// arrow at 24, 32 px clear of it), so its centre is at x 56 + 120 = 176;
// the surface line at y 60, so the centre is at y 60 + 120 = 180 and the
// bar's bottom at 300. Lines run from 16 px left of the bar (x 40) to 16 px
// short of the picture's right edge (760 - 16 = 744). The radius arrow is
// 20 px right of the bar (x 316) and the labels start 20 px beyond it
// (x 336).
TEST(ZHeights, TheBarTouchesTheSurfaceLineWithTheCentreOnTheCentreline) {
  const std::string svg = Svg(Heights(-20, 0, 0));
  EXPECT_NE(svg.find("width=\"760\" height=\"324\""), std::string::npos);

  const auto points = BarPoints(svg);
  ASSERT_GE(points.size(), 36u);
  double top = 1e9, bottom = -1e9, left = 1e9, right = -1e9;
  for (const auto& [x, y] : points) {
    // Written to a tenth of a pixel: each point within 0.05 * sqrt(2) of the circle.
    EXPECT_NEAR(std::hypot(x - 176.0, y - 180.0), 120.0, 0.08) << x << "," << y;
    top = std::min(top, y);
    bottom = std::max(bottom, y);
    left = std::min(left, x);
    right = std::max(right, x);
  }
  EXPECT_NEAR(top, 60.0, 0.05);
  EXPECT_NEAR(bottom, 300.0, 0.05);
  EXPECT_NEAR(left, 56.0, 0.05);
  EXPECT_NEAR(right, 296.0, 0.05);

  // The flat program's surface, solid, and the centreline, dashed grey.
  EXPECT_NE(svg.find("<polyline points=\"40.0,60.0 744.0,60.0\" stroke=\"#303030\"/>"),
            std::string::npos);
  EXPECT_NE(svg.find("<polyline points=\"40.0,180.0 744.0,180.0\" stroke=\"#808080\" "
                     "stroke-dasharray=\"4 3\"/>"),
            std::string::npos);
  // The radius: from the centreline up to the surface, 20 px right of the bar.
  EXPECT_NE(svg.find("<polyline points=\"316.0,180.0 316.0,60.0\""), std::string::npos);
}

// Each label, two lines each for the boxes: above a line its baseline is
// 8 px over it and the first line 20 px higher; below, 24 px under it and
// the second 20 px lower. Surface line at 60: 32 and 52; its value in the
// output 24 px under it (84) and the radius 30 px further (114);
// centreline at 180: the input's 152 and 172, the output's 204 and 224.
struct TLabelCase {
  TZHeights heights;
  std::string surface, surfaceOut, radius, inputAxis, outputAxis;
};

TEST(ZHeights, TheLabelsUseTheWindowsWordsAndTheValues) {
  const TLabelCase cases[] = {
      // The help's example: the flat program's Z 0 on top of a 40 mm bar,
      // the machine's Z 0 on its axis: the top is Z 0 + 20 = 20 in the output.
      {Heights(-20, 0, 0), "0", "20", "20", "-20", "0"},
      // The first-start values with the output's centreline moved up:
      // 7.5 - 0 + 12.25 = 19.75.
      {Heights(0, 7.5, 12.25), "7.5", "19.75", "7.5", "0", "12.25"},
      // A surface below the centreline: a negative radius, 2 - 5 = -3;
      // in the output 2 - 5 - 1 = -4.
      {Heights(5, 2, -1), "2", "-4", "-3", "5", "-1"},
  };
  for (const TLabelCase& c : cases) {
    const std::string svg = Svg(c.heights);
    const std::string expected[] = {
        TextAt("12.0", "44.0", "+Z"),
        TextAt("336.0", "32.0", "Z Value of nominal work surface"),
        TextAt("336.0", "52.0", "in Input File: " + c.surface),
        TextAt("336.0", "84.0", "(Z " + c.surfaceOut + " in the Output File)"),
        TextAt("336.0", "114.0", "nominal radius " + c.radius + " mm"),
        TextAt("336.0", "152.0", "Z value of Wrapped Axis Centreline"),
        TextAt("336.0", "172.0", "in Input File: " + c.inputAxis),
        TextAt("336.0", "204.0", "Z value of Wrapped Axis Centreline"),
        TextAt("336.0", "224.0", "in Output File: " + c.outputAxis),
    };
    for (const std::string& text : expected)
      EXPECT_NE(svg.find(text), std::string::npos)
          << "missing " << text << " for surface " << c.surface;
  }
}

}  // namespace
}  // namespace torvel
