// The twelve values of the main window that persist between starts, in the
// file "Data.ini" (beside the executable, or see app/app_folders.h), section
// "GCodeTorvel".
#pragma once

#include <string>

namespace torvel {

inline constexpr const char* kSettingsFileName = "Data.ini";
inline constexpr const char* kSettingsSection = "GCodeTorvel";

// The items of the arc-centres list (ComboBox3).
inline constexpr int kArcCentresDetect = 0, kArcCentresAbsolute = 1, kArcCentresRelative = 2;
// The items of the rotary-axis list (ComboBox2), as the command line's --rotary.
inline constexpr int kRotaryAxisA = 0, kRotaryAxisB = 1, kRotaryAxisC = 2;
// The items of the rotary-feed list (ComboBox4).
inline constexpr int kRotaryFeedAsWritten = 0, kRotaryFeedInverseTime = 1;

struct TWindowSettings {
  std::string maxSegmentLength = "1.0";  // Edit3, mm
  std::string maxAngle = "10";           // Edit4, degrees
  std::string zAxisCentre = "0.0";       // Edit5, mm, centreline Z in the input
  std::string workSurface = "7.5";       // Edit6, mm, work surface Z in the input
  std::string aAxisCentreZ = "0.0";      // Edit7, mm, centreline Z in the output
  std::string initialDir;                // folder the open dialog starts in
  int axis = 1;                          // ComboBox1: 0 X, 1 Y, -1 none
  int rotaryAxis = kRotaryAxisA;         // ComboBox2: 0 A, 1 B, 2 C
  int arcCentres = kArcCentresDetect;    // ComboBox3
  int rotaryFeed = kRotaryFeedAsWritten;  // ComboBox4
  std::string machine = "generic";        // ComboBox5, a row of conversion/profiles.def
  std::string arcTolerance;               // Edit8, mm; empty: none
};

// Reads the settings; a missing file or key gives the value a first start
// shows, with `exeFolder` as the initial folder (the window passes the
// home folder for an installed copy).
TWindowSettings LoadWindowSettings(const std::string& iniPath, const std::string& exeFolder);

// Writes the twelve keys one by one, in the order of the struct; each write
// reaches the file at once. Throws TIniFileError ("Unable to write to
// <path>") at the first write that fails; later keys are not written.
void StoreWindowSettings(const std::string& iniPath, const TWindowSettings& settings);

}  // namespace torvel
