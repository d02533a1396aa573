// Codes a machine does not accept: written as a reported comment, so that
// nothing the controller rejects reaches it, and doing nothing else; codes
// that only tell how to read the program are read all the same.
#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "conversion/run.h"
#include "test_support.h"

namespace torvel {
namespace {

using test::EntriesAt;
using test::OneMmPerDegree;
using TAt = test::TAt;

RunSettings For(const char* machine) {
  RunSettings s = OneMmPerDegree();
  s.machine = machine;
  return s;
}

// Under OneMmPerDegree flat X is degrees of A, flat Y the output's X.
constexpr char kCodes[] =
    "O1000\n"
    "G21 G64 G98\n"
    "T2 M6\n"
    "G43 H2 Z25\n"
    "G0 X0 Y0 Z5\n"
    "G41 D2 X1\n"
    "G40\n"
    "G52 X5\n"
    "G10 L20 P1 X0\n"
    "G10 L2 P1 X0\n";

struct TRow {
  const char* machine;
  std::string body;
  std::vector<TAt> errors;
};

TEST(AcceptedCodes, EachMachineGetsOnlyWhatItAccepts) {
  const TRow rows[] = {
      // Everything as it always was; G43's Z25 is a rapid in the mode in
      // force, G41's X1 too; G41 is reported as ever.
      {"generic",
       "O1000\r\n"
       "G21 G64 G98\r\n"
       "T2 M6\r\n"
       "G43 H2 G0 Z25.0000\r\n"
       "G0 X0.0000 Z5.0000 A0.0000\r\n"
       "G41 D2 G0 A1.0000\r\n"
       "G40\r\n"
       "G52 A5.0000\r\n"
       "G10 L20 P1 A0.0000\r\n"
       "G10 L2 P1 A0.0000\r\n",
       {{etCutterCompensation, 6}}},
      {"linuxcnc",
       "O1000\n"
       "G21 G64 G98\n"
       "T2 M6\n"
       "G43 H2 G0 Z25.0000\n"
       "G0 X0.0000 Z5.0000 A0.0000\n"
       "G41 D2 G0 A1.0000\n"
       "G40\n"
       "G52 A5.0000\n"
       "G10 L20 P1 A0.0000\n"
       "G10 L2 P1 A0.0000\n",
       {{etCutterCompensation, 6}}},
      // grbl 1.1 takes no program number, G64, M6, G43 with H, G41 or G52:
      // each a comment of its own, its data words with it; the moves of the
      // lines stay. G98 is read (drilling is written as moves) and shown.
      // G52 names a place: its X5 goes with it.
      {"grbl",
       "(O1000)\n"
       "G21\n(G64)\n(G98)\n"
       "T2\n(M6)\n"
       "(G43 H2)\nG0 Z25.000\n"
       "G0 X0.000 Z5.000 A0.000\n"
       "(G41 D2)\nG0 A1.000\n"
       "G40\n"
       "(G52 X5)\n"
       "G10 L20 P1 A0.000\n"
       "G10 L2 P1 A0.000\n",
       {{etNotAccepted, 1},
        {etNotAccepted, 2},
        {etNotAccepted, 3},
        {etNotAccepted, 4},
        {etNotAccepted, 6},
        {etNotAccepted, 8}}},
      {"grbl-y-port",
       "(O1000)\n"
       "G21\n(G64)\n(G98)\n"
       "T2\n(M6)\n"
       "(G43 H2)\nG0 Z25.000\n"
       "G0 X0.000 Z5.000 Y0.000\n"
       "(G41 D2)\nG0 Y1.000\n"
       "G40\n"
       "(G52 X5)\n"
       "G10 L20 P1 Y0.000\n"
       "G10 L2 P1 Y0.000\n",
       {{etNotAccepted, 1},
        {etNotAccepted, 2},
        {etNotAccepted, 3},
        {etNotAccepted, 4},
        {etNotAccepted, 6},
        {etNotAccepted, 8}}},
      // Mach3 has no G10 L20: the whole code with its words is a comment.
      {"mach3",
       "O1000\r\n"
       "G21 G64 G98\r\n"
       "T2 M6\r\n"
       "G43 H2 G0 Z25.0000\r\n"
       "G0 X0.0000 Z5.0000 A0.0000\r\n"
       "G41 D2 G0 A1.0000\r\n"
       "G40\r\n"
       "G52 A5.0000\r\n"
       "(G10 L20 P1 X0)\r\n"
       "G10 L2 P1 A0.0000\r\n",
       {{etCutterCompensation, 6}, {etNotAccepted, 9}}},
      // Nor has a Haas: its G10 L20 sets other offsets. Its program number
      // goes before the header, in the wrapper's place (below); "%" ends
      // the program.
      {"haas",
       "G21 G64 G98\r\n"
       "T2 M6\r\n"
       "G43 H2 G0 Z25.000\r\n"
       "G0 X0.000 Z5.000 A0.000\r\n"
       "G41 D2 G0 A1.000\r\n"
       "G40\r\n"
       "G52 A5.000\r\n"
       "(G10 L20 P1 X0)\r\n"
       "G10 L2 P1 A0.000\r\n"
       "%\r\n",
       {{etCutterCompensation, 6}, {etNotAccepted, 9}}},
  };
  for (const TRow& row : rows) {
    SCOPED_TRACE(row.machine);
    const TConversion c = ConvertText(kCodes, For(row.machine));
    EXPECT_EQ(c.body, row.body);
    if (std::string(row.machine) == "haas") {
      EXPECT_EQ(c.HeaderText().substr(0, 12), "%\r\nO1000\r\n(G");
    }
    EXPECT_EQ(EntriesAt(c.errors), row.errors);
  }
}

TEST(AcceptedCodes, TheReportNamesEachCode) {
  const TConversion c = ConvertText("T2 M6\nG43 H2\nG43 H3\n", For("grbl"));
  EXPECT_EQ(BuildErrorReport(c.errors),
            test::kErrorsHeading +
                "\tA code the machine does not accept was written as a comment and left out: "
                "M6\n"
                "\tA code the machine does not accept was written as a comment and left out: "
                "G43 (2 times)\n");
}

// A G98 the machine does not take still rules the holes: the drill goes
// back to Z 10, where the series started, not to R.
TEST(AcceptedCodes, CodesOfTheReadingAreReadAllTheSame) {
  const char program[] = "G0 X0 Y0 Z10\nG98 G81 X5 Y0 Z-1 R2 F100\nG80\n";
  EXPECT_EQ(ConvertText(program, For("grbl")).body,
            "G0 X0.000 Z10.000 A0.000\n"
            "(G98)\nF100\n"
            "G0 A5.000\n"
            "G0 Z2.000\n"
            "G1 Z-1.000\n"
            "G0 Z10.000\n");
  // G90.1 after a start with relative centres: the arc's I, J are
  // absolute, its centre (7, 0), radius 5; a half circle clockwise from
  // (2, 0) to (12, 0) in two quarter-turn segments through (7, 5). Read
  // as relative, the centre (9, 0) would put the end off the circle.
  RunSettings s = For("grbl");
  s.maxSegment = "100";
  s.incrementalArcCentres = true;
  const TConversion arc = ConvertText("G0 X2 Y0 Z60\nG90.1 G2 X12 Y0 I7 J0 F100\n", s);
  EXPECT_EQ(arc.body,
            "G0 X0.000 Z60.000 A2.000\n"
            "(G90.1)\nF100\n"
            "G1 X5.000 A7.000\n"
            "G1 X0.000 A12.000\n");
  EXPECT_TRUE(EntriesAt(arc.errors).empty());
}

// grbl 1.1's documented codes, and G10 by its L.
const std::set<std::string> kGrblCodes = {
    "G0",  "G1",    "G2",  "G3",    "G4",    "G10 L2", "G10 L20", "G17",   "G18",   "G19",
    "G20", "G21",   "G28", "G28.1", "G30",   "G30.1",  "G38.2",   "G38.3", "G38.4", "G38.5",
    "G40", "G43.1", "G49", "G53",   "G54",   "G55",    "G56",     "G57",   "G58",   "G59",
    "G61", "G80",   "G90", "G91",   "G91.1", "G92",    "G92.1",   "G93",   "G94",   "M0",
    "M1",  "M2",    "M3",  "M4",    "M5",    "M7",     "M8",      "M9",    "M30",   "M56"};

// Every code the run knows, and some it does not.
constexpr char kEveryCode[] =
    "O1000\n"
    "N10 G17 G21 G40 G49 G54 G61 G80 G90 G94 G98\n"
    "G64 P0.01\n"
    "T1 M6\n"
    "G43 H1 Z30\n"
    "S12000 M3 M8\n"
    "G0 X0 Y0 Z5\n"
    "G1 Z-1 F300\n"
    "G41 D1 X2\n"
    "G2 X10 Y0 I4 J0\n"
    "G40 G3 X0 Y0 R5\n"
    "G18 G2 X2 Z-1 I1 K0\n"
    "G17 G91 G1 X1\n"
    "G90 G20 G1 X0.1\n"
    "G21\n"
    "G99 G81 X5 Y5 Z-2 R1 F100\n"
    "G82 X6 Y5 Z-2 R1 P0.5\n"
    "G83 X7 Y5 Z-2 R1 Q0.5\n"
    "G73 X8 Y5 Z-2 R1 Q0.5\n"
    "G85 X9 Y5 Z-2 R1\n"
    "G89 X10 Y5 Z-2 R1 P0.5\n"
    "G84 X11 Y5 Z-2 R1\n"
    "G80\n"
    "G4 P1\n"
    "G52 X1\n"
    "G52 X0\n"
    "G92 X0 Y0\n"
    "G92.1\n"
    "G92.2\n"
    "G92.3\n"
    "G10 L2 P1 X0 Y0 Z0\n"
    "G10 L20 P2 X0\n"
    "G10 L1 P1 Z5\n"
    "G55\n"
    "G59.1\n"
    "G28 Z10\n"
    "G30 Z10\n"
    "G28.1\n"
    "G30.1\n"
    "G53 G0 Z0\n"
    "G50\n"
    "G51 X2\n"
    "G68 X0 Y0 R10\n"
    "G69\n"
    "G90.1\n"
    "G91.1\n"
    "G93 G1 X1 F10\n"
    "G94\n"
    "M0\nM1\nM5\nM7\nM9\nM47\nM48\nM49\nM60\n"
    "/G1 X2\n"
    "M2\n"
    "M30\n";

// What grbl reads of a line: no comments, no blanks, upper case.
std::string GrblBlock(const std::string& line) {
  std::string block;
  int depth = 0;
  for (const char c : line) {
    if (c == ';' && depth == 0) break;
    if (c == '(') ++depth;
    if (depth == 0 && c != ' ' && c != '/') block += c;
    if (c == ')' && depth > 0) --depth;
  }
  return block;
}

TEST(AcceptedCodes, GrblGetsOnlyItsOwnCodesInLinesItsBufferHolds) {
  for (const bool inverseTime : {false, true}) {
    SCOPED_TRACE(inverseTime);
    RunSettings s = For("grbl");
    s.inverseTimeFeed = inverseTime;
    const TConversion c = ConvertText(kEveryCode, s);
    std::istringstream lines(c.HeaderText() + c.body);
    std::string line;
    std::size_t count = 0;
    while (std::getline(lines, line)) {
      SCOPED_TRACE(line);
      ++count;
      EXPECT_EQ(line.find('\r'), std::string::npos);
      const std::string block = GrblBlock(line);
      EXPECT_LE(block.size(), 80u);
      for (std::size_t i = 0; i < block.size(); ++i) {
        const char letter = block[i];
        if (letter < 'A' || letter > 'Z') continue;
        EXPECT_NE(letter, 'O');
        if (letter != 'G' && letter != 'M') continue;
        std::size_t end = i + 1;
        while (end < block.size() && (std::isdigit(block[end]) || block[end] == '.')) ++end;
        std::string code = block.substr(i, end - i);
        // Leading zeros and a ".0" say nothing: G01 is G1.
        const double number = std::stod(code.substr(1));
        std::ostringstream text;
        text << letter << number;
        code = text.str();
        if (code == "G10") {
          const std::size_t l = block.find('L', end);
          std::size_t lEnd = l + 1;
          while (lEnd < block.size() && std::isdigit(block[lEnd])) ++lEnd;
          code += " " + block.substr(l, lEnd - l);
        }
        EXPECT_EQ(kGrblCodes.count(code), 1u) << code;
      }
    }
    EXPECT_GT(count, 60u);
  }
}

}  // namespace
}  // namespace torvel
