/*
 * Wraps a G-code program around a rotary axis from the command line: CLI11 parses the arguments
 * into a RunSettings, then number, name and file checks refuse bad input before anything is
 * written. A direction-test job writes its own file and returns early. Otherwise WrapRun drives a
 * TCliHost, which prints warnings, the status and the error report on standard error and keeps the
 * figures and, when a preview is asked for, the wrapped moves. Finish then prints the figures, and
 * only after that is the preview drawn from the host's moves and figures. Each outcome maps to one
 * of the exit statuses in cli.h.
 */
#include "cli/cli.h"

#include <algorithm>
#include <filesystem>
#include <optional>

#include <CLI/CLI.hpp>

#include "conversion/direction_test.h"
#include "conversion/file_io.h"
#include "conversion/machine_profile.h"
#include "conversion/run.h"
#include "conversion/settings_check.h"
#include "conversion/text.h"
#include "preview/preview_file.h"

namespace torvel {
namespace {

// Degrees and millimetres to the output file's 4 places, seconds to 2, lines
// a second to 1; the running time also as the header and the window give it.
std::string FiguresJson(const TRunFigures& f) {
  // Every value is already JSON text; only the running time is wrapped in quotes here, since it is
  // the one string field. The array fixes the key order of the output.
  const std::pair<const char*, std::string> fields[] = {
      {"rotationMin", FormatFigure(f.rotation.min, 4)},
      {"rotationMax", FormatFigure(f.rotation.max, 4)},
      {"rotationSpan", FormatFigure(f.RotationSpan(), 4)},
      {"xMin", FormatFigure(f.x.min, 4)},
      {"xMax", FormatFigure(f.x.max, 4)},
      {"zMin", FormatFigure(f.z.min, 4)},
      {"zMax", FormatFigure(f.z.max, 4)},
      {"smallestRadius", FormatFigure(f.SmallestRadius(), 4)},
      {"surfaceRadius", FormatFigure(f.surfaceRadius, 4)},
      {"circumference", FormatFigure(f.Circumference(), 4)},
      {"outputLines", FormatInteger(static_cast<std::int64_t>(f.outputLines))},
      {"outputBytes", FormatInteger(static_cast<std::int64_t>(f.outputBytes))},
      {"shortestFeedMove", FormatFigure(f.shortestFeedMove, 4)},
      // Only over a serial link.
      {"linesPerSecondNeeded",
       FormatFigure(f.linkBytesPerSecond > 0.0 ? f.linesPerSecondNeeded : std::nullopt, 1)},
      {"linesPerSecondCarried",
       FormatFigure(f.linkBytesPerSecond > 0.0 ? f.linesPerSecondCarried : std::nullopt, 1)},
      {"runningTimeSeconds", FormatFigure(f.runningTime, 2)},
      {"runningTime", "\"" + RunningTimeText(f.runningTime) + "\""},
  };
  // json.size() > 1 means a field follows the opening brace, so every field after the first gets
  // ", " before it: {"rotationMin": 0.0000, "rotationMax": ...
  std::string json = "{";
  for (const auto& [key, value] : fields) {
    if (json.size() > 1) json += ", ";
    json += std::string("\"") + key + "\": " + value;
  }
  return json + "}\n";
}

// Prints what the window would show: warnings, the final status and the
// report on standard error; the running status only on a terminal.
class TCliHost : public TRunHost {
 public:
  // The cap handed to LineList: at most this many problem locations are listed for each kind of
  // error.
  static constexpr std::size_t kLinesPerKind = 20;

  TCliHost(std::ostream& err, bool progress) : err_(err), progress_(progress) {}

