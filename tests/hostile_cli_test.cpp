// What a careless or hostile user gives the command line: pipes, odd bytes,
// odd option values and limits, odd names. Every row ends in the output the
// same program gives from a plain file, or in a report or a refusal that
// names the line or the option; none finishes with less than the program.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <thread>

#include "cli_support.h"
#include "test_support.h"

namespace torvel {
namespace {

using test::CliRun;
using test::RunTorvel;

// Arcs whose I, J fit only relative to the arc start: detection reads the
// program twice.
const std::string kRelativeArcs =
    "G21 G90\nG0 X10 Y0 Z1\nG1 Z-1 F200\nG2 X0 Y10 I-10 J0\nG2 X-10 Y0 I0 J-10\nM30\n";

TEST(HostileCli, APipeConvertsAsTheSameFileDoes) {
  test::TempDir dir;
  const std::string plain = dir.File("plain.nc"), fifo = dir.File("pipe.nc");
  test::WriteFile(plain, kRelativeArcs);
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  std::thread writer([&] {
    std::ofstream pipe(fifo, std::ios::binary);
    pipe << kRelativeArcs;
  });
  const CliRun piped = RunTorvel({fifo, dir.File("from-pipe.nc"), "-q"});
  writer.join();
  const CliRun file = RunTorvel({plain, dir.File("from-file.nc"), "-q"});
  EXPECT_EQ(piped.status, kExitFinished);
  EXPECT_EQ(piped.status, file.status);
  EXPECT_NE(file.err.find("(detected)"), std::string::npos);
  EXPECT_EQ(test::ReadFile(dir.File("from-pipe.nc")), test::ReadFile(dir.File("from-file.nc")));
  EXPECT_NE(test::ReadFile(dir.File("from-pipe.nc")).find("M30"), std::string::npos);
}

TEST(HostileCli, BytesThatAreNotGCode) {
  struct Row {
    const char* name;
    std::string program;
    int status;
    std::string inOutput;  // a line the output holds ("" when none is written)
    std::string inErr;
  };
  const Row rows[] = {
      {"a NUL ends nothing", std::string("G0 X0 Y0\nG1 X1\0 Y2 F100\nM30\n", 28),
       kExitUnknownCodes, "(byte 0x00 left out)\n G1 F100 X2.0000 A1.0000\r\nM30\r\n",
       "line 2: A byte that is not G code"},
      {"a control byte", "G0 X0 Y0\nG1 X1\x01\nM30\n", kExitUnknownCodes,
       "(byte 0x01 left out)\n G1 A1.0000\r\nM30\r\n", "line 2: A byte"},
      {"non-ASCII outside a comment", "G0 X0 Y0 \xC2\xB0\nM30\n", kExitUnknownCodes,
       "(bytes 0xC2 0xB0 left out)\n G0 X0.0000 A0.0000\r\nM30\r\n", "line 1: A byte"},
      {"non-ASCII inside a comment is text", "(D\xC3\xBCse)\nM30\n", kExitFinished,
       "(D\xC3\xBCse)\r\nM30\r\n", ""},
      {"a UTF-8 mark is no part of the program", "\xEF\xBB\xBFG0 X0 Y0\nM30\n", kExitFinished,
       "G0 X0.0000 A0.0000\r\nM30\r\n", ""},
      {"UTF-16 with its mark is refused", std::string("\xFF\xFEG\0001\0\n\0", 8), kExitRefused,
       "", "UTF-16"},
      {"UTF-16 without a mark is refused", std::string("G\0001\0 \0X\0001\0\n\0", 12),
       kExitRefused, "", "UTF-16"},
      {"an empty program is warned of", "", kExitFinished, "(...onto the A axis)\r\n",
       "The program holds no G code"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    test::TempDir dir;
    const std::string in = dir.File("in.nc"), out = dir.File("out.nc");
    test::WriteFile(in, r.program);
    // X wrapped on a 57.2958 mm radius: a degree a millimetre.
    const CliRun run = RunTorvel({in, out, "-q", "--wrap", "X", "--surface-z", "57.29577951308232"});
    EXPECT_EQ(run.status, r.status) << run.err;
    EXPECT_NE(run.err.find(r.inErr), std::string::npos) << run.err;
    if (r.inOutput.empty()) {
      EXPECT_FALSE(std::filesystem::exists(out));
    } else {
      EXPECT_NE(test::ReadFile(out).find(r.inOutput), std::string::npos) << test::ReadFile(out);
    }
  }
}

// Option values in any case mean what they say in the listed case.
TEST(HostileCli, OptionValuesInAnyCase) {
  struct Row {
    std::vector<std::string> typed, listed;
  };
  const Row rows[] = {
      {{"--wrap", "x"}, {"--wrap", "X"}},
      {{"--wrap", "y"}, {"--wrap", "Y"}},
      {{"--rotary", "a"}, {"--rotary", "A"}},
      {{"--rotary", "c"}, {"--rotary", "C"}},
      {{"--feed", "Inverse-Time"}, {"--feed", "inverse-time"}},
      {{"--arc-centres", "Incremental"}, {"--arc-centres", "incremental"}},
      {{"--arc-centres", "ABSOLUTE"}, {"--arc-centres", "absolute"}},
  };
  const std::string program = "G0 X0 Y0 Z1\nG1 X5 Y5 F100\nG91.1\nG2 X10 Y0 I5 J0\nM30\n";
  for (const Row& r : rows) {
    SCOPED_TRACE(r.typed[1]);
    test::TempDir dir;
    const std::string in = dir.File("in.nc");
    test::WriteFile(in, program);
    std::vector<std::string> typed = {in, dir.File("typed.nc"), "-q"};
    std::vector<std::string> listed = {in, dir.File("listed.nc"), "-q"};
    typed.insert(typed.end(), r.typed.begin(), r.typed.end());
    listed.insert(listed.end(), r.listed.begin(), r.listed.end());
    const CliRun a = RunTorvel(typed), b = RunTorvel(listed);
    EXPECT_EQ(a.status, b.status);
    EXPECT_EQ(test::ReadFile(dir.File("typed.nc")), test::ReadFile(dir.File("listed.nc")));
  }
  // A value that is none of the listed ones is refused, in any case.
  test::TempDir dir;
  test::WriteFile(dir.File("in.nc"), program);
  EXPECT_EQ(RunTorvel({dir.File("in.nc"), dir.File("o.nc"), "--wrap", "z"}).status, kExitRefused);
  EXPECT_FALSE(std::filesystem::exists(dir.File("o.nc")));
}

TEST(HostileCli, LimitsThatMeanNothingAreRefused) {
  struct Row {
    std::vector<std::string> options;
    std::string message;
  };
  const std::string segment = "--max-segment must be greater than 0 and at most 1000000000 mm";
  const std::string angle = "--max-angle must be greater than 0 and less than 180 degrees";
  const Row rows[] = {
      {{"--max-segment", "0"}, segment + ", not 0"},
      {{"--max-segment", "-1"}, segment + ", not -1"},
      {{"--max-angle", "0"}, angle + ", not 0"},
      {{"--max-angle", "-5"}, angle + ", not -5"},
      {{"--max-angle", "180"}, angle + ", not 180"},
      {{"--max-angle", "360"}, angle + ", not 360"},
      {{"--max-segment", "abc"}, "--max-segment needs a number, not \"abc\""},
      {{"--surface-z", "1e12"}, "--surface-z must lie between -1000000000 and 1000000000 mm"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.message);
    test::TempDir dir;
    test::WriteFile(dir.File("in.nc"), "G0 X0 Y0\n");
    std::vector<std::string> args = {dir.File("in.nc"), dir.File("o.nc")};
    args.insert(args.end(), r.options.begin(), r.options.end());
    const CliRun run = RunTorvel(args);
    EXPECT_EQ(run.status, kExitRefused);
    EXPECT_NE(run.err.find("torvel: " + r.message), std::string::npos) << run.err;
    EXPECT_FALSE(std::filesystem::exists(dir.File("o.nc")));
  }
  // Just inside the limits a full circle is still cut in quarter turns.
  test::TempDir dir;
  test::WriteFile(dir.File("in.nc"), "G0 X0 Y0\nG2 X0 Y0 I5 J0 F100\n");
  const CliRun run = RunTorvel({dir.File("in.nc"), dir.File("o.nc"), "-q", "--max-segment",
                                "1000", "--max-angle", "179.9"});
  EXPECT_EQ(run.status, kExitFinished);
  const auto lines = test::BodyLines(test::ReadFile(dir.File("o.nc")));
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                          [](const std::string& l) { return l.rfind("G1 ", 0) == 0; }),
            4);
}

TEST(HostileCli, NamesAsTheFileSystemTellsThem) {
  test::TempDir dir;
  const std::string program = "G0 X0 Y0\nM30\n";
  // Case counts on a case-sensitive file system: IN.nc is another file.
  test::WriteFile(dir.File("in.nc"), program);
  EXPECT_EQ(RunTorvel({dir.File("in.nc"), dir.File("IN.nc"), "-q"}).status, kExitFinished);
  EXPECT_EQ(test::ReadFile(dir.File("in.nc")), program);
  // A name of 250 bytes: the temporary name beside it must fit as well.
  const std::string longName = dir.File(std::string(247, 'n') + ".nc");
  EXPECT_EQ(RunTorvel({dir.File("in.nc"), longName, "-q"}).status, kExitFinished);
  EXPECT_TRUE(std::filesystem::exists(longName));
  // A loop of links is named for what it is.
  std::filesystem::create_symlink(dir.File("loop.nc"), dir.File("loop.nc"));
  const CliRun loop = RunTorvel({dir.File("loop.nc"), dir.File("o.nc")});
  EXPECT_EQ(loop.status, kExitRefused);
  EXPECT_NE(loop.err.find("Too many levels of symbolic links"), std::string::npos) << loop.err;
}

}  // namespace
}  // namespace torvel
