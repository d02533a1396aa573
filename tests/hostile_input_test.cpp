// Whatever the input, the run ends with a clear result: no crash, no hang,
// no "nan" or "inf" in the output, no half-written or overwritten file.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "conversion/file_io.h"
#include "test_support.h"

namespace torvel {
namespace {

namespace fs = std::filesystem;
using test::Entries;

// A "nan" or "inf" written as a number; comments may quote the input.
bool HasNonNumber(const std::string& text) {
  // Collects only the text outside parentheses. A '(' raises the depth before the test and a ')'
  // lowers it after, so both brackets and everything between them are left out, nested ones
  // included, and a quoted "nan" in a comment is never counted.
  std::string words;
  int depth = 0;
  for (const char c : text) {
    if (c == '(') ++depth;
    if (depth == 0) words += c;
    if (c == ')' && depth > 0) --depth;
  }
  // A plain substring search over the collected text: one hit in any of the six spellings is
  // enough.
  for (const char* bad : {"nan", "NAN", "inf", "INF", "NaN", "Inf"})
    if (words.find(bad) != std::string::npos) return true;
  return false;
}

// 10^exponent written out in digits: G code has no exponent form, since
// "1E5" is the word 1 followed by the word E5.
std::string Big(int exponent) { return "1" + std::string(static_cast<std::size_t>(exponent), '0'); }

// Each row gives one input program, the body lines its conversion must give exactly, and the error
// types it must report in order. Under the example settings the input's Y is written as X, and the
// input's X is wrapped onto A; "G1 X1 0.5", for example, is read as X10.5 and written as A80.2141.
TEST(HostileInput, HugeAndOddNumbers) {
  struct Row {
    const char* name;
    std::string program;
    std::vector<std::string> body;
    std::vector<TErrorType> errors;
  };
  // Every word that cannot be used stays in the output as a comment that
  // names it as written, and is reported.
  const Row rows[] = {
      {"an exponent is a word of its own", "G1 Y1E3\n", {"G1 X1.0000 \n(E3)"}, {etUnknownWord}},
      {"the largest value a word may have", "G1 Y999999999\n", {"G1 X999999999.0000"}, {}},
      {"from 1e9 on a word is out of range", "G1 Y1000000000\n",
       {"(Y1000000000 out of range)\n G1"}, {etValueOutOfRange}},
      {"leading zeros count for nothing", "G1 Y0000000000001.5\n", {"G1 X1.5000"}, {}},
      {"digits past the largest double", "G1 Y" + Big(400) + "\n",
       {"(Y" + Big(400) + " out of range)\n G1"}, {etValueOutOfRange}},
      {"underflow is zero", "G1 Y0." + std::string(320, '0') + "1\n", {"G1 X0.0000"}, {}},
      {"inf and nan are no numbers", "G1 Yinf Znan\n",
       {"(Yinf unreadable)\n \n(Znan unreadable)\n G1"}, {etUnreadableWord, etUnreadableWord}},
      {"two points", "G1 X1.2.3 Y2\n", {"(X1.2.3 unreadable)\n G1 X2.0000"}, {etUnreadableWord}},
      {"two signs", "G1 X--5\n", {"(X--5 unreadable)\n G1"}, {etUnreadableWord}},
      {"a sign alone", "G1 X-\n", {"(X- unreadable)\n G1"}, {etUnreadableWord}},
      {"a letter alone", "G1 X\n", {"(X unreadable)\n G1"}, {etUnreadableWord}},
      {"a decimal comma", "G1 X1,5 Y2\n", {"(X1,5 unreadable)\n G1 X2.0000"},
       {etUnreadableWord}},
      {"blanks inside a number are closed up", "G1 X1 0.5\n", {"G1 A80.2141"}, {}},
      {"letters no code takes", "G1 Y5 E3 @4 $5\n", {"G1 X5.0000 \n(E3)\n \n(@4)\n \n($5)"},
       {etUnknownWord, etUnknownWord, etUnknownWord}},
      {"a negative feed", "G1 Y5 F-100\n", {"(F-100 negative)\n G1 X5.0000"}, {etNegativeValue}},
      {"a negative dwell", "G4 P-5\n", {"(G4 P-5 - a negative dwell)"}, {etRefusedLine}},
      {"a dwell in X", "G4 X1.5\n", {"(G4 X1.5 - a dwell without P)"}, {etRefusedLine}},
      {"two motion codes", "G1 X10 G1 Y5\n", {"(G1 X10 G1 Y5 - two motion codes)"},
       {etRefusedLine}},
      {"two motion codes side by side", "G0 G1 X7\n", {"(G0 G1 X7 - two motion codes)"},
       {etRefusedLine}},
      {"a letter twice", "G1 X3 X4\n", {"(G1 X3 X4 - a letter given twice)"}, {etRefusedLine}},
      {"block delete is kept on its line", "/G1 Y10 F100\n", {"/G1 F100 X10.0000"}, {}},
      {"a nested comment", "G1 Y1 (a (b) c)\n", {"G1 X1.0000 (a [b] c)"}, {etNestedComment}},
      {"a rotary word", "G0 Y10 A45\n", {"G0 X10.0000"}, {etAAxisInput}},
      {"a length offset given in the block", "G43.1 Z2\n", {"(G43.1 Z2)"}, {etUnknownGCode}},
      {"inch feed past the largest double", "G20 F" + Big(308) + "\n",
       {"(F" + Big(308) + " out of range)\n G21"}, {etValueOutOfRange}},
      {"inch cutter radius past the largest double", "G20 G41 P" + Big(308) + "\n",
       {"(P" + Big(308) + " out of range)\n G21 G41"},
       {etValueOutOfRange, etCutterCompensation}},
  };
  // The rows run one by one, each on fresh example settings, and every row checks all three
  // things: no non-number, the exact body, the exact error list.
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    const TConversion c = ConvertText(r.program, test::ExampleSettings());
    EXPECT_FALSE(HasNonNumber(c.Text()));
    EXPECT_EQ(test::BodyLines(c.body), r.body);
    EXPECT_EQ(Entries(c.errors), r.errors);
  }
}

// The line holds 3000 G words in 1000 repeats. It must become one comment that quotes the whole
// line, not 999 errors for the repeats.
TEST(HostileInput, AThousandGWords) {
  // Each code a thousand times: a controller refuses the line whole.
  std::string program;
  for (int i = 0; i < 1000; ++i) program += "G17 G90 G94 ";
  const TConversion c = ConvertText(program + "\n", test::ExampleSettings());
  // Drops the trailing blank of the last "G94 ", so the expected comment quotes the line as the
  // converter trims it.
  program.pop_back();
  EXPECT_EQ(c.body, "(" + program + " - two codes of one modal group)\r\n");
  EXPECT_EQ(Entries(c.errors), std::vector<TErrorType>{etRefusedLine});
}

// Y runs 1e8 mm at F 1e-301, so the time is 1e8 / 1e-301 = 1e309 minutes, past the largest double
// of about 1.8e308; the running time must stay at that largest value instead of becoming inf.
TEST(HostileInput, TimePastTheLargestDoubleStaysFinite) {
  // A time past the largest double stays at the largest double.
  const TConversion d = ConvertText(
      "G0 Y0\nG1 Y" + Big(8) + " F0." + std::string(300, '0') + "1\n", test::ExampleSettings());
  EXPECT_EQ(d.state.runningTime, std::numeric_limits<double>::max());
  EXPECT_FALSE(HasNonNumber(d.Text()));
}

// Arcs of radius 1e299 and 1e308, a Z of 1e308, a feed of zero before a G1, and a G18 arc at a
// feed of 1e-301. Each can overflow a square, a length or a time; all must still give finite text
// and a finite running time.
TEST(HostileInput, HugeArcsAndFeeds) {
  const TConversion c = ConvertText(
      "G0 X0 Y0 Z0\nG2 X" + Big(300) + " Y0 I" + Big(299) + " J0\nG2 X0 Y0 Z" + Big(308) +
          " I-" + Big(308) + " J0\nF0\nG1 X5\nG18\nG2 X10 Z0 I5 K0 F0." + std::string(300, '0') +
          "1\n",
      test::ExampleSettings());
  EXPECT_FALSE(HasNonNumber(c.Text()));
  EXPECT_TRUE(std::isfinite(c.state.runningTime));
}

TEST(HostileInput, LongLinesAndManyComments) {
  RunSettings s = test::ExampleSettings();
  {
    // One line of 10 MB: read in time linear in its length.
    std::string line;
    // The reserve keeps the building of the 10 MB test line itself from costing repeated
    // reallocations. Every repeat carries a comment in the middle of the words, and all of it must
    // still come out as one body line.
    line.reserve(10'000'000);
    while (line.size() < 10'000'000) line += "G1 X1.5 (note) Y-2 M3 ";
    const TConversion c = ConvertText(line + "\n", s);
    EXPECT_EQ(test::BodyLines(c.body).size(), 1u);
  }
  {
    // A million lines, each of them a comment that is never closed. The expected size shows that
    // each one is closed on its own line as "()" plus CR LF, 4 bytes each.
    std::string many;
    for (int i = 0; i < 1'000'000; ++i) many += "(\n";
    const TConversion c = ConvertText(many, s);
    EXPECT_EQ(c.body.size(), 1'000'000u * 4);  // "()" and CR LF each
  }
}

TEST(HostileInput, RandomBytes) {
  // A fixed seed gives the same 20 inputs on every run. Per byte: 5 % CR, 3 % NUL, 32 % taken from
  // the 30 characters of the G-code-like string, and the other 60 % any byte at all.
  std::mt19937 rng(7);
  for (int round = 0; round < 20; ++round) {
    std::string bytes(20000, '\0');
    for (char& c : bytes) {
      const int r = static_cast<int>(rng() % 100);
      c = r < 5 ? '\r' : r < 8 ? '\0' : r < 40 ? "GXYZIJKRFMNPST0123456789.-( );"[rng() % 30]
                                               : static_cast<char>(rng() % 256);
    }
    RunSettings s = test::ExampleSettings();
    // A short segment limit and a small angle limit split any arc in the random input into many
    // pieces, so the random bytes also exercise the splitting.
    s.maxSegment = "0.5";
    s.maxAngle = "5";
    const TConversion c = ConvertText(bytes, s);
    EXPECT_FALSE(HasNonNumber(c.Text()));
  }
}

// A run to files, with a hook on the status texts.
struct HookHost : test::RecordingHost {
  // Optional; when it is set, it is called after the status has been recorded, so a row can act at
  // the moment a given status appears.
  std::function<void(const std::string&)> onStatus;
  void SetStatus(const std::string& text) override {
    RecordingHost::SetStatus(text);
    if (onStatus) onStatus(text);
  }
};

// Each row breaks one file step in its own way. In the expected last status, "{dir}" is replaced
// with the run's temporary folder before the comparison.
TEST(Faults, EachGivesAClearMessageAndLeavesNothing) {
  struct Row {
    const char* name;
    std::function<void(RunSettings&, test::TempDir&, HookHost&)> arrange;
    TSave save;
    const char* inMessage;   // part of the error's message, or "" when refused
    std::string lastStatus;  // "{dir}" stands for the run's folder
  };
  const TSave normal = SaveNoClobber;
  const Row rows[] = {
      {"output folder missing",
       [](RunSettings& s, test::TempDir& d, HookHost&) { s.outputFile = d.File("no/out.nc"); },
       normal, "does not exist", "Not saved: the folder \"{dir}/no\" does not exist"},
      {"output parent is a plain file",
       [](RunSettings& s, test::TempDir& d, HookHost&) {
         // The parent "part.nc" is the input file itself, a plain file, so the folder the output
         // names cannot exist.
         s.outputFile = d.File("part.nc/out.nc");
       },
       normal, "part.nc/out.nc", "Not saved: the folder \"{dir}/part.nc\" does not exist"},
      {"input is a folder",
       [](RunSettings& s, test::TempDir& d, HookHost&) {
         fs::create_directory(d.File("folder.nc"));
         s.inputFile = d.File("folder.nc");
       },
       normal, "folder", "Opening File"},
      {"output appears before the save",
       [](RunSettings& s, test::TempDir&, HookHost& h) {
         // The output path is copied into the hook, because the hook runs later, inside WrapRun.
         // Writing the file at "Saving File" makes it appear after the run's earlier checks, so
         // the save's no-clobber rule must catch it.
         const std::string out = s.outputFile;
         h.onStatus = [out](const std::string& status) {
           if (status == "Saving File") test::WriteFile(out, "theirs");
         };
       },
       normal, "already exists", "Not saved: a file of that name already exists"},
      {"writing fails midway",
       [](RunSettings&, test::TempDir&, HookHost&) {},
       [](const std::string& path, const TProduce& produce) {
         // Writes half of the first chunk and then throws, so the failure comes after some bytes
         // are already on disk; no partial file may be left behind.
         SaveNoClobber(path, [&](const TWriteChunk& write) {
           produce([&](std::string_view chunk) {
             write(chunk.substr(0, chunk.size() / 2));
             throw TFileError("No space left on device");
           });
         });
       },
       "No space left on device", "Not saved: No space left on device"},
  };
  const std::string program = "G0 X0 Y0 Z5\nG1 X10 F300\n";
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    test::TempDir dir;
    RunSettings s = test::ExampleSettings();
    s.inputFile = dir.File("part.nc");
    s.outputFile = dir.File("part Wrapped.nc");
    test::WriteFile(s.inputFile, program);
    HookHost host;
    // Runs after the defaults above are set, so each row can change the file names or hook into
    // the host.
    r.arrange(s, dir, host);
    try {
      // Only TFileError is caught. A normal return fails the test through FAIL, and any other
      // exception type propagates.
      WrapRun(s, host, r.save);
      FAIL() << "the run did not fail";
    } catch (const TFileError& e) {
      EXPECT_NE(std::string(e.what()).find(r.inMessage), std::string::npos) << e.what();
      // The message must name "part Wrapped.nc", except when the row names its output "out.nc" or
      // fails on opening. In those cases it searches for "", which is always found at position 0.
      EXPECT_NE(std::string(e.what()).find(fs::path(s.outputFile).filename().string() ==
                                                   "out.nc" ||
                                               r.lastStatus == "Opening File"
                                           ? ""
                                           : "part Wrapped.nc"),
                std::string::npos);
    }
    std::string lastStatus = r.lastStatus;
    const std::size_t dirAt = lastStatus.find("{dir}");
    // Five is the length of "{dir}".
    if (dirAt != std::string::npos) lastStatus.replace(dirAt, 5, dir.Path().string());
    // A failed save says so, never the stale "Saving File".
    EXPECT_EQ(host.statuses.back(), lastStatus);
    // Even after a failure the host's controls must be enabled again.
    EXPECT_TRUE(host.controlsEnabled);
    EXPECT_EQ(test::ReadFile(dir.File("part.nc")), program);
    // No temporary or half-written file may remain in the folder. The only file allowed besides
    // the input and the row's folder is "theirs" from the row that writes it.
    for (const std::string& name : dir.Entries()) {
      EXPECT_TRUE(name == "part.nc" || name == "folder.nc" ||
                  (name == "part Wrapped.nc" && std::string(r.name) ==
                                                    "output appears before the save"))
          << name;
    }
  }
}

