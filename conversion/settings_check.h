// The checks of the settings' numbers and file names before a run, shared
// by the window and the command line so that both refuse the same values.
#pragma once

#include <string>

#include "conversion/state.h"

namespace torvel {

// How a message names a setting: by the command line's option
// ("--max-segment") or by the window's box ("Max Segment Length (mm)").
enum class TSettingNames { snOptions, snBoxes };

// The arc tolerance's names on the command line and in the window.
inline constexpr const char* kToleranceOption = "--tolerance";
inline constexpr const char* kToleranceBox = "Arc tolerance (mm)";

// The first number setting that is no number or out of its range, with
// the allowed range; empty when every one is fine. The arc limits must be
// above zero and the angle below 180 degrees; every value lies within
// ±1e9 (mm or degrees). A tolerance, when given, must be above zero; beside
// it the arc limits may be empty.
std::string NumberSettingsProblem(const RunSettings& settings, TSettingNames names);

// Whether two names lead to the same file, as the file system tells: the
// same file when both exist (a case-insensitive file system or a link
// gives other names for it), else the same name once "." and ".." are
// resolved. Case counts where the file system says it does.
bool SameFile(const std::string& a, const std::string& b);

// Why the input cannot be read before the run opens it: empty when it
// exists; "The input file does not exist." when no such name exists; the
// system's reason otherwise (a loop of links, a folder without access).
std::string InputFileProblem(const std::string& path);

}  // namespace torvel
