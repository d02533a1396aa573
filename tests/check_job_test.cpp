// The check job (--direction-test): the air cut it writes for each machine
// and what it prints. Every expectation is worked out by hand from the
// job's geometry.
//
// The geometry of every row: the surface 20 mm above the centreline, so
// 5 mm round the surface is 5 x 180 / (20 pi) = 14.3239449 degrees. The F
// is drawn 5 mm above the surface (tip radius 25, Z25 with the centreline
// at Z0), the tool lifts to Z30 (radius 30) between strokes and turns
// there. On the part the stem runs from 5 mm in front of the top (+A in
// the standard sense) to 5 mm behind it, the long arm 6 mm along +X at the
// far end, the short arm 4 mm in the middle (at A0).
//
// Inverse-time F = 300 mm/min over the tip's path, between the places as
// written:
//   stem, 4 decimals: 28.6478 degrees = 0.4999984 rad at radius 25 is
//     12.499961 mm: F 300 / 12.499961 = 24.000075, six digits 24.0001;
//   stem, 3 decimals: 28.648 degrees = 0.5000019 rad: 12.500048 mm,
//     F 23.999908, six digits 23.9999;
//   long arm 6 mm: F50; short arm 4 mm: F75;
//   the turn: 360 degrees at radius 30, 60 pi mm, fed at 3 x 60 pi mm/min
//     so that it takes a third of a minute: F3, 20 seconds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli_support.h"
#include "test_support.h"

