// The Wrap operation from validation to the final report, independent of
// any window: what it does to the window goes through a host.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "conversion/file_io.h"
#include "conversion/input_lines.h"
#include "conversion/output_spool.h"

#include "conversion/state.h"

namespace torvel {

enum class TRepaint { rpWindow, rpStatusLabel };

// What a run with problems reports: the grouped text, and each problem with
// the input line it came from.
struct TErrorReport {
  std::string text;  // one line per kind, with any note the run adds
  ErrorList errors;
  ConversionState state;  // for the arc-centre counts the texts name

  // BuildErrorLineList of the problems.
  std::string LineList(std::size_t perKind) const {
    return BuildErrorLineList(errors, state, perKind);
  }
  // An error among the problems makes the report one of errors.
  TSeverity Severity() const {
    return CountProblems(errors).errors > 0 ? TSeverity::svError : TSeverity::svWarning;
  }
};

class TRunHost {
 public:
  virtual ~TRunHost() = default;
  // A modal message with the caption "Warning", the stop icon and OK.
  virtual void ShowWarning(const std::string& text) = 0;
  // A warning the run may be stopped at: true to go on. The window asks
  // whether to convert anyway; the command line prints it and goes on.
  virtual bool Confirm(const std::string& text) = 0;
  virtual void SetStatus(const std::string& text) = 0;
  virtual void Repaint(TRepaint what) = 0;
  // The buttons and the file and limit boxes, disabled while a run works.
  virtual void SetControlsEnabled(bool enabled) = 0;
  // After the final status, when the run met problems or warnings.
  virtual void ShowErrorReport(const TErrorReport& report) = 0;
  // After the final status of a run that read the whole program.
  virtual void ShowFigures(const TRunFigures&) {}
  // Where the run puts the wrapped toolpath for a preview; null: nowhere.
  virtual TMoveLog* MoveLog() { return nullptr; }
};

// rrUnknownCodes: the output is written, with errors (exit status 3).
enum class TRunResult { rrAborted, rrFinished, rrUnknownCodes };

// Runs one conversion. Validation problems, or a No to Confirm, end it with
// rrAborted; a file that cannot be read or written raises TFileError after
// the controls are enabled again, a failed save after the status says why.
// `save` writes the output file; tests put a failing writer in its place.
using TSave = std::function<void(const std::string& path, const TProduce& produce)>;
TRunResult WrapRun(const RunSettings& settings, TRunHost& host, const TSave& save = SaveNoClobber);

// One conversion in memory: the header with its running-time line, the
// converted blocks (each line ended with CR LF), the final state and the
// recorded problems, the warnings after the errors.
struct TConversion {
  std::vector<std::string> header;
  std::string body;  // filled by ConvertText only
  ConversionState state;
  ErrorList errors;
  // Detection found I, J, K relative to the arc start and read them so.
  bool relativeArcCentresDetected = false;
  // Filled with the wrapped toolpath when set; a second reading refills it.
  TMoveLog* moveLog = nullptr;

  // The header lines, each ended with CR LF.
  std::string HeaderText() const;
  // The whole output file.
  std::string Text() const;
};

// Reads every line of `input` and appends the output lines, each ended
// with CR LF, to `body`. `progress` is called with the 0-based index and
// the current line count at every 1000th line. `rewindAfterLine`: the
// program line after which the rotary is rewound (0: none).
void ConvertInput(InputLines& input, const RunSettings& settings, TConversion& out,
                  TOutputSpool& body,
                  const std::function<void(std::size_t, std::size_t)>& progress,
                  std::size_t rewindAfterLine = 0);

// Splits, normalises and converts a whole program held in memory; in
// detect mode read again when its arcs say I, J, K are relative.
TConversion ConvertText(std::string_view program, const RunSettings& settings,
                        TMoveLog* moveLog = nullptr);

// The final status of a run that wrote its output: "Finished", "Finished
// with 1 warning", "Finished with 2 errors and 3 warnings".
std::string FinishedStatus(const TProblemCounts& counts);

// The status after a save that failed: "Not saved: <reason>", the reason
// without the output's name that `message` may start with.
std::string NotSavedStatus(const std::string& outputFile, const std::string& message);

// What the status or the report adds when detection chose relative centres.
inline constexpr const char* kArcCentresDetectedNote =
    "Arc centres read as relative to the arc start (detected)";

}  // namespace torvel
