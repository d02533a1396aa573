#include "conversion/run.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <exception>
#include <memory>
#include <new>
#include <optional>
#include <vector>

#include "codes/handlers.h"
#include "codes/rewind.h"
#include "conversion/block_reader.h"
#include "conversion/file_io.h"
#include "conversion/header.h"
#include "conversion/input_lines.h"
#include "conversion/normalise.h"
#include "conversion/settings_check.h"
#include "conversion/text.h"

namespace torvel {
namespace {

// The checks before anything is opened. Returns false when the run must stop.
bool Validate(const RunSettings& in, TRunHost& host) {
  auto abort = [&](const std::string& message) {
    host.ShowWarning(message);
    host.SetStatus("Conversion Aborted");
    return false;
  };
  if (in.inputFile.empty() || in.outputFile.empty())
    return abort("Need two file names\n\nConversion Aborted.");
  if (SameFile(in.inputFile, in.outputFile))
    return abort("Both file names the same\n\nConversion Aborted.");
  // Line breaks only between sentences: the box wraps its lines itself.
  // Beside a tolerance the arc limits may be left empty.
  if (in.maxSegment.empty() && in.tolerance.empty())
    return abort(
        "Please enter a maximum value for the segment length of an arc.\n\nConversion Aborted.");
  if (in.maxAngle.empty() && in.tolerance.empty())
    return abort(
        "Please enter a maximum value for the angle subtended by a segment around an arc.\n\n"
        "Conversion Aborted.");
  const std::string numbers = NumberSettingsProblem(in, TSettingNames::snBoxes);
  if (!numbers.empty()) return abort(numbers + ".\n\nConversion Aborted.");
  const double surface = ParseNumber(in.surfaceZ, 7.5);
  const double axis = ParseNumber(in.axisZ, 0.0);
  if (surface == axis)
    return abort(
        "The nominal work Z is the same height as the axis, so the nominal work perimeter is "
        "zero.\n\nConversion Aborted.");
  const std::string inputProblem = InputFileProblem(in.inputFile);
  if (!inputProblem.empty()) return abort(inputProblem + "\n\nPlease check");
  if (FileExists(in.outputFile))
    return abort("The converted file \"" + in.outputFile +
                 "\" exists already, and a file is never overwritten.\n\nPlease delete it or "
                 "choose another name for the converted file.\n\nConversion Aborted.");
  // Asked last, so that a run refused anyway asks nothing.
  if (surface < axis &&
      !host.Confirm("The nominal work Z is below the axis: the work is hollowed out, and the "
                    "toolpath will be mirrored about the axis.")) {
    host.SetStatus("Conversion Cancelled");
    return false;
  }
  return true;
}

void SetStatus(TRunHost& host, const std::string& text, TRepaint repaint) {
  host.SetStatus(text);
  host.Repaint(repaint);
}

// Enables the controls again however the run ends.
class TControlsGuard {
 public:
  explicit TControlsGuard(TRunHost& host) : host_(host) {
    host_.SetControlsEnabled(false);
    host_.Repaint(TRepaint::rpWindow);
  }
  ~TControlsGuard() {
    host_.SetControlsEnabled(true);
    host_.Repaint(TRepaint::rpWindow);
  }
  TControlsGuard(const TControlsGuard&) = delete;
  TControlsGuard& operator=(const TControlsGuard&) = delete;

