/*
 * Whole conversions are driven through test::RunFiles, which holds the input program, the
 * settings, a temporary directory and a recording host. The host logs each call as one text event
 * in order, such as "disable", "status:…", "repaint:…", "report:…", "warning:…", "confirm:…" and
 * "enable", with statuses and reports also kept apart. Most tests call Run and then check its
 * TRunResult, that event log, the output text and the files left in the directory. SplitLines,
 * SaveNoClobber and TOutputSpool are also tested on their own, and the streamed run is checked
 * against ConvertText's text built in memory.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <new>

#include "conversion/file_io.h"
#include "test_support.h"

namespace torvel {
namespace {

using test::RunFiles;
using test::TempDir;

using test::ExampleOutput;
// The shared worked example; after a failed save it is read back to show the input file is
// unchanged.
constexpr const char* kExampleInput = test::kExampleProgram;

TEST(WrapRun, CompleteRunWritesTheWorkedExample) {
  RunFiles f(kExampleInput);
  EXPECT_EQ(f.Run(), TRunResult::rrFinished);
  EXPECT_EQ(f.Output(), ExampleOutput());
  // Each status is followed by a repaint of the window. The run is bracketed by disable and
  // enable, so the controls are off for the whole conversion.
  const std::vector<std::string> expected = {
      "disable",          "repaint:window",
      "status:Opening File", "repaint:window",
      "status:Checking the file", "repaint:window",
      "status:Running through the file", "repaint:window",
      "status:Line 0 of 6", "repaint:window",
      "status:Saving File", "repaint:window",
      "status:Clearing Memory", "repaint:window",
      // Lines 4 and 5 feed at Z -1, 1 mm past the centreline: a warning
      // on each, after the status.
      "status:Finished with 2 warnings",
      "report:" + test::kWarningsHeading + "\t" + test::kExampleCentreline + " (2 lines)\n",
      "repaint:window",
      "enable",           "repaint:window",
  };
  EXPECT_EQ(f.host.events, expected);
  // Only the input part.nc and the output remain.
  EXPECT_EQ(f.dir.Entries().size(), 2u);  // no temporary file left
}

TEST(WrapRun, ValidationMessages) {
  struct Row {
    const char* name;
    // Each row edits the settings or the files before Run, on a fresh RunFiles, so no change
    // carries into the next row.
    std::function<void(RunSettings&, TempDir&)> change;
    std::vector<std::string> events;
  };
  // Every refusal ends with this one status after its own warning.
  const std::string same = "status:Conversion Aborted";
  const Row rows[] = {
      {"both file boxes empty",
       [](RunSettings& s, TempDir&) { s.inputFile = s.outputFile = ""; },
       {"warning:Need two file names\n\nConversion Aborted.", same}},
      // The same file, as the file system tells: "./" or a link name it too.
      {"the same file under another spelling",
       [](RunSettings& s, TempDir& d) { s.outputFile = d.File("./part.nc"); },
       {"warning:Both file names the same\n\nConversion Aborted.", same}},
      {"no segment length",
       [](RunSettings& s, TempDir&) { s.maxSegment = ""; },
       {"warning:Please enter a maximum value for the segment length of an arc.\n\n"
        "Conversion Aborted.",
        same}},
      {"no arc angle",
       [](RunSettings& s, TempDir&) { s.maxAngle = ""; },
       {"warning:Please enter a maximum value for the angle subtended by a segment around "
        "an arc.\n\nConversion Aborted.",
        same}},
      {"surface at the axis",
       [](RunSettings& s, TempDir&) {
         // "5" and "5.0" differ as text, so the refusal shows the two boxes are compared as
         // numbers.
         s.axisZ = "5";
         s.surfaceZ = "5.0";
       },
       {"warning:The nominal work Z is the same height as the axis, so the nominal work "
        "perimeter is zero.\n\nConversion Aborted.",
        same}},
      {"empty axis box is named",
       [](RunSettings& s, TempDir&) {
         // The empty box is named by its label, with the empty text quoted in the message.
         s.axisZ = "";
         s.surfaceZ = "0";
       },
       {"warning:Z value of Wrapped Axis Centreline in Input File (mm) needs a number, not "
        "\"\".\n\nConversion Aborted.",
        same}},
      {"input missing and output present",
       [](RunSettings& s, TempDir& d) {
         // The missing input is reported although the output also exists, so that check comes
         // first; its message has no "Conversion Aborted." ending.
         std::filesystem::remove(s.inputFile);
         test::WriteFile(s.outputFile, "old");
         (void)d;
       },
       {"warning:The input file does not exist.\n\nPlease check", same}},
      {"output exists",
       [](RunSettings& s, TempDir&) { test::WriteFile(s.outputFile, "old"); },
       {"warning:The converted file \"{output}\" exists already, and a file is never "
        "overwritten.\n\nPlease delete it or choose another name for the converted file.\n\n"
        "Conversion Aborted.",
        same}},
      // Refused before it could be asked about the mirrored surface.
      {"output exists and the surface below the axis",
       [](RunSettings& s, TempDir&) {
         test::WriteFile(s.outputFile, "old");
         // An axis above the surface would normally ask a question; the expected events hold no
         // confirm, so the existing-output refusal comes first.
         s.axisZ = "10";
       },
       {"warning:The converted file \"{output}\" exists already, and a file is never "
        "overwritten.\n\nPlease delete it or choose another name for the converted file.\n\n"
        "Conversion Aborted.",
        same}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    RunFiles f(kExampleInput);
    r.change(f.settings, f.dir);
    EXPECT_EQ(f.Run(), TRunResult::rrAborted);
    // "{output}" stands for the output file's name, which the refusal names.
    std::vector<std::string> events = r.events;
    for (std::string& e : events) {
      const std::size_t at = e.find("{output}");
      // 8 is the length of "{output}".
      if (at != std::string::npos) e.replace(at, 8, f.settings.outputFile);
    }
    EXPECT_EQ(f.host.events, events);
  }
}

// The host is asked whether to go on: yes converts, mirrored; no stops the
// run before anything is opened.
TEST(WrapRun, SurfaceBelowTheAxisAsksWhetherToGoOn) {
  // The question is the first event, asked before the controls are disabled.
  const std::string question =
      "confirm:The nominal work Z is below the axis: the work is hollowed out, and the "
      "toolpath will be mirrored about the axis.";
  for (const bool yes : {true, false}) {
    SCOPED_TRACE(yes);
    RunFiles f(kExampleInput);
    f.settings.axisZ = "10";
    f.settings.surfaceZ = "7.5";
    f.host.confirmAnswer = yes;
    // Yes gives a finished, mirrored run; no gives an aborted one.
    EXPECT_EQ(f.Run(), yes ? TRunResult::rrFinished : TRunResult::rrAborted);
    ASSERT_GE(f.host.events.size(), 2u);
    EXPECT_EQ(f.host.events[0], question);
    EXPECT_EQ(f.host.events[1], yes ? "disable" : "status:Conversion Cancelled");
    if (yes) {
      // 10 mm on a radius of 2.5 below the axis: -229.1831 degrees.
      EXPECT_TRUE(f.Output().find("G1 A-229.1831\r\n") != std::string::npos);
    } else {
      // On no, the host sees only the question and the cancel status, and no output is created.
      EXPECT_EQ(f.host.events.size(), 2u);
      EXPECT_EQ(f.dir.Entries(), std::vector<std::string>{"part.nc"});
    }
  }
}

TEST(WrapRun, ProgressCountsEveryThousandLines) {
  std::string program;
  // 2500 lines, with X cycling through 0 to 6.
  for (int i = 0; i < 2500; ++i) program += "G1 X" + std::to_string(i % 7) + "\n";
  RunFiles f(program);
  f.Run();
  std::vector<std::string> progress;
  for (std::size_t i = 0; i < f.host.events.size(); ++i) {
    // An rfind from position 0 is a starts-with test. Each progress status is paired with the
    // event after it, so a progress status is assumed never to be the last event.
    if (f.host.events[i].rfind("status:Line ", 0) == 0) {
      progress.push_back(f.host.events[i] + " " + f.host.events[i + 1]);
    }
  }
  // The first count repaints the whole window, later ones only the label. Counts come at 0, 1000
  // and 2000; none is shown at 2500.
  const std::vector<std::string> expected = {
      "status:Line 0 of 2500 repaint:window",
      "status:Line 1000 of 2500 repaint:label",
      "status:Line 2000 of 2500 repaint:label",
  };
  EXPECT_EQ(progress, expected);
}

TEST(WrapRun, ProgressCountsInsertedSegmentLines) {
  // An arc of 180 segments inserted after line 1: the count grows at once.
  std::string program = "G0 X0 Y5\nG2 X10 Y5 I5 J5\n";
  // 2 + 1200 gives the starting total of 1202.
  for (int i = 0; i < 1200; ++i) program += "G1 X1\n";
  RunFiles f(program);
  f.settings.maxSegment = "0.1";
  f.settings.maxAngle = "1";
  f.Run();
  std::vector<std::string> progress;
  for (const std::string& s : f.host.statuses)
    if (s.rfind("Line ", 0) == 0) progress.push_back(s);
  const std::vector<std::string> expected = {"Line 0 of 1202", "Line 1000 of 1382"};
  EXPECT_EQ(progress, expected);
}

TEST(WrapRun, ReportListsEveryEntryInOrder) {
  // The plane codes G18 and G17 are not reported. M100 and G84 are listed in the order they
  // appear, and each is kept in the output in parentheses.
  RunFiles f("G18\nG17\nM100\nG84 X1\n");
  EXPECT_EQ(f.Run(), TRunResult::rrUnknownCodes);
  ASSERT_EQ(f.host.reports.size(), 1u);
  EXPECT_EQ(f.host.reports[0], test::kErrorsHeading +
                                   "\tUnknown M code M100\n"
                                   "\tUnknown G code G84\n");
  EXPECT_EQ(f.host.statuses.back(), "Finished with 2 errors");
  const std::string out = f.Output();
  EXPECT_NE(out.find("G17\r\n(M100)\r\n(G84 X1)\r\n"), std::string::npos);
}

TEST(WrapRun, PlanesAloneEndFinished) {
  // Plane changes alone make no report and leave the result as finished.
  RunFiles f("G18\nG19\nG17\nG0 X1\n");
  EXPECT_EQ(f.Run(), TRunResult::rrFinished);
  EXPECT_TRUE(f.host.reports.empty());
}

TEST(WrapRun, EmptyInputGivesHeaderAndRunningTime) {
  RunFiles f("");
  EXPECT_EQ(f.Run(), TRunResult::rrFinished);
  const auto lines = test::BodyLines(f.Output());
  // An empty program still gets the full eleven-line header, with a zero running time on its sixth
  // line.
  ASSERT_EQ(lines.size(), 11u);
  EXPECT_EQ(lines[5], "(Total Running Time minimum = 0.00 Seconds. )");
}

TEST(WrapRun, FailingSaveLeavesNothingAndEnablesControls) {
  RunFiles f(kExampleInput);
  // The output's folder does not exist, so the save throws after the conversion has run.
  f.settings.outputFile = f.dir.File("missing folder/out.nc");
  EXPECT_THROW(f.Run(), TFileError);
  // The failure, never the stale "Saving File".
  EXPECT_EQ(f.host.statuses.back(),
            "Not saved: the folder \"" + f.dir.File("missing folder") + "\" does not exist");
  // Even on failure the run ends with enable and then a window repaint.
  EXPECT_EQ(f.host.events.back(), "repaint:window");
  EXPECT_EQ(f.host.events[f.host.events.size() - 2], "enable");
  EXPECT_EQ(f.dir.Entries(), std::vector<std::string>{"part.nc"});
  EXPECT_EQ(test::ReadFile(f.settings.inputFile), kExampleInput);
}

// A save that fails leaves its reason in the status, never "Saving File".
TEST(SaveFailure, StatusSaysWhy) {
  // Each save is handed the output's path.
  struct Row {
    const char* name;
    std::function<void(const std::string& output)> fail;
    const char* status;
  };
  const Row rows[] = {
      {"the reason after the output's name",
       [](const std::string& output) {
         // The message begins with the output's quoted name, so the status keeps only the reason
         // after it.
         throw TFileError("Cannot write \"" + output + "\": No space left on device");
       },
       "Not saved: No space left on device"},
      // A message that does not start with the output's name stays whole.
      {"another file named",
       [](const std::string&) { throw TFileError("Cannot write \"/y/z.nc\": full"); },
       "Not saved: Cannot write \"/y/z.nc\": full"},
      {"memory", [](const std::string&) { throw std::bad_alloc(); },
       "Not saved: not enough memory"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    test::RunFiles f("G0 X0 Y0 Z5\nG1 X1 F100\n");
    // WrapRun is called directly with this save, which ignores the TProduce it is given.
    EXPECT_ANY_THROW(WrapRun(f.settings, f.host,
                             [&](const std::string& path, const TProduce&) { row.fail(path); }));
    EXPECT_EQ(f.host.statuses.back(), row.status);
    // Controls are enabled again, and no report is raised for the failed save.
    EXPECT_TRUE(f.host.controlsEnabled);
    EXPECT_TRUE(f.host.reports.empty());
  }
}

TEST(WrapRun, TwoRunsStartFromTheSameState) {
  const RunSettings s = test::ExampleSettings();
  const std::string program = "G20 G91 G18\nG1 X1 F10\nM100\n";
  // Converting the same program twice gives the same text, so the G20, G91 and G18 of the first
  // run do not carry into the second.
  const TConversion first = ConvertText(program, s);
  const TConversion second = ConvertText(program, s);
  EXPECT_EQ(first.Text(), second.Text());
  EXPECT_EQ(second.errors.Count(), 1u);  // M100; the plane is nothing to report
}

TEST(InputLines, LineEndsAndNul) {
  struct Row {
    const char* name;
    std::string text;
    std::vector<std::string> lines;
  };
  const Row rows[] = {
      {"CR LF", "a\r\nb\r\n", {"a", "b"}},
      {"LF", "a\nb", {"a", "b"}},
      {"CR alone", "a\rb\r", {"a", "b"}},
      {"LF CR is two ends", "a\n\rb", {"a", "", "b"}},
      {"blank lines kept", "a\n\nb\n", {"a", "", "b"}},
      // A NUL is a byte of its line: the block reader reports it.
      {"NUL stays in its line", std::string("a\nb\0c\nd", 7), {"a", std::string("b\0c", 3), "d"}},
      {"empty", "", {}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    EXPECT_EQ(SplitLines(r.text), r.lines);
  }
}

TEST(SaveNoClobber, NeverOverwritesAndCleansUp) {
  TempDir dir;
  const std::string target = dir.File("out.nc");
  // A file that appears while the output is produced is not replaced.
  EXPECT_THROW(SaveNoClobber(target,
                             [&](const TWriteChunk& write) {
                               write("new");
                               test::WriteFile(target, "theirs");
                             }),
               TFileError);
  EXPECT_EQ(test::ReadFile(target), "theirs");
  EXPECT_EQ(dir.Entries(), std::vector<std::string>{"out.nc"});

  // A writer that fails midway leaves nothing behind.
  const std::string second = dir.File("second.nc");
  try {
    SaveNoClobber(second, [](const TWriteChunk& write) {
      write("half");
      throw TFileError("No space left on device");
    });
    FAIL() << "no error";
  } catch (const TFileError& e) {
    // The error names the output file and gives the writer's reason.
    EXPECT_NE(std::string(e.what()).find("second.nc"), std::string::npos);
    EXPECT_NE(std::string(e.what()).find("No space left on device"), std::string::npos);
  }
  EXPECT_EQ(dir.Entries(), std::vector<std::string>{"out.nc"});

  // The parent is a plain file.
  EXPECT_THROW(SaveNoClobber(dir.File("out.nc/x.nc"), [](const TWriteChunk&) {}), TFileError);
}

}  // namespace
}  // namespace torvel

namespace torvel {
namespace {

TEST(OutputSpool, SpillsToATemporaryFileInOrder) {
  // Pieces are appended while the expected text is built alongside; TakeText must return all 1000
  // pieces whole and in order.
  TOutputSpool spool(10);
  std::string expected;
  for (int i = 0; i < 1000; ++i) {
    const std::string piece = "line " + std::to_string(i) + "\r\n";
    spool.Append(piece);
    expected += piece;
  }
  EXPECT_EQ(spool.TakeText(), expected);
}

TEST(WrapRun, StreamedOutputMatchesTheRunInMemory) {
  // About 4.5 MB of output: more than the spool keeps in memory (4 MB).
  std::string program = "G21 G90\nG0 X0 Y5 Z1\nG1 Z-1 F500\n";
  for (int i = 0; i < 600; ++i) {
    program += "G2 X10 Y5 I5 J5\nG3 X0 Y5 I5 J5 F" + std::to_string(400 + i % 7) + "\n";
  }
  RunFiles f(program);
  f.settings.maxSegment = "0.1";
  f.settings.maxAngle = "1";
  EXPECT_EQ(f.Run(), TRunResult::rrFinished);
  const std::string written = f.Output();
  // 4 << 20 is 4,194,304 bytes, the 4 MB the spool keeps in memory.
  EXPECT_GT(written.size(), std::size_t{4} << 20);
  // EXPECT_TRUE is used instead of EXPECT_EQ so a failure does not print megabytes of text.
  EXPECT_TRUE(written == ConvertText(program, f.settings).Text());
}

}  // namespace
}  // namespace torvel