  void ShowWarning(const std::string& text) override {
    // A status line is still open without a newline, so it is cleared first; otherwise the warning
    // would run on after the status text.
    EndProgressLine();
    err_ << "Warning: " << text << "\n";
  }
  // No one to ask: the run goes on, and the warning stays on record.
  bool Confirm(const std::string& text) override {
    ShowWarning(text);
    // Answering yes every time keeps a batch run from stopping at a question no one can answer.
    return true;
  }
  void SetStatus(const std::string& text) override {
    status_ = text;
    if (progress_) {
      // A carriage return plus "erase to end of line" puts each status over the last one.
      // onProgressLine_ then makes any later output clear that line first.
      err_ << "\r\033[K" << text << std::flush;
      onProgressLine_ = true;
    }
  }
  // No window to redraw or controls to enable: both are left empty.
  void Repaint(TRepaint) override {}
  void SetControlsEnabled(bool) override {}
  // The grouped report, then where each problem is, a few per kind.
  void ShowErrorReport(const TErrorReport& report) override {
    EndProgressLine();
    err_ << report.text << report.LineList(kLinesPerKind);
  }
  void ShowFigures(const TRunFigures& figures) override { figures_ = figures; }
  // Null unless LogMoves was called, so a run without a preview keeps no move log.
  TMoveLog* MoveLog() override { return logMoves_ ? &moves_ : nullptr; }
  // The wrapped path is kept for a preview only when one is asked for, no
  // finer than the picture shows.
  void LogMoves() {
    // This has to happen before WrapRun, because the run reads MoveLog to decide whether to record
    // anything.
    logMoves_ = true;
    moves_.MergeWithin(PreviewFileMergeShare());
  }
  const TMoveLog& Moves() const { return moves_; }
  const std::optional<TRunFigures>& Figures() const { return figures_; }
  // The final status, then the run's figures (as JSON on `json` instead).
  void Finish(std::ostream* json = nullptr) {
    EndProgressLine();
    // status_ is the last text given to SetStatus; it is printed once here as a whole line.
    if (!status_.empty()) err_ << status_ << "\n";
    // A run that never reported figures prints only its status.
    if (!figures_) return;
    if (json) {
      *json << FiguresJson(*figures_);
    } else {
      err_ << FiguresText(*figures_);
    }
  }