 private:
  TRunHost& host_;
};

// What finding out the arc centres gave once the program has been read.
enum class TArcCentresFound { acAsRead, acRelative, acMixed };

TArcCentresFound ArcCentresFound(const ConversionState& s) {
  if (!s.detectArcCentres || s.arcsFitRelativeOnly == 0) return TArcCentresFound::acAsRead;
  return s.arcsFitAbsoluteOnly == 0 ? TArcCentresFound::acRelative : TArcCentresFound::acMixed;
}

// "/" in front of every line of a block-delete line's output.
void MarkBlockDelete(std::string& out) {
  std::string marked = "/";
  for (const char c : out) {
    marked += c;
    if (c == '\n') marked += '/';
  }
  out.swap(marked);
}

using TProgress = std::function<void(std::size_t, std::size_t)>;

// Line ends counted eight bytes at a time: in `x` a byte that was an LF is
// zero, and the sum below turns each zero byte into a 1 in its own byte
// (exactly: no carry runs between bytes), added up in `perByte` for at
// most 255 words, so that no byte of it overflows, before they are summed.
std::uint64_t LinesIn(std::string_view text) {
  constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
  constexpr std::uint64_t kLow7 = kOnes * 0x7F;
  const char* at = text.data();
  std::size_t left = text.size();
  std::uint64_t lines = 0;
  while (left >= 8) {
    std::uint64_t perByte = 0;
    for (int words = 0; words < 255 && left >= 8; ++words, at += 8, left -= 8) {
      std::uint64_t w;
      std::memcpy(&w, at, 8);
      const std::uint64_t x = w ^ (kOnes * '\n');
      perByte += (~(((x & kLow7) + kLow7) | x) >> 7) & kOnes;
    }
    // Pairs of bytes into 16-bit lanes (each at most 510), then the lanes.
    constexpr std::uint64_t kEvenBytes = 0x00FF00FF00FF00FFULL;
    const std::uint64_t lanes = (perByte & kEvenBytes) + ((perByte >> 8) & kEvenBytes);
    lines += (lanes * 0x0001000100010001ULL) >> 48;
  }
  for (; left > 0; --left, ++at) lines += *at == '\n';
  return lines;
}

// The tool's place on the flat sheet (input X and Y, output Z: mm either
// way), when the program has given every axis.
struct TFlatPlace {
  double x, y, z;
  bool known;
};

TFlatPlace FlatPlace(const ConversionState& s) {
  return {s.currentX, s.currentY, s.currentZ,
          PlaceGiven(s, s.currentX, kUnknownX) && PlaceGiven(s, s.currentY, kUnknownY) &&
              PlaceGiven(s, s.currentZ, kUnknownZ)};
}

// What one line's output adds to the figures and to the line budget: its
// bytes, and a feed move's length as written on the flat sheet. Inline:
// left a call, it costs the line loop more than its own work.
inline void NoteOutput(ConversionState& s, const std::string& text, double seconds, bool feed,
                       const TFlatPlace& from, const TFlatPlace& to, std::size_t programLine,
                       bool arc) {
  // The output's lines are counted as it is written, in large pieces.
  s.figures.outputBytes += text.size();
  if (s.figures.linkBytesPerSecond > 0.0) {
    const auto lines = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
    s.lineBudget.Note(lines, text.size(), seconds, programLine, arc);
  }
  if (!feed || !from.known || !to.known) return;
  // Squared while the run goes on; the root is taken once at its end.
  const double dx = to.x - from.x, dy = to.y - from.y, dz = to.z - from.z;
  const double squared = dx * dx + dy * dy + dz * dz;
  if (squared > 0.0 && (!s.figures.shortestFeedMove || squared < *s.figures.shortestFeedMove)) {
    s.figures.shortestFeedMove = squared;
  }
}

// What a reading that finds out the arc centres does when the arcs show
// that I, J, K are relative to the arc start: it goes back a few lines and
// reads on so; `again` is told the status first.
struct TLookAhead {
  std::function<void(const char*)> again;
};

void ReadInput(InputLines& input, const RunSettings& settings, TConversion& out,
               TOutputSpool& body, const TProgress& progress, std::size_t rewindAfterLine,
               const TLookAhead* lookAhead);

// The state of a reading with relative centres from its start: nothing of
// the counting the reading went on with once it had chosen them.
void ForgetArcCentresCounted(ConversionState& s) {
  s.detectArcCentres = false;
  s.arcsFitAbsoluteOnly = s.arcsFitRelativeOnly = s.arcsFitBoth = s.arcsFitNeither = 0;
  s.arcCentresCountedRelative = false;
  s.arcCountsMayDiffer = false;
  s.arcsCutShort = false;
}

// Converts the program from its start. When the arcs say that I, J, K are
// relative to the arc start, the lines from a little before the first arc
// are read again with that reading (the whole program where that does not
// serve); `again` is called before with the status. The text is read from
// its file once and kept, so that a pipe converts as the same file does.
void ConvertProgram(std::string_view text, const RunSettings& settings, TConversion& out,
                    TOutputSpool& body, const TProgress& progress,
                    const std::function<void(const char*)>& again) {
  // A UTF-8 mark of the text's encoding is no part of the program.
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  const auto lines = [&] {
    InputLines input(text);
    input.NormaliseWhenRead();
    return input;
  };
  {
    InputLines input = lines();
    const TLookAhead lookAhead{again};
    ReadInput(input, settings, out, body, progress, 0, &lookAhead);
  }
  if (out.state.arcCountsMayDiffer) {
    // Read on with relative centres, the counts need not be those of the
    // first reading: that reading throughout gives them.
    body.Clear();
    InputLines input = lines();
    ConvertInput(input, settings, out, body, progress);
  }
  const auto readAgain = [&](const RunSettings& with, const char* status,
                             std::size_t rewindAfterLine = 0) {
    if (again) again(status);
    body.Clear();
    InputLines input = lines();
    ConvertInput(input, with, out, body, progress, rewindAfterLine);
  };
  RunSettings chosen = settings;
  chosen.detectArcCentres = false;
  const TArcCentresFound found = ArcCentresFound(out.state);
  const bool readRelative = out.state.arcCentresCountedRelative;
  // The counts of a mixed program, from the pass that found them.
  const std::int64_t absoluteOnly = out.state.arcsFitAbsoluteOnly;
  const std::int64_t relativeOnly = out.state.arcsFitRelativeOnly;
  const RunSettings* kept = &settings;
  if (found == TArcCentresFound::acRelative) {
    chosen.incrementalArcCentres = true;
    if (readRelative) {
      ForgetArcCentresCounted(out.state);
    } else {
      readAgain(chosen, "Reading again with arc centres relative to the arc start");
    }
    kept = &chosen;
  } else if (found == TArcCentresFound::acMixed && (out.state.arcsCutShort || readRelative)) {
    // That pass kept no output, or not the reading a mix is given: read as
    // absolute.
    readAgain(chosen, "Reading again with absolute arc centres");
    kept = &chosen;
  }
  // Where the last retract is, only the whole program tells: the reading
  // that was kept is read once more, rewinding after it.
  if (settings.rewind && out.state.lastRetractLine != 0) {
    readAgain(*kept, "Reading again to rewind after the last retract",
              out.state.lastRetractLine);
  }
  if (found == TArcCentresFound::acRelative) {
    InsertAfterRunningTime(out.header, kArcCentresDetectedLine);
    out.relativeArcCentresDetected = true;
  } else if (found == TArcCentresFound::acMixed) {
    out.state.arcsFitAbsoluteOnly = absoluteOnly;
    out.state.arcsFitRelativeOnly = relativeOnly;
    out.errors.Append(etArcCentresMixed, 0);  // the whole program, no one line
    out.state.unknownCodesFound = true;
  }
  // From the reading that was kept, after its errors.
  RecordWarnings(out.state, out.errors);
  if (LeftUnrewound(out.state)) out.errors.Append(etNotRewound, 0);
  // The header with the program's wrapper around it.
  out.state.figures.outputBytes += out.HeaderText().size();
}

// "1 warning", "2 warnings".
std::string Counted(std::size_t n, const char* what) {
  return FormatInteger(static_cast<std::int64_t>(n)) + " " + what + (n == 1 ? "" : "s");
}

}  // namespace

std::string FinishedStatus(const TProblemCounts& counts) {
  std::string parts;
  if (counts.errors > 0) parts = Counted(counts.errors, "error");
  if (counts.warnings > 0) {
    if (!parts.empty()) parts += " and ";
    parts += Counted(counts.warnings, "warning");
  }
  return parts.empty() ? "Finished" : "Finished with " + parts;
}

std::string NotSavedStatus(const std::string& outputFile, const std::string& message) {
  const std::string named = "Cannot write \"" + outputFile + "\": ";
  const bool startsNamed = message.compare(0, named.size(), named) == 0;
  return "Not saved: " + (startsNamed ? message.substr(named.size()) : message);
}

std::string TConversion::HeaderText() const {
  std::string text = state.writer.WrapperStart(state.programNumber);
  const std::string_view end = state.writer.LineEnd();
  for (const std::string& h : header) {
    text += h;
    text += end;
  }
  return text;
}

std::string TConversion::Text() const { return HeaderText() + body; }

void ConvertInput(InputLines& input, const RunSettings& settings, TConversion& out,
                  TOutputSpool& body,
                  const std::function<void(std::size_t, std::size_t)>& progress,
                  std::size_t rewindAfterLine) {
  ReadInput(input, settings, out, body, progress, rewindAfterLine, nullptr);
}

namespace {

// Program lines between the places marked before the first counted arc,
// and the output after the mark that may still be read again: beyond it
// the whole program is read again, as without a look-ahead.
constexpr std::size_t kMarkEvery = 1000;
constexpr std::uint64_t kLookAheadBytes = std::uint64_t{1} << 20;

// Where the reading stands between two lines.
struct TReadingPlace {
  std::size_t lineIndex = 0;
  std::size_t programLine = 0;  // 1-based; inserted lines keep their arc's
  TFlatPlace placeNow{};
};

// No arc so far whose centre words were read one way or the other.
bool NoArcCounted(const ConversionState& s) {
  return s.arcsFitAbsoluteOnly == 0 && s.arcsFitRelativeOnly == 0 && s.arcsFitBoth == 0 &&
         s.arcsFitNeither == 0 && !s.arcsCutShort;
}

// Finding out the arc centres with a short look-ahead: a program line
// before the first arc whose centres are read one way or the other is
// marked with all that the lines after it change; when the first arc that
// decides fits relative centres only, the reading goes back there and
// reads on with them. Kept out of the loop over the lines, which only
// asks whether it still looks.
class TLookAheadReading {
 public:
  TLookAheadReading(const TLookAhead* lookAhead, TConversion& out, TOutputSpool& body,
                    InputLines& input)
      : lookAhead_(lookAhead), out_(out), body_(body), input_(input),
        looking_(lookAhead != nullptr && out.state.detectArcCentres) {}

