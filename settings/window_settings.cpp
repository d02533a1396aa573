/*
 * Keeps the main window's settings in one section of an ini file. LoadWindowSettings reads each
 * key with the default-constructed struct's value as its fallback, except the initial folder,
 * which falls back to `exeFolder`. The three list items go through ReadItem's range check, while
 * the axis is taken as read. StoreWindowSettings writes the same twelve key names, so what it
 * writes is what the loader looks for.
 */
#include "settings/window_settings.h"

#include "settings/ini_file.h"

namespace torvel {
namespace {

// A list's item number; a missing key, or a value that names no item (an
// older or edited Data.ini), reads as `fallback`.
int ReadItem(const TIniFile& ini, const char* key, int fallback, int first, int last) {
  // The fallback itself is returned unchecked; callers pass a struct default that lies within
  // [first, last].
  const int item = ini.ReadInteger(kSettingsSection, key, fallback);
  // Both ends are inclusive: with RotaryAxis=3 and the range A..C (0..2), the result is the
  // fallback, while 2 is kept.
  return item < first || item > last ? fallback : item;
}

}  // namespace

TWindowSettings LoadWindowSettings(const std::string& iniPath, const std::string& exeFolder) {
  const TIniFile ini(iniPath);
  // A default-constructed struct supplies each key's first-start value, so the fallbacks stay in
  // step with the struct's initialisers.
  const TWindowSettings d;
  TWindowSettings s;
  s.maxSegmentLength = ini.ReadString(kSettingsSection, "MaxSegmentLength", d.maxSegmentLength);
  s.maxAngle = ini.ReadString(kSettingsSection, "MaxAngle", d.maxAngle);
  s.zAxisCentre = ini.ReadString(kSettingsSection, "ZAxisCentre", d.zAxisCentre);
  s.workSurface = ini.ReadString(kSettingsSection, "WorkSurface", d.workSurface);
  s.aAxisCentreZ = ini.ReadString(kSettingsSection, "AAxisCentreZ", d.aAxisCentreZ);
  // The struct's own default here is empty, so the caller's folder stands in for a missing key.
  s.initialDir = ini.ReadString(kSettingsSection, "InitialDir", exeFolder);
  // Unlike the three lists, any integer found is kept, including values outside 0, 1 and -1.
  s.axis = ini.ReadInteger(kSettingsSection, "Axis", d.axis);
  s.rotaryAxis = ReadItem(ini, "RotaryAxis", d.rotaryAxis, kRotaryAxisA, kRotaryAxisC);
  s.arcCentres =
      ReadItem(ini, "ArcCentres", d.arcCentres, kArcCentresDetect, kArcCentresRelative);
  s.rotaryFeed =
      ReadItem(ini, "RotaryFeed", d.rotaryFeed, kRotaryFeedAsWritten, kRotaryFeedInverseTime);
  // As written: the window knows the machines, and takes generic for a name it does not.
  s.machine = ini.ReadString(kSettingsSection, "Machine", d.machine);
  s.arcTolerance = ini.ReadString(kSettingsSection, "ArcTolerance", d.arcTolerance);
  return s;
}

void StoreWindowSettings(const std::string& iniPath, const TWindowSettings& s) {
  TIniFile ini(iniPath);
  ini.WriteString(kSettingsSection, "MaxSegmentLength", s.maxSegmentLength);
  ini.WriteString(kSettingsSection, "MaxAngle", s.maxAngle);
  ini.WriteString(kSettingsSection, "ZAxisCentre", s.zAxisCentre);
  ini.WriteString(kSettingsSection, "WorkSurface", s.workSurface);
  ini.WriteString(kSettingsSection, "AAxisCentreZ", s.aAxisCentreZ);
  ini.WriteString(kSettingsSection, "InitialDir", s.initialDir);
  ini.WriteInteger(kSettingsSection, "Axis", s.axis);
  ini.WriteInteger(kSettingsSection, "RotaryAxis", s.rotaryAxis);
  ini.WriteInteger(kSettingsSection, "ArcCentres", s.arcCentres);
  ini.WriteInteger(kSettingsSection, "RotaryFeed", s.rotaryFeed);
  ini.WriteString(kSettingsSection, "Machine", s.machine);
  ini.WriteString(kSettingsSection, "ArcTolerance", s.arcTolerance);
}

}  // namespace torvel
