// Relative arc centres found out in one reading: the run goes back to a
// line before the first arc whose centres count and reads on with
// relative centres. The explicit readings are the oracle: a detected run
// gives what the reading it chose gives, but for its header line.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "conversion/header.h"
#include "conversion/input_lines.h"
#include "conversion/output_spool.h"
#include "test_support.h"

namespace torvel {
namespace {

RunSettings Reading(bool relative) {
  RunSettings s = test::OneMmPerDegree();
  s.incrementalArcCentres = relative;
  return s;
}

std::string Repeated(const std::string& line, int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += line;
  return text;
}

struct TOracleRow {
  const char* name;
  std::string program;
  bool relative;  // the reading detection chooses
};

// The arc from (10, 0) to (0, 10) about (0, 0) fits relative centres only
// (absolute: about (-10, 0), radius 20, end 14.1 away); the full circle
// from (10, 0) with I5 J0 fits both; from (10, 0) to (0, 0) with I5 J0
// fits absolute only.
const std::string kRelativeOnly = "G3 X0 Y10 I-10 J0\n";
const std::string kFitsBoth = "G3 X10 Y0 I5 J0\n";

const TOracleRow kOracleRows[] = {
    {"an arc on the first line, from no place given",
     "G3 X0 Y10 I-10 J0\nG0 X10 Y0\n" + kRelativeOnly + "G1 X5 F100\n", true},
    {"arcs that fit both, then one that decides",
     "G0 X0 Y0\nG2 X10 Y0 I5 J0\nG0 X10 Y0\n" + kFitsBoth + kRelativeOnly + "G1 X3 Y3 F200\n",
     true},
    {"problems before and after the deciding arc",
     "G0 X10 Y0\nM100\nG77\nG3 X0 Y10 I-10 J0 E5\nM101\nG3 X-10 Y0 I0 J-10\n", true},
    {"block delete",
     "G0 X10 Y0\n/" + kRelativeOnly + "/G1 X2 Y2 F100\nG0 X10 Y0\n" + kRelativeOnly, true},
    {"drilling cycles before and after",
     "G0 X0 Y0 Z5\nG81 X1 Y1 Z-2 R1 F100\nX2 Y2\nG80\nG0 X10 Y0\n" + kRelativeOnly +
         "G82 X4 Y4 Z-1 R1 P0.5\nG80\nG3 X-10 Y0 I0 J-10\n",
     true},
    {"incremental distance",
     "G0 X10 Y0\nG91\nG3 X-10 Y10 I-10 J0\nG1 X1 Y1 F300\nG3 X0 Y0 I-1 J0\nG90\n", true},
    {"inverse time in the input, inside a program number",
     "%\nO1234\nG0 X10 Y0\nG93\nG3 X0 Y10 I-10 J0 F2\nG94\nG1 X1 F100\nM30\n%\n", true},
    {"XZ then XY", "G0 X10 Y0 Z0\nG18\nG2 X0 Z10 I-10 K0\nG17\nG0 X10 Y0\n" + kRelativeOnly,
     true},
    {"G90.1 after the deciding arc",
     "G0 X10 Y0\n" + kRelativeOnly + "G90.1\nG0 X10 Y0\nG3 X0 Y0 I5 J0\n" + kRelativeOnly, true},
    // 2,500 straight moves: the place gone back to is well past the start.
    {"a long run of straight moves first",
     "G0 X0 Y0\n" + Repeated("G1 X1 Y2 F500\nG1 X3 Y1\n", 1250) + "G0 X10 Y0\n" +
         kRelativeOnly + "G3 X-10 Y0 I0 J-10\n",
     true},
    // From (1, 1) with I1 J1: absolute about the start itself, no circle
    // (left out); relative about (2, 2), followed though off its circle.
    {"an arc the absolute reading leaves out",
     "G0 X1 Y1\nG2 X9 Y9 I1 J1\nG0 X10 Y0\n" + kRelativeOnly + "G3 X-10 Y0 I0 J-10\n", true},
    // 15,000 full circles of four segments each: well over a megabyte of
    // output before the arc that decides.
    {"decided far beyond the look-ahead",
     "G0 X10 Y0\n" + Repeated(kFitsBoth, 15000) + kRelativeOnly + "G1 X3 Y3 F100\n", true},
    // The line's own code rules its arc, and the arc counts for neither
    // reading: nothing after it may go missing.
    {"G90.1 on the line of an arc that fits relative only",
     "G0 X10 Y0\nG90.1 G3 X0 Y10 I-10 J0 F100\nG1 X5 Y5\nG1 X6 Y6\nM30\n", false},
    {"G90.1 after the arc's words on its line",
     "G0 X10 Y0\nG3 X0 Y10 I-10 J0 F100 G90.1\nG1 X5 Y5\nM30\n", false},
    {"G91.1 on the line of an arc that fits absolute only",
     "G0 X10 Y0\nG91.1 G3 X0 Y0 I5 J0 F100\nG1 X5 Y5\nM30\n", false},
    {"arcs that fit both, then one that fits absolute only",
     "G0 X10 Y0\n" + kFitsBoth + kFitsBoth + "G3 X0 Y0 I5 J0\n", false},
};

// The same moves logged, place by place.
void ExpectSameLog(const TMoveLog& detected, const TMoveLog& chosen) {
  ASSERT_EQ(detected.size(), chosen.size());
  EXPECT_TRUE(std::equal(detected.begin(), detected.end(), chosen.begin(),
                         [](const TLoggedMove& a, const TLoggedMove& b) {
                           return a.x == b.x && a.angle == b.angle && a.radius == b.radius &&
                                  a.kind == b.kind;
                         }));
}

void ExpectSameAsChosen(const std::string& program, bool relative, RunSettings detecting,
                        RunSettings chosen) {
  TMoveLog detectedLog, chosenLog;
  const TConversion d = ConvertText(program, detecting, &detectedLog);
  const TConversion c = ConvertText(program, chosen, &chosenLog);
  EXPECT_EQ(d.relativeArcCentresDetected, relative);
  std::vector<std::string> header = d.header;
  if (relative) {
    ASSERT_GT(header.size(), 6u);
    EXPECT_EQ(header[6], kArcCentresDetectedLine);
    header.erase(header.begin() + 6);
  }
  EXPECT_EQ(header, c.header);
  EXPECT_TRUE(d.body == c.body) << "bodies of " << d.body.size() << " and " << c.body.size()
                                << " bytes differ";
  EXPECT_EQ(test::EntriesAt(d.errors), test::EntriesAt(c.errors));
  EXPECT_EQ(test::EntriesAt(d.errors, test::TEntryKind::ekWarning),
            test::EntriesAt(c.errors, test::TEntryKind::ekWarning));
  EXPECT_EQ(BuildErrorReport(d.errors, d.state), BuildErrorReport(c.errors, c.state));
  EXPECT_EQ(d.state.runningTime, c.state.runningTime);
  ExpectSameLog(detectedLog, chosenLog);
}

TEST(ArcCentresOneReading, GivesWhatTheChosenReadingGives) {
  for (const TOracleRow& row : kOracleRows) {
    SCOPED_TRACE(row.name);
    ExpectSameAsChosen(row.program, row.relative, test::DetectingArcCentres(), Reading(row.relative));
  }
}

TEST(ArcCentresOneReading, RewindsAsTheChosenReadingDoes) {
  // A retract at line 6, then a rapid and a relative arc after it.
  const std::string program = "G0 X10 Y0 Z5\n" + kRelativeOnly + "G3 X-10 Y0 I0 J-10 P2\n" +
                              "G1 Z1 F100\nG1 X10 Y10\nG0 Z30\nG0 X50 Y0\n" +
                              "G3 X40 Y10 I-10 J0\n";
  RunSettings detecting = test::DetectingArcCentres(), chosen = Reading(true);
  detecting.rewind = chosen.rewind = true;
  ExpectSameAsChosen(program, true, detecting, chosen);
}

TEST(ArcCentresOneReading, AMergingMoveLogGoesBackWithTheReading) {
  // 1,500 moves of 0.01 mm along one line, then the arc that decides: the
  // run goes back to a line within that straight run, where a log that
  // merges moves is part-way through merging them. It must log what the
  // relative reading logs.
  std::string program = "G0 X0 Y0 Z56\nG1 Z55 F100\n";
  for (int i = 1; i <= 1500; ++i) program += "G1 X" + std::to_string(i * 0.01) + "\n";
  program += "G0 X10 Y0\n" + kRelativeOnly + "G1 X3 Y3\n";
  TMoveLog detected, chosen;
  detected.MergeWithin(0.001);
  chosen.MergeWithin(0.001);
  const TConversion d = ConvertText(program, test::DetectingArcCentres(), &detected);
  ConvertText(program, Reading(true), &chosen);
  EXPECT_TRUE(d.relativeArcCentresDetected);
  EXPECT_LT(chosen.size(), 200u);  // merged: far fewer than the moves
  ExpectSameLog(detected, chosen);
}

TEST(ArcCentresOneReading, ProblemsBeforeTheDecidingArcAreListedOnce) {
  // Line 2's M100 is read before the run goes back to the top and again
  // after; it is one entry, and the arc of line 3 fits relative only.
  const TConversion c = ConvertText("G0 X10 Y0\nM100\n" + kRelativeOnly, test::DetectingArcCentres());
  EXPECT_TRUE(c.relativeArcCentresDetected);
  EXPECT_EQ(test::EntriesAt(c.errors), (std::vector<test::TAt>{{etUnknownMCode, 2}}));
}

TEST(ArcCentresOneReading, TheTopOfALongProgramIsReadOnce) {
  // 2,500 straight moves, then the arc that decides: the run goes back a
  // little way, not to line 1, so the progress shows line 0 once.
  test::RunFiles f("G0 X0 Y0\n" + Repeated("G1 X1 Y2 F500\nG1 X3 Y1\n", 1250) +
                       "G0 X10 Y0\n" + kRelativeOnly,
                   test::DetectingArcCentres());
  EXPECT_EQ(f.Run(), TRunResult::rrFinished);
  const auto& st = f.host.statuses;
  const auto again =
      std::find(st.begin(), st.end(), "Reading again with arc centres relative to the arc start");
  ASSERT_NE(again, st.end());
  EXPECT_EQ(std::count_if(st.begin(), st.end(),
                          [](const std::string& s) { return s.rfind("Line 0 of ", 0) == 0; }),
            1);
  EXPECT_EQ(f.host.statuses.back(),
            "Finished. Arc centres read as relative to the arc start (detected)");
}

TEST(OutputSpool, CutsBackWhatIsStillInMemory) {
  TOutputSpool spool(10);
  spool.Append("abcdef");
  EXPECT_EQ(spool.Size(), 6u);
  ASSERT_TRUE(spool.CanTruncateTo(2));
  spool.TruncateTo(2);
  spool.Append("XY");
  EXPECT_EQ(spool.Size(), 4u);
  // 14 bytes reach the limit of 10: all of them go to the file.
  spool.Append("0123456789");
  EXPECT_EQ(spool.Size(), 14u);
  EXPECT_FALSE(spool.CanTruncateTo(13));
  EXPECT_TRUE(spool.CanTruncateTo(14));
  spool.Append("tail");
  EXPECT_FALSE(spool.CanTruncateTo(19));
  ASSERT_TRUE(spool.CanTruncateTo(15));
  spool.TruncateTo(15);
  EXPECT_EQ(spool.TakeText(), "abXY0123456789t");
}

// Two inserted lines, "G1 X7 Y7" and "G1 X8 Y8".
class TTwoMoves : public TLineSource {
 public:
  bool Next(TSegmentMove& m) override {
    if (left_ == 0) return false;
    m = TSegmentMove();
    m.x = m.y = 9.0 - left_--;
    return true;
  }