  bool Looking() const { return looking_; }
  // Before a line is read: marks it, while no arc has counted.
  void BeforeLine(const TReadingPlace& place);
  // After a program line is read: when the first arc that decides fits
  // relative centres only, goes back to the mark, `place` then the mark's.
  void AfterProgramLine(TReadingPlace& place);

 private:
  struct TMark {
    ConversionState state;
    ErrorList errors;
    InputLines::TMark input;
    std::uint64_t bodySize;
    TMoveLog::TMark moveLog;
    TReadingPlace place;
  };
  void Stop() {
    looking_ = false;
    mark_.reset();
  }

  const TLookAhead* lookAhead_;
  TConversion& out_;
  TOutputSpool& body_;
  InputLines& input_;
  bool looking_;
  std::optional<TMark> mark_;
};

void TLookAheadReading::BeforeLine(const TReadingPlace& place) {
  if (!NoArcCounted(out_.state) || !input_.AtProgramLine()) return;
  if (mark_ && place.lineIndex < mark_->place.lineIndex + kMarkEvery) return;
  mark_ = TMark{out_.state, out_.errors, input_.Mark(), body_.Size(),
                out_.moveLog ? out_.moveLog->Mark() : TMoveLog::TMark(), place};
}

void TLookAheadReading::AfterProgramLine(TReadingPlace& place) {
  const ConversionState& s = out_.state;
  if (s.arcCentreCodeRead || s.arcsFitAbsoluteOnly > 0) {
    // The program says how I, J, K are meant, or an arc fits absolute
    // ones only: the reading is never relative throughout.
    Stop();
    return;
  }
  if (!mark_) return;
  if (!s.arcsCutShort) {
    // Too far past the mark, still undecided: read again whole if need be.
    if (!NoArcCounted(s) && (body_.Size() - mark_->bodySize > kLookAheadBytes ||
                             !body_.CanTruncateTo(mark_->bodySize)))
      Stop();
    return;
  }
  // The first arc that fits relative centres only.
  if (s.arcsFitRelativeOnly == 0 || !body_.CanTruncateTo(mark_->bodySize)) {
    Stop();
    return;
  }
  const TMark m = std::move(*mark_);
  Stop();
  if (lookAhead_->again)
    lookAhead_->again("Reading again with arc centres relative to the arc start");
  out_.state = m.state;
  out_.errors = m.errors;
  body_.TruncateTo(m.bodySize);
  if (out_.moveLog) out_.moveLog->RestoreTo(m.moveLog);
  input_.Restore(m.input);
  place = m.place;
  out_.state.incrementalArcCentre = true;
  out_.state.arcCentresCountedRelative = true;
}

void ReadInput(InputLines& input, const RunSettings& settings, TConversion& out,
               TOutputSpool& body, const TProgress& progress, std::size_t rewindAfterLine,
               const TLookAhead* lookAhead) {
  out.state = InitialiseState(settings);
  out.state.rewindAfterLine = rewindAfterLine;
  out.state.detectArcCentres = settings.detectArcCentres && !settings.incrementalArcCentres;
  out.errors.Clear();
  out.state.moveLog = out.moveLog;
  if (out.moveLog) out.moveLog->clear();
  out.header = HeaderLines(out.state);
  TBlock block(out.state, out.errors, input);
  std::string line;
  TSegmentMove segment;
  TLineKind kind = TLineKind::lkProgram;
  TReadingPlace place;
  place.placeNow = FlatPlace(out.state);
  std::size_t& programLine = place.programLine;
  TFlatPlace& placeNow = place.placeNow;
  // A line the run adds, which moves nothing.
  const auto appendAdded = [&](const std::string& text) {
    if (text.empty()) return;
    body.Append(text);
    NoteOutput(out.state, text, 0.0, false, placeNow, placeNow, programLine, false);
  };
  const auto rewind = [&] {
    if (programLine != 0 && programLine == out.state.rewindAfterLine)
      appendAdded(RewindLines(out.state));
  };
  TLookAheadReading look(lookAhead, out, body, input);
  for (;;) {
    if (look.Looking()) look.BeforeLine(place);
    if (!input.Next(line, segment, kind)) break;
    const std::size_t lineIndex = place.lineIndex++;
    if (lineIndex % 1000 == 0 && progress) progress(lineIndex, input.Count());
    const double secondsBefore = out.state.runningTime;
    // Where the last line left the tool is where this one starts.
    const TFlatPlace placeBefore = placeNow;
    block.segmentLine = kind == TLineKind::lkSegment;
    if (!block.segmentLine) {
      rewind();
      out.errors.SetLine(++programLine);
    }
    if (block.segmentLine) {
      ReadSegmentMove(block, segment);
    } else {
      ReadBlock(block, line, kind == TLineKind::lkFlatten, input.LineTraits());
    }
    placeNow = FlatPlace(out.state);
    if (!block.outputLine.empty() && !out.state.arcsCutShort) {
      if (block.blockDelete) MarkBlockDelete(block.outputLine);
      out.state.writer.EndLine(block.outputLine);
      body.Append(block.outputLine);
      // An arc's segments, and the feed moves of its motion mode.
      const double mode = out.state.motionMode;
      const bool arcMode = mode == 2.0 || mode == 3.0;
      const bool feed = block.segmentLine ? segment.kind == TSegmentMove::skFeed
                                          : mode == 1.0 || arcMode;
      NoteOutput(out.state, block.outputLine, out.state.runningTime - secondsBefore, feed,
                 placeBefore, placeNow, programLine, block.segmentLine && arcMode);
    }
    // Back at the mark, the block holds nothing of the line it read last:
    // each line sets what it reads.
    if (look.Looking() && !block.segmentLine) look.AfterProgramLine(place);
  }
  rewind();
  // A program without M2 or M30 still leaves the controller in units per minute.
  if (out.state.inverseTimeActive) appendAdded("G94" + std::string(out.state.writer.LineEnd()));
  appendAdded(out.state.writer.WrapperEnd());
  if (out.state.figures.shortestFeedMove) {
    out.state.figures.shortestFeedMove = std::sqrt(*out.state.figures.shortestFeedMove);
  }
  out.state.lineBudget.Finish();
  out.state.figures.linesPerSecondNeeded = out.state.lineBudget.Needed();
  out.state.figures.linesPerSecondCarried = out.state.lineBudget.Carried();
  out.state.figures.runningTime = out.state.runningTime;
  InsertRunningTime(out.header, out.state.runningTime);
  if (out.state.inverseTimeFeed) InsertAfterRunningTime(out.header, kInverseTimeLine);
}

}  // namespace

TConversion ConvertText(std::string_view program, const RunSettings& settings,
                        TMoveLog* moveLog) {
  TConversion out;
  out.moveLog = moveLog;
  TOutputSpool body;
  ConvertProgram(program, settings, out, body, nullptr, nullptr);
  out.body = body.TakeText();
  out.state.figures.outputLines = LinesIn(out.HeaderText()) + LinesIn(out.body);
  return out;
}

namespace {

// A run after its checks, from loading to the report; `stage` keeps the
// status it has reached.
TRunResult ConvertAndSave(const RunSettings& settings, TRunHost& host, const TSave& save,
                          std::string& stage) {
  const auto status = [&](const char* what) {
    stage = what;
    SetStatus(host, what, TRepaint::rpWindow);
  };

  status("Opening File");
  const std::string text = LoadText(settings.inputFile);
  // Each line is normalised as it is read, in file order, which gives the
  // same lines as normalising them all first.
  status("Checking the file");
  status("Running through the file");
  const auto progress = [&](std::size_t lineIndex, std::size_t count) {
    host.SetStatus("Line " + FormatInteger(static_cast<std::int64_t>(lineIndex)) + " of " +
                   FormatInteger(static_cast<std::int64_t>(count)));
    host.Repaint(lineIndex % 10000 == 0 ? TRepaint::rpWindow : TRepaint::rpStatusLabel);
  };
  TConversion out;
  out.moveLog = host.MoveLog();
  TOutputSpool body;
  ConvertProgram(text, settings, out, body, progress, status);

  status("Saving File");
  try {
    save(settings.outputFile, [&](const TWriteChunk& write) {
      const auto counted = [&](std::string_view chunk) {
        out.state.figures.outputLines += LinesIn(chunk);
        write(chunk);
      };
      out.state.figures.outputLines = 0;
      counted(out.HeaderText());
      body.Replay(counted);
    });
  } catch (const std::bad_alloc&) {
    SetStatus(host, "Not saved: not enough memory", TRepaint::rpWindow);
    throw;
  } catch (const std::exception& e) {
    // The message box that follows names the file; the status says why.
    SetStatus(host, NotSavedStatus(settings.outputFile, e.what()), TRepaint::rpWindow);
    throw;
  }

  status("Clearing Memory");
  body.Clear();

  // The reading the run chose goes with the final status, or with the
  // report, which the window shows in a box of its own.
  const std::string detected =
      out.relativeArcCentresDetected ? kArcCentresDetectedNote : std::string();
  const TProblemCounts counts = CountProblems(out.errors);
  const bool errors = counts.errors > 0;
  const std::string finished = FinishedStatus(counts);
  host.SetStatus(errors || detected.empty() ? finished : finished + ". " + detected);
  if (errors || counts.warnings > 0) {
    TErrorReport report{BuildErrorReport(out.errors, out.state), out.errors, out.state};
    if (errors && !detected.empty()) report.text += detected + ".\n";
    host.ShowErrorReport(report);
  }
  host.ShowFigures(out.state.figures);
  host.Repaint(TRepaint::rpWindow);
  return errors ? TRunResult::rrUnknownCodes : TRunResult::rrFinished;
}

}  // namespace

TRunResult WrapRun(const RunSettings& settings, TRunHost& host, const TSave& save) {
  if (!Validate(settings, host)) return TRunResult::rrAborted;

  TControlsGuard guard(host);
  // What the run was doing, for a message when memory runs out.
  std::string stage;
  try {
    return ConvertAndSave(settings, host, save, stage);
  } catch (const std::bad_alloc&) {
    throw std::runtime_error("Not enough memory to convert \"" + settings.inputFile +
                             "\" (" + stage + "); nothing was written");
  }
}

}  // namespace torvel
