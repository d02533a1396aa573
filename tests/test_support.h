// Shared helpers for the tests: settings, conversions of small programs, a
// host that records what a run does to the window and runs of a file.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "conversion/run.h"

namespace torvel::test {

// The settings of the worked example: 1.0 mm, 10 degrees, axis Z 0,
// surface Z 7.5, output axis Z 0, X wrapped onto A.
inline RunSettings ExampleSettings() {
  RunSettings s;
  s.maxSegment = "1.0";
  s.maxAngle = "10";
  s.axisZ = "0.0";
  s.surfaceZ = "7.5";
  s.outputAxisZ = "0.0";
  s.wrappedAxisIndex = 0;
  s.rotaryAxisIndex = 0;
  return s;
}

// X wrapped onto A on a surface 180/pi above the axis: 1 mm is 1 degree,
// so A values read as the flat X; the output's X is the flat Y. Arcs are
// cut in few segments (10 mm, 100 degrees).
inline RunSettings OneMmPerDegree(const char* outputAxisZ = "0") {
  RunSettings s = ExampleSettings();
  s.surfaceZ = "57.29577951308232";
  s.outputAxisZ = outputAxisZ;
  s.maxSegment = "10";
  s.maxAngle = "100";
  return s;
}

// The same, finding out from the arcs how I, J, K are meant.
inline RunSettings DetectingArcCentres() {
  RunSettings s = OneMmPerDegree();
  s.detectArcCentres = true;
  return s;
}

// A 10 mm square cut 1.29578 mm below the surface of OneMmPerDegree():
// flat X becomes degrees, flat Y the output's X, Z the radius (56 for the
// cut, 60 for the rapids).
constexpr char kSquareAt56[] =
    "G0 X0 Y0 Z60\nG1 Z56 F100\nG1 X10\nG1 Y10\nG1 X0\nG1 Y0\nG0 Z60\nM30\n";

// Y wrapped onto A, so that an X word of a move is written as X.
inline RunSettings YWrapped() {
  RunSettings s = ExampleSettings();
  s.wrappedAxisIndex = 1;
  return s;
}

// The worked example under ExampleSettings: six input lines, sixteen
// output lines.
constexpr char kExampleProgram[] = "%\nG21 G90\nG0 X0 Y0 Z5\nG1 Z-1 F300\nG1 X10\nM30\n";
inline std::string ExampleOutput() {
  // 6 mm of Z at 300 mm/min is 1.2 s; 10 mm of X turns 76.39437 degrees,
  // more than its 10 mm, timed as 15.28 s: 16.48 s in all.
  return "(G Code Wrapped by the Quennow GCodeTorvel Program.)\r\n"
         "(Wrapping a flat toolpath around a rotary axis - torvel)\r\n"
         "(Max Straight segment length = 1.0000mm)\r\n"
         "(Max arc angle of segment around centre = 10.0000degrees)\r\n"
         "(Note: All dimensions are converted to mm)\r\n"
         "(Total Running Time minimum = 16.48 Seconds. )\r\n"
         "(Original file Axis height Z = 0.0000)\r\n"
         "(Original file Nominal Work height Z = 7.5000)\r\n"
         "(This file Axis height Z = 0.0000)\r\n"
         "(X axis is wrapped...)\r\n"
         "(...onto the A axis)\r\n"
         "G21 G90\r\n"
         "G0 X0.0000 Z5.0000 A0.0000\r\n"
         "G1 F300 Z-1.0000\r\n"
         "G1 A76.3944\r\n"
         "M30\r\n";
}

// Entry texts many tests expect, written out by hand, not taken from the
// code that reports them.
inline const std::string kCentreline =
    "A feed move reaches or passes the centreline: the tool would cut through the axis.";
inline const std::string kFarAbove =
    "The nominal surface is far above every feed move (more than half the radius): is its Z "
    "right?";
inline const std::string kOffCircle =
    "Arc end point not on its circle (are I, J, K relative to the arc start? Add G91.1).";
inline const std::string kErrorsHeading = "Errors (part of the program was not converted):\n";
inline const std::string kWarningsHeading = "Warnings (the part may not be what was meant):\n";
// The centreline warning of the worked example in the grouped report: its
// deepest feed is line 4's Z -1 (input and output alike), so the centreline
// must go below -1, or the surface below -1 + 7.5 = 6.5 with the centreline
// kept 7.5 under it; the highest feed, Z 5, is then 1.5 below that surface,
// within half the radius.
inline const std::string kExampleCentreline =
    kCentreline +
    " The deepest, on line 4, is at Z -1.000 (input Z): it clears the axis with the centreline "
    "below Z -1.000, or with the surface below Z 6.500 and the centreline 7.500 under it.";

// An entry of an ErrorList with its input line.
using TAt = std::pair<TErrorType, std::size_t>;

// The problems of the code, or the warnings of the part, in order.
enum class TEntryKind { ekCode, ekWarning };
inline std::vector<TAt> EntriesAt(const ErrorList& list, TEntryKind kind = TEntryKind::ekCode) {
  std::vector<TAt> at;
  for (std::size_t i = 0; i < list.Count(); ++i) {
    if (IsWarning(list.At(i)) == (kind == TEntryKind::ekWarning))
      at.push_back({list.At(i), list.LineAt(i)});
  }
  return at;
}

// The problems of the code without their lines. The warnings of the part
// (a feed at the centreline, a surface far above the cut) come with most
// small test programs and have tests of their own.
inline std::vector<TErrorType> Entries(const ErrorList& list) {
  std::vector<TErrorType> entries;
  for (const TAt& at : EntriesAt(list)) entries.push_back(at.first);
  return entries;
}

// A program converted whole: its body and the problems it records, in order.
struct TProgramRow {
  const char* name;
  std::string program;
  std::string body;
  std::vector<TErrorType> errors;
};

// Checks one row and returns its conversion for any further checks.
inline TConversion CheckProgram(const TProgramRow& r, const RunSettings& settings) {
  TConversion c = ConvertText(r.program, settings);
  EXPECT_EQ(c.body, r.body);
  EXPECT_EQ(Entries(c.errors), r.errors);
  bool reported = false;
  for (TErrorType e : r.errors) reported = reported || !IsWarning(e);
  EXPECT_EQ(c.state.unknownCodesFound, reported);
  return c;
}

inline void CheckPrograms(const std::vector<TProgramRow>& rows, const RunSettings& settings) {
  for (const TProgramRow& r : rows) {
    SCOPED_TRACE(r.name);
    CheckProgram(r, settings);
  }
}

// The output lines after the eleven header lines, split at CR LF.
inline std::vector<std::string> BodyLines(const std::string& body) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < body.size()) {
    const std::size_t end = body.find("\r\n", start);
    if (end == std::string::npos) {
      lines.push_back(body.substr(start));
      break;
    }
    lines.push_back(body.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

inline std::vector<std::string> ConvertBody(const std::string& program,
                                            const RunSettings& s = ExampleSettings()) {
  return BodyLines(ConvertText(program, s).body);
}

class RecordingHost : public TRunHost {
 public:
  void ShowWarning(const std::string& text) override { events.push_back("warning:" + text); }
  // Answers `confirmAnswer`.
  bool Confirm(const std::string& text) override {
    events.push_back("confirm:" + text);
    return confirmAnswer;
  }
  void SetStatus(const std::string& text) override {
    events.push_back("status:" + text);
    statuses.push_back(text);
  }
  void Repaint(TRepaint what) override {
    events.push_back(what == TRepaint::rpWindow ? "repaint:window" : "repaint:label");
  }
  void SetControlsEnabled(bool enabled) override {
    events.push_back(enabled ? "enable" : "disable");
    controlsEnabled = enabled;
  }
  void ShowErrorReport(const TErrorReport& report) override {
    events.push_back("report:" + report.text);
    reports.push_back(report.text);
    lineLists.push_back(report.LineList(20));
    severities.push_back(report.Severity());
  }
  std::vector<std::string> events;
  std::vector<std::string> statuses;
  std::vector<std::string> reports;
  std::vector<std::string> lineLists;  // as the command line prints them
  std::vector<TSeverity> severities;   // of each report
  bool controlsEnabled = true;
  bool confirmAnswer = true;
};

// A fresh empty folder under the system's temporary folder.
class TempDir {
 public:
  TempDir() {
    path_ = std::filesystem::temp_directory_path() /
            ("torvel-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter_++));
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  std::string File(const std::string& name) const { return (path_ / name).string(); }
  const std::filesystem::path& Path() const { return path_; }
  std::vector<std::string> Entries() const {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(path_))
      names.push_back(e.path().filename().string());
    return names;
  }

 private:
  std::filesystem::path path_;
  static inline int counter_ = 0;
};

inline std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

inline void WriteFile(const std::string& path, const std::string& content) {
  std::ofstream out(path, std::ios::binary);
  out << content;
}

// WrapRun on `program`, written to a fresh folder as part.nc with the
// output beside it; change `settings` before Run().
struct RunFiles {
  TempDir dir;
  RunSettings settings;
  RecordingHost host;
  explicit RunFiles(const std::string& program, RunSettings s = ExampleSettings())
      : settings(std::move(s)) {
    settings.inputFile = dir.File("part.nc");
    settings.outputFile = dir.File("part Wrapped.nc");
    WriteFile(settings.inputFile, program);
  }
  TRunResult Run() { return WrapRun(settings, host); }
  std::string Output() const { return ReadFile(settings.outputFile); }
};

}  // namespace torvel::test