namespace torvel {
namespace {

using test::CliRun;
using test::RunTorvel;

// The job's comments, as the flat program gives them, before its blocks.
constexpr char kComment1[] = "(torvel direction check: an air cut 5 mm above the surface)";
constexpr char kComment2[] = "(An F read from the front, then one turn of 20 seconds)";

// The file the check job writes with `options`, and what it printed.
struct TJob {
  CliRun run;
  std::string file;
};
TJob CheckJob(std::vector<std::string> options) {
  test::TempDir dir;
  const std::string path = dir.File("check.nc");
  options.insert(options.begin(), {"--direction-test", path});
  TJob job{RunTorvel(options), test::ReadFile(path)};
  return job;
}

// The file from the job's first comment on.
std::string Body(const std::string& file) { return file.substr(file.find(kComment1)); }

// generic: the whole file. The header's running time: rapids at 2300
// mm/min, the first (to Z30) and the one to the stem from a place no move
// gave counting nothing; four of 5 mm in Z (0.5217 s) and one to the short
// arm, 14.3239 degrees timed as mm (0.3737 s); the strokes 2.5000 + 1.2 +
// 0.8 s and the turn 20 s: 25.3954 s.
TEST(CheckJob, GenericFileWholeAsHandWorked) {
  const TJob job = CheckJob({"--surface-z", "20"});
  EXPECT_EQ(job.run.status, 0) << job.run.err;
  EXPECT_EQ(job.file,
            std::string("(G Code Wrapped by the Quennow GCodeTorvel Program.)\r\n"
                        "(Wrapping a flat toolpath around a rotary axis - torvel)\r\n"
                        "(Max Straight segment length = 1.0000mm)\r\n"
                        "(Max arc angle of segment around centre = 10.0000degrees)\r\n"
                        "(Note: All dimensions are converted to mm)\r\n"
                        "(Total Running Time minimum = 25.40 Seconds. )\r\n"
                        "(Feed moves in inverse time, G93: each F is 1 / the minutes along the "
                        "tool tip's path, and the running time counts the same minutes)\r\n"
                        "(Original file Axis height Z = 0.0000)\r\n"
                        "(Original file Nominal Work height Z = 20.0000)\r\n"
                        "(This file Axis height Z = 0.0000)\r\n"
                        "(Y axis is wrapped...)\r\n"
                        "(...onto the A axis)\r\n") +
                kComment1 + "\r\n" + kComment2 +
                "\r\n"
                "G21 G90 G17\r\n"
                "G0 Z30.0000\r\n"
                "G0 X0.0000 A14.3239\r\n"
                "G0 Z25.0000\r\n"
                "G93\n"
                "G1 F24.0001 A-14.3239\r\n"
                "G1 F50 X6.0000\r\n"
                "G0 Z30.0000\r\n"
                "G0 X0.0000 A0.0000\r\n"
                "G0 Z25.0000\r\n"
                "G1 F75 X4.0000\r\n"
                "G0 Z30.0000\r\n"
                "G1 F3 A360.0000\r\n"
                "G94 M2\r\n");
}

struct TProfileRow {
  std::vector<std::string> options;
  const char* machineLine;  // the header's, empty for none
  std::string body;         // from the first comment on
};

// Each profile's words: the rotary's letter and sign, decimals, line ends.
void ExpectJobs(const std::vector<TProfileRow>& rows) {
  for (const TProfileRow& row : rows) {
    std::vector<std::string> options = {"--surface-z", "20"};
    options.insert(options.end(), row.options.begin(), row.options.end());
    std::string name;
    for (const std::string& o : options) name += o + " ";
    SCOPED_TRACE(name);
    const TJob job = CheckJob(options);
    EXPECT_EQ(job.run.status, 0) << job.run.err;
    EXPECT_EQ(Body(job.file), row.body);
    const bool named = job.file.find("(Machine: ") != std::string::npos;
    EXPECT_EQ(named, *row.machineLine != 0);
    if (*row.machineLine) {
      EXPECT_NE(job.file.find(row.machineLine), std::string::npos);
    }
  }
}

TEST(CheckJob, EachProfileWritesTheJobInItsWords) {
  const std::string c = std::string(kComment1) + "\n" + kComment2 + "\n";
  const std::string crlf = std::string(kComment1) + "\r\n" + kComment2 + "\r\n";
  ExpectJobs({
      // generic reversed: every A negated, the turn too.
      {{"--rotary-direction", "reversed"},
       "(Machine: generic, rotary word A, direction reversed)",
       crlf + "G21 G90 G17\r\n"
              "G0 Z30.0000\r\n"
              "G0 X0.0000 A-14.3239\r\n"
              "G0 Z25.0000\r\n"
              "G93\n"
              "G1 F24.0001 A14.3239\r\n"
              "G1 F50 X6.0000\r\n"
              "G0 Z30.0000\r\n"
              "G0 X0.0000 A0.0000\r\n"
              "G0 Z25.0000\r\n"
              "G1 F75 X4.0000\r\n"
              "G0 Z30.0000\r\n"
              "G1 F3 A-360.0000\r\n"
              "G94 M2\r\n"},
      // linuxcnc: the generic words, every line ended with LF.
      {{"--machine", "linuxcnc"},
       "(Machine: linuxcnc, rotary word A, direction standard)",
       c + "G21 G90 G17\n"
           "G0 Z30.0000\n"
           "G0 X0.0000 A14.3239\n"
           "G0 Z25.0000\n"
           "G93\n"
           "G1 F24.0001 A-14.3239\n"
           "G1 F50 X6.0000\n"
           "G0 Z30.0000\n"
           "G0 X0.0000 A0.0000\n"
           "G0 Z25.0000\n"
           "G1 F75 X4.0000\n"
           "G0 Z30.0000\n"
           "G1 F3 A360.0000\n"
           "G94 M2\n"},
      // grbl: 3 decimals, so the stem's F is 23.9999; LF.
      {{"--machine", "grbl"},
       "(Machine: grbl, rotary word A, direction standard)",
       c + "G21 G90 G17\n"
           "G0 Z30.000\n"
           "G0 X0.000 A14.324\n"
           "G0 Z25.000\n"
           "G93\n"
           "G1 F23.9999 A-14.324\n"
           "G1 F50 X6.000\n"
           "G0 Z30.000\n"
           "G0 X0.000 A0.000\n"
           "G0 Z25.000\n"
           "G1 F75 X4.000\n"
           "G0 Z30.000\n"
           "G1 F3 A360.000\n"
           "G94 M2\n"},
      // grbl-y-port: grbl's words with the rotary written as Y, whichever
      // rotary was chosen.
      {{"--machine", "grbl-y-port", "--rotary", "B"},
       "(Machine: grbl-y-port, rotary word Y, direction standard)",
       c + "G21 G90 G17\n"
           "G0 Z30.000\n"
           "G0 X0.000 Y14.324\n"
           "G0 Z25.000\n"
           "G93\n"
           "G1 F23.9999 Y-14.324\n"
           "G1 F50 X6.000\n"
           "G0 Z30.000\n"
           "G0 X0.000 Y0.000\n"
           "G0 Z25.000\n"
           "G1 F75 X4.000\n"
           "G0 Z30.000\n"
           "G1 F3 Y360.000\n"
           "G94 M2\n"},
      {{"--machine", "grbl-y-port", "--rotary-direction", "reversed"},
       "(Machine: grbl-y-port, rotary word Y, direction reversed)",
       c + "G21 G90 G17\n"
           "G0 Z30.000\n"
           "G0 X0.000 Y-14.324\n"
           "G0 Z25.000\n"
           "G93\n"
           "G1 F23.9999 Y14.324\n"
           "G1 F50 X6.000\n"
           "G0 Z30.000\n"
           "G0 X0.000 Y0.000\n"
           "G0 Z25.000\n"
           "G1 F75 X4.000\n"
           "G0 Z30.000\n"
           "G1 F3 Y-360.000\n"
           "G94 M2\n"},
      // mach3: the generic words, every line ended with CR LF, G93's too;
      // the rotary letter chosen.
      {{"--machine", "mach3", "--rotary", "C"},
       "(Machine: mach3, rotary word C, direction standard)",
       crlf + "G21 G90 G17\r\n"
              "G0 Z30.0000\r\n"
              "G0 X0.0000 C14.3239\r\n"
              "G0 Z25.0000\r\n"
              "G93\r\n"
              "G1 F24.0001 C-14.3239\r\n"
              "G1 F50 X6.0000\r\n"
              "G0 Z30.0000\r\n"
              "G0 X0.0000 C0.0000\r\n"
              "G0 Z25.0000\r\n"
              "G1 F75 X4.0000\r\n"
              "G0 Z30.0000\r\n"
              "G1 F3 C360.0000\r\n"
              "G94 M2\r\n"},
  });
}

// haas: 3 decimals, CR LF, its program between "%" lines.
TEST(CheckJob, HaasWritesTheJobInItsWords) {
  const std::string crlf = std::string(kComment1) + "\r\n" + kComment2 + "\r\n";
  ExpectJobs({
      {{"--machine", "haas"},
       "(Machine: haas, rotary word A, direction standard)",
       crlf + "G21 G90 G17\r\n"
              "G0 Z30.000\r\n"
              "G0 X0.000 A14.324\r\n"
              "G0 Z25.000\r\n"
              "G93\r\n"
              "G1 F23.9999 A-14.324\r\n"
              "G1 F50 X6.000\r\n"
              "G0 Z30.000\r\n"
              "G0 X0.000 A0.000\r\n"
              "G0 Z25.000\r\n"
              "G1 F75 X4.000\r\n"
              "G0 Z30.000\r\n"
              "G1 F3 A360.000\r\n"
              "G94 M2\r\n"
              "%\r\n"},
  });
  // Its program starts with "%" and a program number, before the header.
  EXPECT_EQ(CheckJob({"--surface-z", "20", "--machine", "haas"}).file.substr(0, 12),
            "%\r\nO01000\r\n(");
}

// The same F on the part whichever flat axis is wrapped and wherever the
// centreline lies: with X wrapped the flat F is drawn turned, so that its
// wrapped moves are those of Y wrapped; a centreline at Z-20 under a
// surface at Z0, moved to Z0 in the output, gives the same radii and Z.
TEST(CheckJob, SameMovesWhicheverAxisIsWrappedAndWhereverTheCentreline) {
  const std::string y = Body(CheckJob({"--surface-z", "20"}).file);
  const TJob x = CheckJob({"--surface-z", "20", "--wrap", "X"});
  EXPECT_EQ(Body(x.file), y);
  EXPECT_NE(x.file.find("(X axis is wrapped...)"), std::string::npos);
  EXPECT_EQ(Body(CheckJob({"--surface-z", "0", "--axis-z", "-20", "--output-axis-z", "0"}).file),
            y);
}

// The turn takes 20 seconds on any bar: on a radius of 7.5 (the default
// surface) it runs at 17.5, a circle of 35 pi mm fed at 105 pi mm/min.
TEST(CheckJob, TheTurnIsTimedOnAnyBar) {
  const TJob job = CheckJob({"--machine", "linuxcnc"});
  EXPECT_EQ(job.run.status, 0) << job.run.err;
  EXPECT_NE(job.file.find("G0 Z17.5000\nG1 F3 A360.0000\nG94 M2\n"), std::string::npos) << job.file;
  EXPECT_NE(job.run.out.find("The turn takes 20 seconds"), std::string::npos);
}

TEST(CheckJob, PrintsWhatToWatch) {
  test::TempDir dir;
  const std::string path = dir.File("check.nc");
  const CliRun r = RunTorvel({"--direction-test", path, "--machine", "grbl", "--surface-z", "20"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out,
            "Wrote " + path +
                " for grbl, rotary word A, direction standard.\n"
                "An air cut: the tool stays 5 mm above the surface, 10 mm between strokes.\n"
                "Stand at the front of the machine (+X to your right) and look down on the\n"
                "top of the bar:\n"
                "1. The tool draws an F on the bar, as a pen held over the turning surface\n"
                "   would. The stem comes first, drawn by the bar alone, whose top turns\n"
                "   towards you; then the long arm at the far end and the short one in the\n"
                "   middle, both to the right. The F must read the right way round, its\n"
                "   top away from you.\n"
                "2. Then the bar turns once round on its own. The turn takes 20 seconds:\n"
                "   time it.\n"
                "If the F reads mirrored (the top of the bar turns away from you on the\n"
                "stem, the long arm is nearest you), the rotary turns the other way:\n"
                "convert with --rotary-direction reversed and run this check again with it.\n"
                "If the turn takes another time, the controller does not read G93 as the\n"
                "time of a move; if it is not one whole turn, check the rotary's steps\n"
                "per degree.\n");
}

// A job already reversed names the other way as the remedy.
TEST(CheckJob, AReversedJobNamesStandardAsTheRemedy) {
  const TJob job = CheckJob({"--surface-z", "20", "--rotary-direction", "reversed"});
  EXPECT_NE(job.run.out.find("direction reversed.\n"), std::string::npos);
  EXPECT_NE(job.run.out.find("convert with --rotary-direction standard and run"),
            std::string::npos);
}

// Refused as a run is refused, and nothing is written: an existing file
// stays as it was.
TEST(CheckJob, RefusesAndWritesNothing) {
  struct TRow {
    std::vector<std::string> options;
    const char* err;
  };
  const TRow rows[] = {
      {{"--machine", "fanuc"}, "--machine must be one of"},
      {{"--surface-z", "twenty"}, "--surface-z"},
      {{"--surface-z", "0", "--axis-z", "0"}, "--surface-z must lie above --axis-z"},
      {{"--surface-z", "-5"}, "--surface-z must lie above --axis-z"},
      {{"--surface-z", "20", "part.nc"}, "it takes no INPUT or OUTPUT"},
  };
  for (const TRow& row : rows) {
    SCOPED_TRACE(row.err);
    test::TempDir dir;
    std::vector<std::string> args = {"--direction-test", dir.File("check.nc")};
    args.insert(args.end(), row.options.begin(), row.options.end());
    const CliRun r = RunTorvel(args);
    EXPECT_EQ(r.status, kExitRefused);
    EXPECT_NE(r.err.find(row.err), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_TRUE(dir.Entries().empty());
  }
  test::TempDir dir;
  const std::string path = dir.File("check.nc");
  test::WriteFile(path, "mine\n");
  const CliRun r = RunTorvel({"--direction-test", path, "--surface-z", "20"});
  EXPECT_EQ(r.status, kExitRefused);
  EXPECT_EQ(r.err, "torvel: the file " + path + " exists already; it is never written over\n");
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(test::ReadFile(path), "mine\n");
  EXPECT_EQ(dir.Entries(), std::vector<std::string>{"check.nc"});
}

// A folder that is not there: a file that cannot be written (status 1).
TEST(CheckJob, AFolderThatIsNotThereIsAFileError) {
  test::TempDir dir;
  const CliRun r = RunTorvel({"--direction-test", dir.File("no/check.nc"), "--surface-z", "20"});
  EXPECT_EQ(r.status, kExitFileError);
  EXPECT_EQ(r.out, "");
  EXPECT_TRUE(dir.Entries().empty());
}

TEST(CheckJob, HelpListsTheOption) {
  EXPECT_NE(RunTorvel({"--help"}).out.find("--direction-test FILE"), std::string::npos);
}

}  // namespace
}  // namespace torvel
