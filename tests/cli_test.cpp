#include <gtest/gtest.h>

#include <sstream>

#include "cli_support.h"
#include "test_support.h"

namespace torvel {
namespace {

using test::BeforeFigures;
using test::CliRun;
using test::kCentreline;
using test::kErrorsHeading;
using test::kExampleCentreline;
using test::kFarAbove;
using test::kOffCircle;
using test::kWarningsHeading;
using test::RunTorvel;

TEST(Cli, WrapsTheWorkedExampleByteForByte) {
  test::TempDir dir;
  const std::string in = dir.File("part.nc"), out = dir.File("part Wrapped.nc");
  test::WriteFile(in, test::kExampleProgram);
  const CliRun r = RunTorvel({in, out, "--wrap", "X", "-q"});
  EXPECT_EQ(r.status, kExitFinished);
  // A from 0 to 10 mm / (7.5 pi / 180 mm a degree) = 76.39437; Y stays 0;
  // Z 5 then -1, 1 mm below the centreline, where the feed moves of lines 4
  // and 5 end; 2 pi x 7.5 = 47.12389.
  EXPECT_EQ(r.err,
            kWarningsHeading + "\t" + kExampleCentreline + " (2 lines)\nline 4: " + kCentreline +
                "\nline 5: " + kCentreline +
                "\n"
                "Finished with 2 warnings\n"
                "Rotation: 0.0 to 76.4 degrees (span 76.4)\n"
                "X: 0.000 to 0.000 mm\n"
                "Z: -1.000 to 5.000 mm, smallest radius -1.000 mm\n"
                "Surface: radius 7.500 mm, circumference 47.124 mm\n"
                // The sixteen lines of the worked example; its feed moves go
                // 6 mm down and 10 mm along X.
                "Output: 16 lines, " +
                std::to_string(test::ExampleOutput().size()) +
                " bytes; shortest feed move 6.000 mm\n"
                "Running time: 16.48 Seconds\n");
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(test::ReadFile(out), test::ExampleOutput());
}

TEST(Cli, OptionsReachTheRun) {
  test::TempDir dir;
  const std::string in = dir.File("p.nc"), out = dir.File("o.nc");
  test::WriteFile(in, "G0 X0 Y10 Z25\n");
  const CliRun r = RunTorvel({in, out, "--surface-z", "20", "--axis-z", "5", "--output-axis-z", "0",
                        "--rotary", "B", "--max-segment", "0.5", "--max-angle", "3"});
  EXPECT_EQ(r.status, kExitFinished);
  const auto lines = test::BodyLines(test::ReadFile(out));
  ASSERT_EQ(lines.size(), 12u);
  EXPECT_EQ(lines[2], "(Max Straight segment length = 0.5000mm)");
  EXPECT_EQ(lines[3], "(Max arc angle of segment around centre = 3.0000degrees)");
  EXPECT_EQ(lines[6], "(Original file Axis height Z = 5.0000)");
  EXPECT_EQ(lines[8], "(This file Axis height Z = 0.0000)");
  EXPECT_EQ(lines[9], "(Y axis is wrapped...)");
  EXPECT_EQ(lines[10], "(...onto the B axis)");
  // Y10 on a 15 mm radius, mirrored because Y is wrapped; Z 25 - 5.
  EXPECT_EQ(lines[11], "G0 X0.0000 Z20.0000 B-38.1972");
}

TEST(Cli, OutputAxisFollowsAxisZByDefault) {
  test::TempDir dir;
  const std::string in = dir.File("p.nc"), out = dir.File("o.nc");
  test::WriteFile(in, "G0 Z25\n");
  EXPECT_EQ(RunTorvel({in, out, "--axis-z", "5", "--surface-z", "20"}).status, kExitFinished);
  const auto lines = test::BodyLines(test::ReadFile(out));
  EXPECT_EQ(lines[8], "(This file Axis height Z = 5.0000)");
  EXPECT_EQ(lines[11], "G0 Z25.0000");
}

TEST(Cli, ExitStatuses) {
  test::TempDir dir;
  const std::string in = dir.File("p.nc"), out = dir.File("o.nc");
  test::WriteFile(in, "G1 X1\nM100\n");

  const CliRun notNumber = RunTorvel({in, out, "--max-angle", "ten"});
  EXPECT_EQ(notNumber.status, kExitRefused);
  EXPECT_NE(notNumber.err.find("--max-angle needs a number, not \"ten\""), std::string::npos);

  const CliRun sameZ = RunTorvel({in, out, "--surface-z", "0"});
  EXPECT_EQ(sameZ.status, kExitRefused);
  EXPECT_NE(sameZ.err.find("so the nominal work perimeter is zero."), std::string::npos);
  EXPECT_NE(sameZ.err.find("Conversion Aborted\n"), std::string::npos);

  EXPECT_EQ(RunTorvel({in}).status, kExitRefused);
  EXPECT_EQ(RunTorvel({in, out, "--wrap", "Z"}).status, kExitRefused);
  EXPECT_EQ(RunTorvel({dir.File("missing.nc"), out}).status, kExitRefused);
  EXPECT_EQ(dir.Entries(), std::vector<std::string>{"p.nc"});

  const CliRun unknown = RunTorvel({in, out});
  EXPECT_EQ(unknown.status, kExitUnknownCodes);
  EXPECT_EQ(BeforeFigures(unknown.err), kErrorsHeading +
                                            "\tUnknown M code M100\n"
                                            "line 2: Unknown M code M100\n"
                                            "Finished with 1 error\n");

  // The output exists now: refused, and the file is not touched.
  const std::string before = test::ReadFile(out);
  EXPECT_EQ(RunTorvel({in, out}).status, kExitRefused);
  EXPECT_EQ(test::ReadFile(out), before);

  const CliRun badFolder = RunTorvel({in, dir.File("p.nc/o.nc")});
  EXPECT_EQ(badFolder.status, kExitFileError);
  EXPECT_NE(badFolder.err.find("p.nc/o.nc"), std::string::npos);

  const CliRun folderInput = RunTorvel({dir.Path().string(), dir.File("x.nc")});
  EXPECT_EQ(folderInput.status, kExitFileError);
  EXPECT_NE(folderInput.err.find("folder"), std::string::npos);
}

TEST(Cli, ProgressOnATerminalOnly) {
  test::TempDir dir;
  const std::string in = dir.File("p.nc");
  test::WriteFile(in, "G0 X1\n");
  std::ostringstream out, terminal, quiet;
  EXPECT_EQ(RunCli({"torvel", in, dir.File("a.nc")}, out, terminal, true), kExitFinished);
  EXPECT_NE(terminal.str().find("\r\033[KRunning through the file"), std::string::npos);
  EXPECT_NE(terminal.str().find("\r\033[KLine 0 of 1"), std::string::npos);
  EXPECT_EQ(RunCli({"torvel", in, dir.File("b.nc"), "-q"}, out, quiet, true), kExitFinished);
  EXPECT_EQ(BeforeFigures(quiet.str()), "Finished\n");
}

// A quarter circle whose I, J are relative to its start, as most CAM
// systems write them, at 1 mm a degree and arcs of 10 mm or 100 degrees a
// segment; the first move is not timed. Relative: about (0, 0), two chords
// of 2 x 10 x sin 22.5 = 7.6537 mm at F600, 1.53 s. Absolute: about
// (-10, 0), radius 20, cut to 45 degrees, two chords of 7.8036 mm, 1.56 s;
// the end is 14.1 from the centre, so it is reported.
constexpr char kRelativeArc[] = "G1 X10 Y0 Z0 F600\nG3 X0 Y10 I-10 J0\n";

std::string ArcHeader(const char* runningTime, bool detected) {
  return std::string("(G Code Wrapped by the Quennow GCodeTorvel Program.)\r\n"
                     "(Wrapping a flat toolpath around a rotary axis - torvel)\r\n"
                     "(Max Straight segment length = 10.0000mm)\r\n"
                     "(Max arc angle of segment around centre = 100.0000degrees)\r\n"
                     "(Note: All dimensions are converted to mm)\r\n"
                     "(Total Running Time minimum = ") +
         runningTime + " Seconds. )\r\n" +
         (detected ? "(Arc centres read as relative to the arc start, detected)\r\n" : "") +
         "(Original file Axis height Z = 0.0000)\r\n"
         "(Original file Nominal Work height Z = 57.2958)\r\n"
         "(This file Axis height Z = 0.0000)\r\n"
         "(X axis is wrapped...)\r\n"
         "(...onto the A axis)\r\n";
}

const char kRelativeBody[] =
    "G1 F600 X0.0000 Z0.0000 A10.0000\r\n"
    "G1 X7.0711 A7.0711\r\n"
    "G1 X10.0000 A0.0000\r\n";

TEST(Cli, ArcCentreModes) {
  struct Row {
    const char* name;
    std::vector<std::string> options;
    int status;
    std::string file;
    std::string err;
  };
  // Every reading cuts at Z 0, on the centreline: the move of line 1 and
  // the arc of line 2 (each line once, however many segments), with the
  // surface 57.3 above them all. The centreline below Z 0 clears them; the
  // surface moved down with it would stay 57.3 above them, far above still,
  // so it is not offered.
  const std::string warnings = "\t" + kCentreline +
                               " The deepest, on line 1, is at Z 0.000 (input Z): it clears the "
                               "axis with the centreline below Z 0.000. (2 lines)\n\t" +
                               kFarAbove + "\n";
  const std::string warningLines = "line 1: " + kCentreline + "\nline 2: " + kCentreline +
                                   "\nline 1: " + kFarAbove + "\n";
  const std::string offCircle = kErrorsHeading + "\t" + kOffCircle + "\n" + kWarningsHeading +
                                warnings + "line 2: " + kOffCircle + "\n" + warningLines +
                                "Finished with 1 error and 3 warnings\n";
  const std::string warned = kWarningsHeading + warnings + warningLines;
  const Row rows[] = {
      {"default: detect", {}, kExitFinished, ArcHeader("1.53", true) + kRelativeBody,
       warned + "Finished with 3 warnings. Arc centres read as relative to the arc start "
                "(detected)\n"},
      {"detect", {"--arc-centres", "detect"}, kExitFinished,
       ArcHeader("1.53", true) + kRelativeBody,
       warned + "Finished with 3 warnings. Arc centres read as relative to the arc start "
                "(detected)\n"},
      {"incremental", {"--arc-centres", "incremental"}, kExitFinished,
       ArcHeader("1.53", false) + kRelativeBody, warned + "Finished with 3 warnings\n"},
      {"absolute, as before detection", {"--arc-centres", "ABSOLUTE"}, kExitUnknownCodes,
       ArcHeader("1.45", false) +
           "G1 F600 X0.0000 Z0.0000 A10.0000\r\n"
           "(G3 end point off its circle)\r\n"
           "G1 X6.5328 A5.7716\r\n"
           "G1 X10.0000 A0.0000\r\n",
       offCircle},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    test::TempDir dir;
    const std::string in = dir.File("p.nc"), out = dir.File("o.nc");
    test::WriteFile(in, kRelativeArc);
    std::vector<std::string> args = {in, out, "-q", "--wrap", "X", "--surface-z",
                                     "57.29577951308232", "--max-segment", "10",
                                     "--max-angle", "100"};
    args.insert(args.end(), row.options.begin(), row.options.end());
    const CliRun r = RunTorvel(args);
    EXPECT_EQ(r.status, row.status);
    EXPECT_EQ(test::ReadFile(out), row.file);
    EXPECT_EQ(BeforeFigures(r.err), row.err);
  }
}

TEST(Cli, ArcCentresOptionListsItsChoicesAndDefault) {
  const CliRun help = RunTorvel({"--help"});
  EXPECT_EQ(help.status, kExitFinished);
  EXPECT_NE(help.out.find("--arc-centres detect|absolute|incremental=detect"), std::string::npos)
      << help.out;
  test::TempDir dir;
  const std::string in = dir.File("p.nc");
  test::WriteFile(in, kRelativeArc);
  const CliRun wrong = RunTorvel({in, dir.File("o.nc"), "--arc-centres", "relative"});
  EXPECT_EQ(wrong.status, kExitRefused);
  EXPECT_EQ(dir.Entries(), std::vector<std::string>{"p.nc"});
}

// X on A on a surface 20 above the axis: 10 mm of X is 28.6479 degrees,
// 10 mm round the bar at 100 mm/min: F10 in inverse time.
TEST(Cli, FeedModes) {
  const char program[] = "G0 X0 Y0 Z20\nG1 X10 F100\nM30\n";
  const std::string head = "G0 X0.0000 Z20.0000 A0.0000\r\n";
  struct Row {
    std::vector<std::string> options;
    std::string body;
  };
  const Row rows[] = {
      {{}, head + "G1 F100 A28.6479\r\nM30\r\n"},
      {{"--feed", "as-written"}, head + "G1 F100 A28.6479\r\nM30\r\n"},
      {{"--feed", "inverse-time"}, head + "G93\nG1 F10 A28.6479\r\nG94 M30\r\n"},
      // A machine with G93 takes it unless told otherwise; LF line ends.
      {{"--machine", "linuxcnc"}, "G0 X0.0000 Z20.0000 A0.0000\nG93\nG1 F10 A28.6479\nG94 M30\n"},
      {{"--machine", "linuxcnc", "--feed", "as-written"},
       "G0 X0.0000 Z20.0000 A0.0000\nG1 F100 A28.6479\nM30\n"},
  };
  for (const Row& row : rows) {
    test::TempDir dir;
    const std::string in = dir.File("p.nc"), out = dir.File("o.nc");
    test::WriteFile(in, program);
    std::vector<std::string> args = {in, out, "--wrap", "X", "--surface-z", "20", "-q"};
    args.insert(args.end(), row.options.begin(), row.options.end());
    const CliRun r = RunTorvel(args);
    EXPECT_EQ(r.status, kExitFinished);
    const std::string file = test::ReadFile(out);
    EXPECT_EQ(file.substr(file.size() - row.body.size()), row.body);
  }
  const CliRun help = RunTorvel({"--help"});
  EXPECT_NE(help.out.find("--feed as-written|inverse-time\n"), std::string::npos) << help.out;
  EXPECT_NE(help.out.find("(default: the machine's: as-written for generic, inverse-time for the "
                          "others)"),
            std::string::npos)
      << help.out;
  test::TempDir dir;
  const std::string in = dir.File("p.nc");
  test::WriteFile(in, program);
  EXPECT_EQ(RunTorvel({in, dir.File("o.nc"), "--feed", "g93"}).status, kExitRefused);
}

// After the grouped report, each problem's line, 20 a kind: 25 off-circle
// arcs on lines 2, 4, ... 50 (each back to its start on the next line) and
// an unknown M code on line 52. At Z 5, inside the surface and clear of the
// centreline, the report holds the code's problems alone.
TEST(Cli, ListsTheLinesOfEachKindUpToTwenty) {
  test::TempDir dir;
  const std::string in = dir.File("p.nc"), out = dir.File("o.nc");
  std::string program = "G0 X10 Y0 Z5\n";
  for (int i = 0; i < 25; ++i) program += "G3 X0 Y10 I-10 J0\nG0 X10 Y0 Z5\n";
  program += "M100\n";
  test::WriteFile(in, program);
  std::string arcLines;
  for (int line = 2; line <= 40; line += 2)
    arcLines += "line " + std::to_string(line) + ": " + kOffCircle + "\n";
  const CliRun r = RunTorvel({in, out, "-q", "--arc-centres", "absolute"});
  EXPECT_EQ(r.status, kExitUnknownCodes);
  EXPECT_EQ(BeforeFigures(r.err), kErrorsHeading + "\t" + kOffCircle +
                                     " (25 arcs)\n"
                                     "\tUnknown M code M100\n" +
                                     arcLines +
                                     "... and 5 more\n"
                                     "line 52: Unknown M code M100\n"
                                     "Finished with 26 errors\n");
}

// At 1 mm a degree on a surface 180 / pi above the axis (circumference
// 360): A from -12.5 to 347.1, X (the flat Y) from 5 to 120, Z 60 and 55.
// 5 mm of Z at F600 is 0.5 s, then hypot(359.6, 115) = 377.541 mm 37.75 s.
TEST(Cli, PrintsTheRunFigures) {
  const char program[] = "G0 X-12.5 Y5 Z60\nG1 Z55 F600\nG1 X347.1 Y120\n";
  const std::vector<std::string> options = {"-q", "--wrap", "X", "--surface-z",
                                            "57.29577951308232"};
  test::TempDir dir;
  const std::string in = dir.File("p.nc"), empty = dir.File("e.nc");
  test::WriteFile(in, program);
  test::WriteFile(empty, "");
  const auto run = [&](const std::string& input, const std::string& output,
                       std::vector<std::string> more) {
    std::vector<std::string> args = {input, dir.File(output)};
    args.insert(args.end(), options.begin(), options.end());
    args.insert(args.end(), more.begin(), more.end());
    return RunTorvel(args);
  };

  const CliRun lines = run(in, "a.nc", {});
  EXPECT_EQ(lines.status, kExitFinished);
  EXPECT_EQ(lines.out, "");
  // The output: the eleven header lines and one line a move; its bytes are
  // the file's. The shorter feed move is the 5 mm down.
  const std::string bytes = std::to_string(test::ReadFile(dir.File("a.nc")).size());
  EXPECT_EQ(lines.err,
            "Finished\n"
            "Rotation: -12.5 to 347.1 degrees (span 359.6)\n"
            "X: 5.000 to 120.000 mm\n"
            "Z: 55.000 to 60.000 mm, smallest radius 55.000 mm\n"
            "Surface: radius 57.296 mm, circumference 360.000 mm\n"
            "Output: 14 lines, " + bytes + " bytes; shortest feed move 5.000 mm\n"
            "Running time: 38.25 Seconds\n");

  const CliRun json = run(in, "b.nc", {"--summary", "json"});
  EXPECT_EQ(json.status, kExitFinished);
  EXPECT_EQ(json.err, "Finished\n");
  EXPECT_EQ(json.out,
            "{\"rotationMin\": -12.5000, \"rotationMax\": 347.1000, \"rotationSpan\": 359.6000, "
            "\"xMin\": 5.0000, \"xMax\": 120.0000, \"zMin\": 55.0000, \"zMax\": 60.0000, "
            "\"smallestRadius\": 55.0000, \"surfaceRadius\": 57.2958, "
            "\"circumference\": 360.0000, \"outputLines\": 14, \"outputBytes\": " + bytes +
            ", \"shortestFeedMove\": 5.0000, \"linesPerSecondNeeded\": null, "
            "\"linesPerSecondCarried\": null, \"runningTimeSeconds\": 38.25, "
            "\"runningTime\": \"38.25 Seconds\"}\n");
  // The figures leave the output file as it was.
  EXPECT_EQ(test::ReadFile(dir.File("a.nc")), test::ReadFile(dir.File("b.nc")));

  const CliRun noMoves = run(empty, "c.nc", {"--summary", "json"});
  EXPECT_EQ(noMoves.status, kExitFinished);
  // The header alone: eleven lines.
  const std::string headerBytes = std::to_string(test::ReadFile(dir.File("c.nc")).size());
  EXPECT_EQ(noMoves.out,
            "{\"rotationMin\": null, \"rotationMax\": null, \"rotationSpan\": null, "
            "\"xMin\": null, \"xMax\": null, \"zMin\": null, \"zMax\": null, "
            "\"smallestRadius\": null, \"surfaceRadius\": 57.2958, "
            "\"circumference\": 360.0000, \"outputLines\": 11, \"outputBytes\": " +
                headerBytes +
                ", \"shortestFeedMove\": null, \"linesPerSecondNeeded\": null, "
                "\"linesPerSecondCarried\": null, \"runningTimeSeconds\": 0.00, "
                "\"runningTime\": \"0.00 Seconds\"}\n");
  // An empty program finishes with its warning.
  EXPECT_EQ(run(empty, "d.nc", {}).err,
            kWarningsHeading +
                "\tThe program holds no G code: nothing was converted.\n"
                "The program holds no G code: nothing was converted.\n"
                "Finished with 1 warning\nRotation: none\nX: none\nZ: none\n"
                "Surface: radius 57.296 mm, circumference 360.000 mm\n"
                "Output: 11 lines, " + headerBytes + " bytes; shortest feed move none\n"
                "Running time: 0.00 Seconds\n");

  // A refused run has no figures.
  const CliRun refused = run(in, "a.nc", {"--summary", "json"});
  EXPECT_EQ(refused.status, kExitRefused);
  EXPECT_EQ(refused.out, "");
  EXPECT_EQ(refused.err.find("Rotation"), std::string::npos);
  EXPECT_EQ(run(in, "e.nc", {"--summary", "yaml"}).status, kExitRefused);
  EXPECT_NE(RunTorvel({"--help"}).out.find("--summary json"), std::string::npos);
}

// 1743.05 mm along Y (the output's X) at F100 is 17.4305 minutes:
// 1045.83 s, in the file, on standard error and, as seconds, in the JSON.
TEST(RunningTime, CommandLineAndFileAgree) {
  test::TempDir dir;
  const std::string in = dir.File("p.nc");
  test::WriteFile(in, "G0 X0 Y0 Z5\nG1 Y1743.05 F100\n");
  const CliRun lines = RunTorvel({in, dir.File("a.nc"), "-q", "--wrap", "X"});
  EXPECT_EQ(lines.status, kExitFinished);
  EXPECT_NE(lines.err.find("\nRunning time: 17 Minutes, 25.83 Seconds\n"), std::string::npos)
      << lines.err;
  EXPECT_NE(test::ReadFile(dir.File("a.nc"))
                .find("(Total Running Time minimum = 17 Minutes, 25.83 Seconds. )\r\n"),
            std::string::npos);
  const CliRun json = RunTorvel({in, dir.File("b.nc"), "-q", "--wrap", "X", "--summary", "json"});
  EXPECT_NE(json.out.find("\"runningTimeSeconds\": 1045.83, "
                          "\"runningTime\": \"17 Minutes, 25.83 Seconds\"}"),
            std::string::npos)
      << json.out;
}

// A surface below the axis mirrors the work: the command line says so as a
// warning and goes on, its exit status untouched. Rapids alone, so that no
// feed is judged against the surface: 1 mm on a radius of -2.5 turns
// 180 / (2.5 pi) = 22.9183 degrees the other way.
TEST(MirroredSurface, CommandLineWarnsAndConverts) {
  test::TempDir dir;
  const std::string in = dir.File("p.nc"), out = dir.File("o.nc");
  test::WriteFile(in, "G0 X0 Y0 Z12\nG0 X1\n");
  const CliRun r = RunTorvel({in, out, "-q", "--wrap", "X", "--axis-z", "10", "--surface-z", "7.5"});
  EXPECT_EQ(r.status, kExitFinished);
  EXPECT_EQ(BeforeFigures(r.err),
            "Warning: The nominal work Z is below the axis: the work is hollowed out, and the "
            "toolpath will be mirrored about the axis.\n"
            "Finished\n");
  EXPECT_NE(test::ReadFile(out).find("G0 A-22.9183\r\n"), std::string::npos);
}

}  // namespace
}  // namespace torvel
