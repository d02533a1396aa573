// The marks that give a preview its bearings: which way the machine's axes
// point, which end of the bar is seen, which way the rotary axis turns and
// where its 0 lies, the scale, and which job and bar are drawn.
#pragma once

#include <string>

#include "conversion/run_figures.h"
#include "preview/panel.h"

namespace torvel {

// The run writes the bar's place as X whatever the rotary axis's letter,
// so the bar lies along X and its end view looks from +X.
inline constexpr char kBarAxis = 'X';

// Pixels, as drawn however far the view is zoomed.
inline constexpr float kTriadLength = 28.0f;
inline constexpr float kZeroTickLength = 14.0f;
inline constexpr float kTurnArrowGap = 10.0f;  // beyond the farthest reach of the path
inline constexpr float kScaleBarMax = 100.0f;

// The turn arrow runs on the end view's right from this angle on the part
// to the next, in degrees from the top towards +Y: the way +A goes on a
// standard machine; on a reversed one it runs back.
inline constexpr double kTurnArrowFrom = 135.0, kTurnArrowTo = 75.0;

// Arrows from `origin` for +X, +Y and +Z as the view shows them. An axis
// along the line of sight is a small circle: a dot in it when it points
// at the viewer, a cross when away.
void AddAxisTriad(const TPanel& panel, TPoint2 origin, TViewPicture& picture);

// The end view's arc outside the path with its head where the rotary
// axis turns positive on the panel's machine, labelled "+A" (the rotary
// letter).
void AddTurnArrow(const TPanel& panel, const TCylinder& bar, double reach, char letter,
                  TViewPicture& picture);

// A short tick outward from the surface at the bar's +X end, where the
// rotary axis is at 0, labelled "A 0°"; behind the surface when it lies
// on the far side of a view that sees through it.
void AddZeroTick(const TPanel& panel, const TCylinder& bar, char letter, bool seesThrough,
                 TViewPicture& picture);

// The longest of 1, 2 or 5 times a power of ten mm that is at most
// `maxPixels` long; 0 when the scale gives none.
double ScaleLength(double pixelsPerMm, double maxPixels);

// A scale bar kScaleBarMax pixels long at most, its ends ticked upwards
// and its length written above. `at` is its left end on the baseline, or
// its right end when `fromRight`.
void AddScaleBar(const TPanel& panel, TPoint2 at, bool fromRight, TViewPicture& picture);

// The file's name, the surface's diameter and where the job lies along
// the bar, as text in the isometric view.
void AddJobFacts(const TPanel& panel, const TRunFigures& figures, const TRange& jobX,
                 TViewPicture& picture);

}  // namespace torvel