 private:
  void EndProgressLine() {
    if (onProgressLine_) err_ << "\r\033[K";
    onProgressLine_ = false;
  }
  std::ostream& err_;
  bool progress_;
  bool onProgressLine_ = false;
  std::string status_;
  std::optional<TRunFigures> figures_;
  bool logMoves_ = false;
  TMoveLog moves_;
};

}  // namespace

// Returns one of the kExit statuses. On a parse error CLI11 writes help and version text to out
// and errors to err.
int RunCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
           bool errIsTerminal) {
  CLI::App app{"Wraps a three-axis G-code program around a rotary axis.", "torvel"};
  RunSettings s;
  // Defaults are kept as text, like user values, so NumberSettingsProblem checks both the same
  // way.
  s.maxSegment = "1.0";
  s.maxAngle = "10";
  s.axisZ = "0.0";
  s.surfaceZ = "7.5";
  std::string outputAxisZ;
  std::string wrap = "Y", rotary = "A", arcCentres = "detect";
  bool quiet = false;

  // The check job writes a program of its own: no input, no output.
  const bool checkJob = std::any_of(args.begin() + 1, args.end(), [](const std::string& a) {
    return a == "--direction-test" || a.rfind("--direction-test=", 0) == 0;
  });
  CLI::Option* input = app.add_option("INPUT", s.inputFile, "G-code program to wrap");
  CLI::Option* output =
      app.add_option("OUTPUT", s.outputFile, "new G-code file (never overwritten)");
  if (!checkJob) {
    input->required();
    output->required();
  }
  app.set_version_flag("--version", "torvel " TORVEL_VERSION, "Print the version and exit");
  // type_name, not option_text, so that --help shows each default.
  app.add_option("--max-segment", s.maxSegment, "Max Segment Length, mm")
      ->type_name("MM")
      ->capture_default_str();
  app.add_option("--max-angle", s.maxAngle, "Max Arc Angle, degrees")
      ->type_name("DEG")
      ->capture_default_str();
  app.add_option("--tolerance", s.tolerance,
                 "the largest distance of an arc's segment from its arc, mm; with it, "
                 "--max-segment and --max-angle apply only when given")
      ->type_name("MM");
  app.add_option("--axis-z", s.axisZ, "Z of the wrapped axis centreline in the input, mm")
      ->type_name("MM")
      ->capture_default_str();
  app.add_option("--surface-z", s.surfaceZ, "Z of the nominal work surface in the input, mm")
      ->type_name("MM")
      ->capture_default_str();
  app.add_option("--output-axis-z", outputAxisZ,
                 "Z of the centreline in the output, mm (default: the --axis-z value)")
      ->option_text("MM");
  app.add_option("--wrap", wrap, "axis to be wrapped")
      ->type_name("X|Y")
      // No description: the type name already lists the choices.
      ->check(CLI::IsMember({"X", "Y"}, CLI::ignore_case).description(""))
      ->capture_default_str();
  app.add_option("--rotary", rotary, "rotary axis")
      ->type_name("A|B|C")
      ->check(CLI::IsMember({"A", "B", "C"}, CLI::ignore_case).description(""))
      ->capture_default_str();
  app.add_option("--arc-centres", arcCentres,
                 "I, J, K: found out from the arcs, absolute coordinates, or relative to the "
                 "arc start (as after G91.1)")
      ->type_name("detect|absolute|incremental")
      ->check(CLI::IsMember({"detect", "absolute", "incremental"}, CLI::ignore_case)
                  .description(""))
      ->capture_default_str();
  std::string feed;
  app.add_option("--feed", feed,
                 "feed moves with the input's F per minute, or each with its own inverse-time "
                 "F (G93) that holds the programmed feed along the tool tip's path (default: "
                 "the machine's: as-written for generic, inverse-time for the others)")
      ->type_name("as-written|inverse-time")
      ->check(CLI::IsMember({"as-written", "inverse-time"}, CLI::ignore_case).description(""));
  std::string machine = GenericProfile().name;
  app.add_option("--machine", machine,
                 "the controller the output is written for: its rotary word, decimals and line "
                 "ends (" +
                     ProfileNames() + ")")
      ->type_name("NAME")
      ->capture_default_str();
  std::string direction;
  app.add_option("--rotary-direction", direction,
                 "standard: a positive rotary word turns the tool right-handed about +X "
                 "relative to the part (RS274, ISO 841); reversed: the other way, for a rotary "
                 "wired so (default: the machine's)")
      ->type_name("standard|reversed")
      ->check(CLI::IsMember({"standard", "reversed"}, CLI::ignore_case).description(""));
  bool rewind = false;
  app.add_flag("--rewind", rewind,
               "after the program's last retract, set the rotary back within one turn of 0 by a "
               "coordinate reset (G10 L20, or G92 where the machine has no G10 L20) instead of "
               "turning it back");
  std::string summary;
  app.add_option("--summary", summary,
                 "the run's figures (rotation, X and Z ranges, surface, output size, running "
                 "time) as one "
                 "JSON object on standard output instead of lines on standard error")
      ->type_name("json")
      ->check(CLI::IsMember({"json"}, CLI::ignore_case).description(""));
  std::string preview;
  app.add_option("--preview", preview,
                 "a picture of the wrapped toolpath on its cylinder, end and isometric views; "
                 "SVG or PNG by the name's ending (never written over)")
      ->type_name("FILE.svg|FILE.png");
  app.add_flag("-q,--quiet", quiet, "no progress display");
  std::string checkFile;
  app.add_option("--direction-test", checkFile,
                 "instead of a conversion, write FILE: a short air-cut job for --machine that "
                 "draws an F over the bar and turns it once in a given time, and print what "
                 "to watch")
      ->type_name("FILE");

  try {
    // Drops args[0] and reverses the rest: {"torvel", "in", "out"} becomes {"out", "in"}.
    std::vector<std::string> rest(args.rbegin(), args.rend() - 1);  // CLI11 wants them reversed
    app.parse(rest);
  } catch (const CLI::ParseError& e) {
    // A code of 0 means help or version was asked for and printed; any real parse error becomes a
    // refusal.
    const int code = app.exit(e, out, err);
    return code == 0 ? kExitFinished : kExitRefused;
  }

  if (!FindProfile(machine)) {
    err << "torvel: --machine must be one of " << ProfileNames() << ", not \"" << machine << "\"\n";
    return kExitRefused;
  }
  // Only an option never given takes --axis-z. An explicit --output-axis-z "" is counted, stays
  // empty, and is judged by NumberSettingsProblem.
  if (outputAxisZ.empty() && app.count("--output-axis-z") == 0) outputAxisZ = s.axisZ;
  // Beside a tolerance only the limits the user gave hold.
  if (app.count("--tolerance") > 0) {
    // Given with an empty value, the tolerance would go on to clear the limits while meaning
    // nothing, so it is refused here.
    if (s.tolerance.empty()) {
      err << "torvel: --tolerance needs a number, not \"\"\n";
      return kExitRefused;
    }
    if (app.count("--max-segment") == 0) s.maxSegment.clear();
    if (app.count("--max-angle") == 0) s.maxAngle.clear();
  }
  s.outputAxisZ = outputAxisZ;
  const std::string numbers = NumberSettingsProblem(s, TSettingNames::snOptions);
  if (!numbers.empty()) {
    err << "torvel: " << numbers << "\n";
    return kExitRefused;
  }
  // CLI11 checked each value against its list without case; it gives the
  // value as typed.
  wrap = UpperCase(wrap);
  rotary = UpperCase(rotary);
  arcCentres = LowerCase(arcCentres);
  feed = LowerCase(feed);
  // X maps to 0 and Y to 1; B to 1, C to 2, and A to 0 (anything else also falls to 0, but
  // IsMember admits only A, B, C).
  s.wrappedAxisIndex = wrap == "X" ? 0 : 1;
  s.rotaryAxisIndex = rotary == "B" ? 1 : rotary == "C" ? 2 : 0;
  s.incrementalArcCentres = arcCentres == "incremental";
  s.detectArcCentres = arcCentres == "detect";
  s.machine = LowerCase(machine);
  s.rewind = rewind;
  // Without --feed the machine profile's own feed mode decides, for example inverse time on a
  // profile whose feedMode is fmInverseTime.
  s.inverseTimeFeed = feed.empty()
                          ? FindProfile(s.machine)->feedMode == TFeedMode::fmInverseTime
                          : feed == "inverse-time";
  // Without the option, s.rotaryDirection keeps the value it started with.
  if (!direction.empty()) s.rotaryDirection = LowerCase(direction) == "reversed" ? -1 : 1;

  if (checkJob) {
    // Positional arguments count here even though they are optional for this job, so a stray INPUT
    // is refused rather than ignored.
    if (input->count() + output->count() > 0) {
      err << "torvel: --direction-test writes a job of its own: it takes no INPUT or OUTPUT\n";
      return kExitRefused;
    }
    const std::string refusal = DirectionTestRefusal(s, checkFile);
    if (!refusal.empty()) {
      err << "torvel: " << refusal << "\n";
      return kExitRefused;
    }
    try {
      // A failure to write is a file error (1), not a refusal (2).
      WriteDirectionTest(s, checkFile);
    } catch (const std::exception& e) {
      err << "torvel: " << e.what() << "\n";
      return kExitFileError;
    }
    out << DirectionTestText(s, checkFile);
    return kExitFinished;
  }

  const std::optional<TPreviewFormat> previewFormat = PreviewFormatOf(preview);
  if (!preview.empty()) {
    // Refused before the run, so that no output is left without its picture.
    if (!previewFormat) {
      err << "torvel: --preview needs a name ending in .svg or .png, not \"" << preview << "\"\n";
      return kExitRefused;
    }
    // SameFile compares the preview path with both named files, so different spellings of one path
    // are still refused.
    if (SameFile(preview, s.inputFile) || SameFile(preview, s.outputFile)) {
      err << "torvel: --preview names the input or the output file\n";
      return kExitRefused;
    }
    if (FileExists(preview)) {
      err << "torvel: the preview file " << preview
          << " exists already; it is never written over\n";
      return kExitRefused;
    }
    // An empty parent means a bare file name in the current folder, which needs no check.
    const std::filesystem::path folder = std::filesystem::path(preview).parent_path();
    // Passing ec makes is_directory report failure without throwing; a failure counts as a missing
    // folder.
    std::error_code ec;
    if (!folder.empty() && !std::filesystem::is_directory(folder, ec)) {
      err << "torvel: the folder of the preview file " << preview << " does not exist\n";
      return kExitRefused;
    }
  }

  // The progress display runs only when err is a terminal and -q was not given, so redirected logs
  // get no control sequences.
  TCliHost host(err, errIsTerminal && !quiet);
  if (previewFormat) host.LogMoves();
  // Holds a value only if WrapRun throws, and that path returns before the value is read.
  TRunResult result = TRunResult::rrAborted;
  try {
    result = WrapRun(s, host);
  } catch (const std::exception& e) {
    // Closes any open progress line and prints the status reached before the exception.
    host.Finish();
    err << "torvel: " << e.what() << "\n";
    // An input refused for what it holds (UTF-16, endless) is a refusal.
    return dynamic_cast<const TInputRefused*>(&e) ? kExitRefused : kExitFileError;
  }
  // With --summary json the figures go to out as JSON; otherwise they go to err as text.
  host.Finish(summary.empty() ? nullptr : &out);
  // No figures means the run did not get far enough to draw anything, so no preview is written.
  if (previewFormat && host.Figures()) {
    try {
      WritePreviewFile(preview, *previewFormat, host.Moves(), *host.Figures());
    } catch (const std::exception& e) {
      err << "torvel: " << e.what() << "; the wrapped program is written, its preview is not\n";
      // A separate status, because the wrapped program is already on disk at this point.
      return kExitPreviewNotWritten;
    }
  }
  switch (result) {
    case TRunResult::rrFinished: return kExitFinished;
    case TRunResult::rrUnknownCodes: return kExitUnknownCodes;
    // Every result other than finished or unknown codes, including rrAborted, exits as a refusal.
    default: return kExitRefused;
  }
}

}  // namespace torvel
