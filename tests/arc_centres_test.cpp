// Arc centres found out from the arcs: I, J, K read as relative to the arc
// start when every arc that fits only one reading fits that one.
#include <gtest/gtest.h>

#include <algorithm>

#include "conversion/header.h"
#include "test_support.h"

namespace torvel {
namespace {

// X wrapped onto A on a radius of 180 / pi mm, so 1 mm is 1 degree; arcs
// of up to 10 mm and 100 degrees are one segment, so each arc below gives
// one to four.
struct TCentresRow {
  const char* name;
  const char* program;
  const char* body;   // every output line after the header, CR LF ended
  bool relativeNote;  // the header line that says detection chose relative
  std::vector<TErrorType> errors;
};

// Worked by hand: a segment ends on the circle at equal steps of angle; X
// of the output is the input's Y, A the input's X in degrees; an axis that
// does not change is not written. sin 45 = 0.70710678,
// sin 22.5 = 0.38268343, cos 22.5 = 0.92387953. The two rows other tests
// run again have names: a row added to the table cannot change them.

// About (0, 0) relative; about (-10, 0) absolute: radius 20, end 14.1 away.
const TCentresRow kFitsRelativeOnly = {"fits relative only",
                                       "G0 X10 Y0\nG3 X0 Y10 I-10 J0\n",
                                       "G0 X0.0000 A10.0000\r\n"
                                       "G1 X7.0711 A7.0711\r\n"
                                       "G1 X10.0000 A0.0000\r\n",
                                       true,
                                       {}};

// First arc: relative about (0, 0); absolute about (-3, -4), radius 10,
// end 8 away, cut to the end itself. Second arc, from (-3, 4): relative
// about (-6, 0), radius 5, ends on it; absolute about (-3, -4), radius 8,
// end 10 away, so it is off its circle too. The third: absolute only.
// So 1 and 2.
const TCentresRow kMixRelativeFirst = {
    "mix: absolute, both counted",
    "G0 X3 Y4\nG3 X-3 Y4 I-3 J-4\nG3 X-9 Y4 I-3 J-4\nG0 X10 Y0\nG3 X0 Y0 I5 J0\n",
    "G0 X4.0000 A3.0000\r\n"
    "(G3 end point off its circle)\r\n"
    "G1 A-3.0000\r\n"
    "(G3 end point off its circle)\r\n"
    "G1 A-9.0000\r\n"
    "G0 X0.0000 A10.0000\r\n"
    "G1 X5.0000 A5.0000\r\n"
    "G1 X0.0000 A0.0000\r\n",
    false,
    {etArcGeometry, etArcGeometry, etArcCentresMixed}};

const TCentresRow kRows[] = {
    // About (5, 0) absolute; about (15, 0) relative, 15 from the end.
    {"fits absolute only",
     "G0 X10 Y0\nG3 X0 Y0 I5 J0\n",
     "G0 X0.0000 A10.0000\r\n"
     "G1 X5.0000 A5.0000\r\n"
     "G1 X0.0000 A0.0000\r\n",
     false,
     {}},
    kFitsRelativeOnly,
    // From the origin both readings give (5, 0).
    {"through the origin fits both",
     "G0 X0 Y0\nG2 X10 Y0 I5 J0\n",
     "G0 X0.0000 A0.0000\r\n"
     "G1 X5.0000 A5.0000\r\n"
     "G1 X0.0000 A10.0000\r\n",
     false,
     {}},
    {"an arc that fits both leaves the others to decide",
     "G0 X0 Y0\nG2 X10 Y0 I5 J0\nG3 X0 Y10 I-10 J0\n",
     "G0 X0.0000 A0.0000\r\n"
     "G1 X5.0000 A5.0000\r\n"
     "G1 X0.0000 A10.0000\r\n"
     "G1 X7.0711 A7.0711\r\n"
     "G1 X10.0000 A0.0000\r\n",
     true,
     {}},
    // A full circle about (5, 0) or about (15, 0): absolute wins, four
    // quarters of 7.85 mm.
    {"full circle fits both",
     "G0 X10 Y0\nG3 X10 Y0 I5 J0\n",
     "G0 X0.0000 A10.0000\r\n"
     "G1 X5.0000 A5.0000\r\n"
     "G1 X0.0000 A0.0000\r\n"
     "G1 X-5.0000 A5.0000\r\n"
     "G1 X0.0000 A10.0000\r\n",
     false,
     {}},
    // Relative: about (0, 0), end 14.1 away from radius 10. Absolute: about
    // (-10, 0), end 10 away from radius 20; cut to 90 degrees with the
    // radius falling from 20 to 10, three steps of 30 (23.6 mm at the mean
    // radius 15): radius 16.67 at 30 degrees, 13.33 at 60, then the end.
    {"fits neither: absolute, reported",
     "G0 X10 Y0\nG3 X-10 Y10 I-10 J0\n",
     "G0 X0.0000 A10.0000\r\n"
     "(G3 end point off its circle)\r\n"
     "G1 X8.3333 A4.4338\r\n"
     "G1 X11.5470 A-3.3333\r\n"
     "G1 X10.0000 A-10.0000\r\n",
     false,
     {etArcGeometry}},
    kMixRelativeFirst,
    // The absolute-only arc first: its pass is kept as it stands.
    {"mix, absolute first", "G0 X10 Y0\nG3 X0 Y0 I5 J0\nG0 X3 Y4\nG3 X-3 Y4 I-3 J-4\n",
     "G0 X0.0000 A10.0000\r\n"
     "G1 X5.0000 A5.0000\r\n"
     "G1 X0.0000 A0.0000\r\n"
     "G0 X4.0000 A3.0000\r\n"
     "(G3 end point off its circle)\r\n"
     "G1 A-3.0000\r\n",
     false,
     {etArcGeometry, etArcCentresMixed}},
    // The same two arcs alone: relative, each one segment.
    {"an arc after a misread one starts at its programmed start",
     "G0 X3 Y4\nG3 X-3 Y4 I-3 J-4\nG3 X-9 Y4 I-3 J-4\n",
     "G0 X4.0000 A3.0000\r\n"
     "G1 A-3.0000\r\n"
     "G1 A-9.0000\r\n",
     true,
     {}},
    {"G91.1 in the program",
     "G91.1\nG0 X10 Y0\nG3 X0 Y10 I-10 J0\n",
     "G91.1\r\n"
     "G0 X0.0000 A10.0000\r\n"
     "G1 X7.0711 A7.0711\r\n"
     "G1 X10.0000 A0.0000\r\n",
     false,
     {}},
    // Absolute as the program says: about (-10, 0), from radius 20 to the
    // end's 14.14 over 45 degrees in two steps, ending on the end.
    {"G90.1 in the program",
     "G90.1\nG0 X10 Y0\nG3 X0 Y10 I-10 J0\n",
     "G90.1\r\n"
     "G0 X0.0000 A10.0000\r\n"
     "(G3 end point off its circle)\r\n"
     "G1 X6.5328 A5.7716\r\n"
     "G1 X10.0000 A0.0000\r\n",
     false,
     {etArcGeometry}},
    {"arcs after G90.1 do not count",
     "G0 X10 Y0\nG3 X0 Y10 I-10 J0\nG90.1\nG0 X10 Y0\nG3 X0 Y0 I5 J0\n",
     "G0 X0.0000 A10.0000\r\n"
     "G1 X7.0711 A7.0711\r\n"
     "G1 X10.0000 A0.0000\r\n"
     "G90.1\r\n"
     "G0 X0.0000 A10.0000\r\n"
     "G1 X5.0000 A5.0000\r\n"
     "G1 X0.0000 A0.0000\r\n",
     true,
     {}},
    {"arcs after G91.1 do not count",
     "G0 X10 Y0\nG3 X0 Y0 I5 J0\nG91.1\nG0 X10 Y0\nG3 X0 Y10 I-10 J0\n",
     "G0 X0.0000 A10.0000\r\n"
     "G1 X5.0000 A5.0000\r\n"
     "G1 X0.0000 A0.0000\r\n"
     "G91.1\r\n"
     "G0 A10.0000\r\n"
     "G1 X7.0711 A7.0711\r\n"
     "G1 X10.0000 A0.0000\r\n",
     false,
     {}},
    {"G90.1 in a comment is no code",
     "(G90.1 is not said)\nG0 X10 Y0\nG3 X0 Y10 I-10 J0\n",
     "(G90.1 is not said)\r\n"
     "G0 X0.0000 A10.0000\r\n"
     "G1 X7.0711 A7.0711\r\n"
     "G1 X10.0000 A0.0000\r\n",
     true,
     {}},
    {"G91.1 on the arc's line",
     "G0 X10 Y0\nG91.1 G3 X0 Y10 I-10 J0\n",
     "G0 X0.0000 A10.0000\r\n"
     "G91.1\r\n"
     "G1 X7.0711 A7.0711\r\n"
     "G1 X10.0000 A0.0000\r\n",
     false,
     {}},
    // 0.5 inch is 12.7 mm: relative about (0, 0), radius 12.7; absolute
    // about (-12.7, 0). 12.7 sin 45 = 8.98026.
    {"inches",
     "G20\nG0 X0.5 Y0\nG3 X0 Y0.5 I-0.5 J0\n",
     "G21\r\n"
     "G0 X0.0000 A12.7000\r\n"
     "G1 X8.9803 A8.9803\r\n"
     "G1 X12.7000 A0.0000\r\n",
     true,
     {}},
    // In G91 the end is an increment too: (10, 0) + (-10, 10).
    {"incremental distance",
     "G0 X10 Y0\nG91\nG3 X-10 Y10 I-10 J0\n",
     "G0 X0.0000 A10.0000\r\n"
     "G91\r\n"
     "G1 X7.0711 A-2.9289\r\n"
     "G1 X2.9289 A-7.0711\r\n",
     true,
     {}},
    // XZ, measured from Z towards X: start (Z 0, X 10), relative centre
    // (0, 0); absolute centre X -10, radius 20, end 14.1 away.
    {"XZ arc, I and K",
     "G18\nG0 X10 Y0 Z0\nG2 X0 Z10 I-10 K0\n",
     "G0 X0.0000 Z0.0000 A10.0000\r\n"
     "G1 Z7.0711 A7.0711\r\n"
     "G1 Z10.0000 A0.0000\r\n",
     true,
     {}},
    {"YZ arc, J and K",
     "G19\nG0 X0 Y10 Z0\nG3 Y0 Z10 J-10 K0\n",
     "G0 X10.0000 Z0.0000 A0.0000\r\n"
     "G1 X7.0711 Z7.0711\r\n"
     "G1 X0.0000 Z10.0000\r\n",
     true,
     {}},
    {"R arcs do not decide",
     "G0 X10 Y0\nG3 X0 Y10 R10\n",
     "G0 X0.0000 A10.0000\r\n"
     "G1 X7.0711 A7.0711\r\n"
     "G1 X10.0000 A0.0000\r\n",
     false,
     {}},
    // The centre arc: from (0, 10) about (0, 0) relative; about (0, -10)
    // absolute, radius 20, end 14.1 away.
    {"R arcs leave the centre arcs to decide",
     "G0 X10 Y0\nG3 X0 Y10 R10\nG3 X-10 Y0 I0 J-10\n",
     "G0 X0.0000 A10.0000\r\n"
     "G1 X7.0711 A7.0711\r\n"
     "G1 X10.0000 A0.0000\r\n"
     "G1 X7.0711 A-7.0711\r\n"
     "G1 X0.0000 A-10.0000\r\n",
     true,
     {}},
    {"no arcs",
     "G0 X10 Y0\nG1 X0 F600\n",
     "G0 X0.0000 A10.0000\r\n"
     "G1 F600 A0.0000\r\n",
     false,
     {}},
};

TEST(ArcCentres, DetectedReadingByTable) {
  for (const TCentresRow& row : kRows) {
    SCOPED_TRACE(row.name);
    const TConversion c =
        test::CheckProgram({row.name, row.program, row.body, row.errors}, test::DetectingArcCentres());
    EXPECT_EQ(c.relativeArcCentresDetected, row.relativeNote);
    // The note follows the running time; otherwise the header is as ever.
    ASSERT_EQ(c.header.size(), row.relativeNote ? 12u : 11u);
    EXPECT_EQ(c.header[6] == kArcCentresDetectedLine, row.relativeNote);
  }
}

TEST(ArcCentres, MixReportCountsBothReadings) {
  const TConversion c = ConvertText(kMixRelativeFirst.program, test::DetectingArcCentres());
  EXPECT_EQ(BuildErrorReport(c.errors, c.state),
            test::kErrorsHeading + "\t" + test::kOffCircle +
                " (2 arcs)\n\tArc centres fit neither reading throughout: 1 arc fits absolute I, J, K "
                "only and 2 relative only; read as absolute.\n");
}

TEST(ArcCentres, ChosenModesAddNoHeaderLine) {
  const char* program = kFitsRelativeOnly.program;
  RunSettings relative = test::DetectingArcCentres();
  relative.detectArcCentres = false;
  relative.incrementalArcCentres = true;
  const TConversion r = ConvertText(program, relative);
  EXPECT_EQ(r.body, kFitsRelativeOnly.body);
  EXPECT_EQ(r.header.size(), 11u);

  // Absolute, as before detection: the end is reported off its circle.
  RunSettings absolute = test::DetectingArcCentres();
  absolute.detectArcCentres = false;
  const TConversion a = ConvertText(program, absolute);
  EXPECT_EQ(a.body,
            "G0 X0.0000 A10.0000\r\n"
            "(G3 end point off its circle)\r\n"
            "G1 X6.5328 A5.7716\r\n"
            "G1 X10.0000 A0.0000\r\n");
  EXPECT_EQ(a.header.size(), 11u);
  EXPECT_EQ(test::Entries(a.errors), std::vector<TErrorType>{etArcGeometry});
}

TEST(ArcCentres, RunShowsTheChoiceInItsStatus) {
  test::RunFiles f(kFitsRelativeOnly.program, test::DetectingArcCentres());
  EXPECT_EQ(f.Run(), TRunResult::rrFinished);
  EXPECT_EQ(f.host.statuses.back(),
            "Finished. Arc centres read as relative to the arc start (detected)");
  EXPECT_TRUE(f.host.reports.empty());
  // Read twice, the file opened once: the second reading is of the text
  // kept, so that a pipe gives the same.
  const auto& st = f.host.statuses;
  EXPECT_EQ(std::count(st.begin(), st.end(), "Opening File"), 1);
  EXPECT_NE(
      std::find(st.begin(), st.end(), "Reading again with arc centres relative to the arc start"),
      st.end());
  const std::string written = f.Output();
  const std::string body = kFitsRelativeOnly.body;
  ASSERT_GE(written.size(), body.size());
  EXPECT_EQ(written.substr(written.size() - body.size()), body);
}

TEST(ArcCentres, ReportCarriesTheChoiceWhenThereAreProblems) {
  test::RunFiles f("G0 X10 Y0\nG3 X0 Y10 I-10 J0\nM100\n", test::DetectingArcCentres());
  EXPECT_EQ(f.Run(), TRunResult::rrUnknownCodes);
  ASSERT_EQ(f.host.reports.size(), 1u);
  EXPECT_EQ(f.host.reports[0], test::kErrorsHeading +
                                   "\tUnknown M code M100\n"
                                   "Arc centres read as relative to the arc start (detected).\n");
  EXPECT_EQ(f.host.statuses.back(), "Finished with 1 error");
}

TEST(ArcCentres, MixEndsWithTheReportOfBothCounts) {
  test::RunFiles f(kMixRelativeFirst.program, test::DetectingArcCentres());
  EXPECT_EQ(f.Run(), TRunResult::rrUnknownCodes);
  ASSERT_EQ(f.host.reports.size(), 1u);
  EXPECT_NE(f.host.reports[0].find("1 arc fits absolute I, J, K only and 2 relative only"),
            std::string::npos);
  // A relative-only arc came first, so the first reading kept nothing.
  const auto& st = f.host.statuses;
  EXPECT_NE(std::find(st.begin(), st.end(), "Reading again with absolute arc centres"), st.end());
  const std::string written = f.Output();
  EXPECT_EQ(written.substr(written.find("G0 X4")), kMixRelativeFirst.body);
}

}  // namespace
}  // namespace torvel