 private:
  int left_ = 2;
};

std::vector<std::string> ReadAll(InputLines& input) {
  std::vector<std::string> lines;
  std::string line;
  bool inserted = false;
  while (input.Next(line, inserted)) lines.push_back(line);
  return lines;
}

TEST(InputLines, ReadsAgainFromAMark) {
  // The motion word carried onto line 3 comes from line 2, before the mark.
  const std::string text = "G0 X1\nG1 X2\nX3\nG0 X4\n";
  InputLines input{std::string_view(text)};
  input.NormaliseWhenRead();
  std::string line;
  bool inserted = false;
  ASSERT_TRUE(input.Next(line, inserted));
  ASSERT_TRUE(input.Next(line, inserted));
  ASSERT_TRUE(input.AtProgramLine());
  const InputLines::TMark mark = input.Mark();
  const std::size_t count = input.Count();
  // Line 3, then two inserted lines of which one is read before going back.
  ASSERT_TRUE(input.Next(line, inserted));
  input.InsertAfterCurrent(std::make_unique<TTwoMoves>(), 2);
  EXPECT_FALSE(input.AtProgramLine());
  ASSERT_TRUE(input.Next(line, inserted));
  EXPECT_EQ(line, "G1 X7.0000 Y7.0000");
  input.Restore(mark);
  EXPECT_EQ(input.Count(), count);
  EXPECT_TRUE(input.AtProgramLine());
  std::vector<std::string> fresh;
  {
    InputLines again{std::string_view(text)};
    again.NormaliseWhenRead();
    fresh = ReadAll(again);
  }
  ASSERT_EQ(fresh.size(), 4u);
  EXPECT_EQ(ReadAll(input), std::vector<std::string>(fresh.begin() + 2, fresh.end()));
}

}  // namespace
}  // namespace torvel
