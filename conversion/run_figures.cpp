#include "conversion/run_figures.h"

#include "conversion/text.h"

namespace torvel {

std::string FormatFigure(std::optional<double> value, int decimals) {
  if (!value || !std::isfinite(*value)) return "null";
  return FormatFixed(*value, decimals);
}

std::string FiguresText(const TRunFigures& f) {
  std::string text;
  if (f.rotation.min) {
    text += "Rotation: " + FormatFigure(f.rotation.min, 1) + " to " +
            FormatFigure(f.rotation.max, 1) + " degrees (span " +
            FormatFigure(f.RotationSpan(), 1) + ")\n";
  } else {
    text += "Rotation: none\n";
  }
  text += f.x.min ? "X: " + FormatFigure(f.x.min, 3) + " to " + FormatFigure(f.x.max, 3) + " mm\n"
                  : "X: none\n";
  if (f.z.min) {
    text += "Z: " + FormatFigure(f.z.min, 3) + " to " + FormatFigure(f.z.max, 3) +
            " mm, smallest radius " + FormatFigure(f.SmallestRadius(), 3) + " mm\n";
  } else {
    text += "Z: none\n";
  }
  text += "Surface: radius " + FormatFigure(f.surfaceRadius, 3) + " mm, circumference " +
          FormatFigure(f.Circumference(), 3) + " mm\n";
  text += "Running time: " + FormatFigure(f.runningTime, 2) + " s\n";
  return text;
}

}  // namespace torvel