TEST(Faults, SameFileUnderAnotherSpellingIsRefused) {
  test::TempDir dir;
  RunSettings s = test::ExampleSettings();
  s.inputFile = dir.File("part.nc");
  test::WriteFile(s.inputFile, "G0 X1\n");
  fs::create_symlink(s.inputFile, dir.File("link.nc"));
  for (const std::string& output : {dir.Path().string() + "/./part.nc", dir.File("link.nc")}) {
    SCOPED_TRACE(output);
    s.outputFile = output;
    test::RecordingHost host;
    // The same file reached through "/./" or through a symbolic link is recognised. The run then
    // returns rrAborted, without throwing, and its first event is the warning; the input stays
    // unchanged.
    EXPECT_EQ(WrapRun(s, host), TRunResult::rrAborted);
    EXPECT_EQ(host.events.front(), "warning:Both file names the same\n\nConversion Aborted.");
    EXPECT_EQ(test::ReadFile(s.inputFile), "G0 X1\n");
  }
  // An output name that is an existing folder is refused the same way.
  fs::create_directory(dir.File("out.nc"));
  s.outputFile = dir.File("out.nc");
  test::RecordingHost host;
  EXPECT_EQ(WrapRun(s, host), TRunResult::rrAborted);
}

}  // namespace
}  // namespace torvel
