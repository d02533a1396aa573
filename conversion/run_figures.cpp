/*
 * Turns the figures a run gathered into the text a person reads. FiguresText writes one line per
 * figure, building each value with FormatFigure and the duration with RunningTimeText.
 * FormatFigure gives "null" for an absent or non-finite value, so a line can pass an optional
 * straight through without testing it first.
 */
#include "conversion/run_figures.h"

#include "conversion/text.h"

namespace torvel {

std::string FormatFigure(std::optional<double> value, int decimals) {
  if (!value || !std::isfinite(*value)) return "null";
  return FormatFixed(*value, decimals);
}

std::string FiguresText(const TRunFigures& f) {
  std::string text;
  // TRange::Note sets min and max together, so testing min alone tells whether any rotation was
  // noted; the same holds for x and z below.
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
  text += "Output: " + FormatInteger(static_cast<std::int64_t>(f.outputLines)) + " lines, " +
          FormatInteger(static_cast<std::int64_t>(f.outputBytes)) + " bytes; shortest feed move " +
          (f.shortestFeedMove ? FormatFigure(f.shortestFeedMove, 3) + " mm\n" : "none\n");
  // The link line appears only for a profile with a link and when a needed rate was found.
  // linesPerSecondCarried goes in as an optional and reads "null" when it is absent.
  if (f.linkBytesPerSecond > 0.0 && f.linesPerSecondNeeded) {
    text += "Serial link: the feeds need up to " + FormatFigure(*f.linesPerSecondNeeded, 0) +
            " lines/s; it carries about " + FormatFigure(f.linesPerSecondCarried, 0) + "\n";
  }
  text += "Running time: " + RunningTimeText(f.runningTime) + "\n";
  return text;
}

std::string RunningTimeText(double seconds) {
  // A non-finite time counts as 0 s. Example: 3725.5 s gives hours 1, leaving 125.5; then minutes
  // 2, leaving 5.5; so the text has an hours part, a minutes part and "5.50 Seconds".
  double t = std::isfinite(seconds) ? seconds : 0.0;
  // Hours and minutes are truncated before the seconds are rounded, so
  // 119.999 s reads "1 Minutes, 60.00 Seconds".
  const double hours = std::trunc(t * (1.0 / 3600.0));
  t = t - hours * 3600.0;
  const double minutes = std::trunc(t * (1.0 / 60.0));
  t = t - minutes * 60.0;
  std::string text;
  if (hours > 0) text += FormatGeneral(hours) + " Hours, ";
  if (minutes > 0) text += FormatGeneral(minutes) + " Minutes, ";
  return text + FormatFixed(t, 2) + " Seconds";
}

}  // namespace torvel
