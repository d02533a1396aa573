/*
 * Checks the typed settings and the file names before a run. NumberSettingsProblem checks the
 * tolerance, then each setting in kNumberSettings order, and returns the first message, naming the
 * setting by option or box as asked. SameFile and InputFileProblem ask the file system through
 * error codes, not exceptions, and turn its answers into a yes or no or a message.
 */
#include "conversion/settings_check.h"

#include <cmath>
#include <filesystem>
#include <system_error>

#include "conversion/text.h"

namespace torvel {

namespace fs = std::filesystem;

namespace {

// One number setting: its option, its box label and a pointer to the RunSettings string that holds
// its typed text. This lets one loop check every setting.
struct TNumberSetting {
  const char* option;
  const char* box;
  std::string RunSettings::*value;
};

// The order here is the order of the checks, so when several settings are wrong it decides which
// one is reported.
constexpr TNumberSetting kNumberSettings[] = {
    {"--max-segment", "Max Segment Length (mm)", &RunSettings::maxSegment},
    {"--max-angle", "Max Arc Angle (Degrees)", &RunSettings::maxAngle},
    {"--axis-z", "Z value of Wrapped Axis Centreline in Input File (mm)", &RunSettings::axisZ},
    {"--surface-z", "Z Value of nominal work surface in Input File (mm)", &RunSettings::surfaceZ},
    {"--output-axis-z", "Z value of Wrapped Axis Centreline in Output File (mm)",
     &RunSettings::outputAxisZ},
};

// Lengths and angles beyond this are no machine's.
constexpr double kLargestSetting = 1e9;
constexpr double kFinestTolerance = 0.0001;  // mm

}  // namespace

std::string NumberSettingsProblem(const RunSettings& settings, TSettingNames names) {
  // An empty tolerance means none is set, so it is not checked.
  const bool tolerance = !settings.tolerance.empty();
  if (tolerance) {
    const std::string name = names == TSettingNames::snOptions ? kToleranceOption : kToleranceBox;
    const std::string& text = settings.tolerance;
    double value = 0.0;
    // IsNumberText runs first, so ParseNumber only sees text that passed it. The value is assigned
    // inside the test so that the range checks below can use it.
    if (!IsNumberText(text) || !std::isfinite(value = ParseNumber(text, 0.0))) {
      return name + " needs a number, not \"" + text + "\"";
    }
    // Example: 0 and 2e9 fail here; 0.00005 passes this test and fails the next.
    if (!(value > 0.0 && value <= kLargestSetting)) {
      return name + " must be greater than 0 and at most 1000000000 mm, not " + text;
    }
    // Finer than the output's 4 decimals it would only multiply the lines
    // (a full circle of 500 mm at 1e-12 mm is billions of segments).
    if (value < kFinestTolerance) {
      return name + " must be at least 0.0001 mm, the output's finest step, not " + text;
    }
  }
  for (const TNumberSetting& n : kNumberSettings) {
    const std::string& text = settings.*n.value;
    const std::string name = names == TSettingNames::snOptions ? n.option : n.box;
    // Beside a tolerance, an arc limit left empty is not set.
    const bool arcLimit = n.value == &RunSettings::maxSegment || n.value == &RunSettings::maxAngle;
    // With a tolerance, an empty Max Segment or Max Angle skips every check; InitialiseState then
    // stores that limit as 0.
    if (tolerance && arcLimit && text.empty()) continue;
    double value = 0.0;
    if (!IsNumberText(text) || !std::isfinite(value = ParseNumber(text, 0.0))) {
      return name + " needs a number, not \"" + text + "\"";
    }
    if (n.value == &RunSettings::maxSegment && !(value > 0.0 && value <= kLargestSetting)) {
      return name + " must be greater than 0 and at most 1000000000 mm, not " + text;
    }
    // Example: 180 and -5 fail here; 179.9 passes.
    if (n.value == &RunSettings::maxAngle && !(value > 0.0 && value < 180.0)) {
      return name + " must be greater than 0 and less than 180 degrees, not " + text;
    }
    // This bound applies to every setting, including the Z values, which may be negative: an axis
    // Z of -2e9 fails here.
    if (std::fabs(value) > kLargestSetting) {
      return name + " must lie between -1000000000 and 1000000000 mm, not " + text;
    }
  }
  return {};
}

bool SameFile(const std::string& a, const std::string& b) {
  std::error_code ec;
  // equivalent is asked only when both names exist. If it reports an error, the comparison falls
  // through to the names.
  if (fs::exists(a, ec) && fs::exists(b, ec)) {
    const bool same = fs::equivalent(a, b, ec);
    if (!ec) return same;
  }
  // Names of files that do not exist yet are compared in their absolute, normalised form, so
  // "out/../a.nc" and "a.nc" match.
  const fs::path pa = fs::absolute(a, ec).lexically_normal();
  const fs::path pb = fs::absolute(b, ec).lexically_normal();
  return pa == pb;
}

std::string InputFileProblem(const std::string& path) {
  std::error_code ec;
  const fs::file_status status = fs::status(path, ec);
  if (fs::exists(status)) return {};
  // A status that does not exist and has no error, or one of the two errors for an absent path,
  // gives the plain message. Any other error, such as a denied folder, gives the system's text
  // with the path.
  if (!ec || ec == std::errc::no_such_file_or_directory || ec == std::errc::not_a_directory) {
    return "The input file does not exist.";
  }
  return "Cannot read \"" + path + "\": " + ec.message();
}

}  // namespace torvel
