// What a run leaves in the window: its figures, the report panel and the
// Preview button with the toolpath it hands on.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "app/preview_window.h"
#include "fake_platform.h"
#include "tests/test_support.h"

namespace torvel {
namespace {

using testing::FillSettings;
using testing::MakeForm;
using testing::TAppFolder;
using testing::TFakePlatform;

// X wrapped onto A with the surface 180/pi above the axis at Z 0, so that
// 1 mm of flat X is 1 degree and the circumference is 360 mm; the output's
// X is the flat Y. The feed moves stay between the surface and half its
// radius below it, and within one turn.
constexpr char kSquareCorner[] =
    "G0 X-10 Y5 Z60\n"
    "G1 Z50 F600\n"
    "G1 X80\n"
    "G1 Y-15\n"
    "G0 Z60\n"
    "M30\n";

// Rotation from X-10 to X80. Output X from Y5 to Y-15. The first move is
// not timed; then 10 mm down at 600 mm/min (1 s), 90 mm along X (9 s),
// 20 mm along Y (2 s), and 10 mm up at the rapid rate of 2300 mm/min
// (0.26087 s): 12.26 s, written as the output's header writes it. The
// output: eleven header lines and one line a block, 17; its bytes are the
// file's; the shortest feed move is the 10 mm down.
std::string SquareCornerFigures(const std::string& output) {
  return "Rotation: -10.0 to 80.0 degrees (span 90.0)\n"
         "X: -15.000 to 5.000 mm\n"
         "Z: 50.000 to 60.000 mm, smallest radius 50.000 mm\n"
         "Surface: radius 57.296 mm, circumference 360.000 mm\n"
         "Output: 17 lines, " +
         std::to_string(output.size()) +
         " bytes; shortest feed move 10.000 mm\n"
         "Running time: 12.26 Seconds";
}

// Where each move of kSquareCorner ends on the cylinder; the first comes
// from a place not known.
const TMoveLog kSquareCornerMoves = {
    {5.0f, -10.0f, 60.0f, TMoveKind::mkJump},   {5.0f, -10.0f, 50.0f, TMoveKind::mkFeed},
    {5.0f, 80.0f, 50.0f, TMoveKind::mkFeed},    {-15.0f, 80.0f, 50.0f, TMoveKind::mkFeed},
    {-15.0f, 80.0f, 60.0f, TMoveKind::mkRapid},
};

// No line of it is a move.
constexpr char kNoMoves[] = "G21 G90\nM30\n";

// One unknown M code on line 2.
constexpr char kUnknownM[] = "G0 X0 Y0 Z60\nM100\nM30\n";

class RunResults : public ::testing::Test {
 protected:
  RunResults() {
    FillSettings(*form, test::OneMmPerDegree());
  }

  // Wraps `program` into a new output file; each run writes its own.
  void Run(const std::string& program) {
    ++runs_;
    const QString input = QString("in%1.nc").arg(runs_);
    folder.Write(input, program);
    form->Edit1->setText(folder.File(input));
    form->Edit2->setText(folder.File(QString("out%1.nc").arg(runs_)));
    form->WrapButton->click();
  }

  TAppFolder folder;
  TFakePlatform platform;
  std::unique_ptr<TTorvelForm> form = MakeForm(platform, folder.Path());

 private:
  int runs_ = 0;
};

bool SameMoves(const TMoveLog& a, const TMoveLog& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i].x != b[i].x || a[i].angle != b[i].angle || a[i].radius != b[i].radius ||
        a[i].kind != b[i].kind)
      return false;
  }
  return true;
}

TEST_F(RunResults, FiguresOfTheRunAreShown) {
  EXPECT_EQ(form->Label15->text(), "");
  Run(kSquareCorner);
  EXPECT_TRUE(platform.messages.empty());
  EXPECT_EQ(form->Label3->text(), "Finished");
  EXPECT_EQ(form->Label15->text().toStdString(), SquareCornerFigures(folder.Read("out1.nc")));
}

TEST_F(RunResults, ARunWithNoMovesSaysSo) {
  Run(kNoMoves);
  EXPECT_EQ(form->Label15->text(),
            "Rotation: none\n"
            "X: none\n"
            "Z: none\n"
            "Surface: radius 57.296 mm, circumference 360.000 mm\n"
            // Eleven header lines, G21 G90 and M30.
            "Output: 13 lines, " +
                QString::number(folder.Read("out1.nc").size()) +
                " bytes; shortest feed move none\n"
                "Running time: 0.00 Seconds");
  EXPECT_FALSE(form->PreviewButton->isEnabled());
}

// Whatever the next run comes to, nothing of the last one stays on show.
TEST_F(RunResults, ANewRunClearsTheLastOnesResults) {
  struct Row {
    const char* name;
    const char* edit2;  // nullptr: a new output file
    const char* program;
    const char* status;
  };
  const Row rows[] = {
      {"refused before it starts", "", kSquareCorner, "Conversion Aborted"},
      {"with nothing to move", nullptr, kNoMoves, "Finished"},
      {"whose report is up", nullptr, kUnknownM, "Finished with 1 error"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Run(kUnknownM);  // figures, a report and moves to preview
    ASSERT_FALSE(form->Label15->text().isEmpty());
    ASSERT_FALSE(form->Memo1->toPlainText().isEmpty());
    ASSERT_TRUE(form->PreviewButton->isEnabled());
    platform.messages.clear();
    QString figuresWhileShown = "-", reportWhileShown = "-";
    bool previewWhileShown = true;
    platform.whileMessageShown = [&] {
      figuresWhileShown = form->Label15->text();
      reportWhileShown = form->Memo1->toPlainText();
      previewWhileShown = form->PreviewButton->isEnabled();
    };
    if (row.edit2) {
      form->Edit2->setText(row.edit2);
      form->WrapButton->click();
    } else {
      Run(row.program);
    }
    platform.whileMessageShown = nullptr;
    EXPECT_EQ(form->Label3->text(), row.status);
    if (!platform.messages.empty()) {
      // The report comes before the figures of its own run.
      EXPECT_EQ(figuresWhileShown, "");
      EXPECT_EQ(reportWhileShown.isEmpty(), row.edit2 != nullptr);
      EXPECT_FALSE(previewWhileShown);
    }
    if (row.program == kUnknownM) continue;
    EXPECT_EQ(form->Memo1->toPlainText(), "");
    EXPECT_FALSE(form->PreviewButton->isEnabled());
    EXPECT_EQ(form->Label15->text().isEmpty(), row.edit2 != nullptr);
  }
}

TEST_F(RunResults, ReportPanelListsEveryProblemWithItsLine) {
  EXPECT_TRUE(form->Memo1->isReadOnly());
  EXPECT_EQ(form->Memo1->toPlainText(), "");
  Run(kUnknownM);
  ASSERT_EQ(platform.messages.size(), 1u);  // the message box stays
  EXPECT_EQ(form->Memo1->toPlainText(),
            "Errors (part of the program was not converted):\n"
            "\tUnknown M code M100\n"
            "line 2: Unknown M code M100\n");
}

// All of them, not the first 20 of a kind as on the command line.
TEST_F(RunResults, ReportPanelHoldsEveryLineOfALongReport) {
  std::string program = "G0 X0 Y0 Z60\n";
  for (int i = 0; i < 300; ++i) program += "M100\n";
  Run(program);
  const QStringList lines = form->Memo1->toPlainText().split('\n');
  ASSERT_EQ(lines.size(), 2 + 300 + 1);  // the last line break ends the list
  EXPECT_EQ(lines[1], "\tUnknown M code M100 (300 times)");
  EXPECT_EQ(lines[2], "line 2: Unknown M code M100");
  EXPECT_EQ(lines[301], "line 301: Unknown M code M100");
}

TEST_F(RunResults, AKindBeyondAThousandLinesIsCounted) {
  // 1,200 unknown M codes: the panel and the details list the first 1,000
  // and count the rest, so a huge report keeps the window responsive.
  std::string program = "G0 X0 Y0 Z60\n";
  for (int i = 0; i < 1200; ++i) program += "M100\n";
  Run(program);
  const QStringList lines = form->Memo1->toPlainText().split('\n');
  ASSERT_EQ(lines.size(), 2 + 1000 + 1 + 1);
  EXPECT_EQ(lines[1], "\tUnknown M code M100 (1200 times)");
  EXPECT_EQ(lines[1001], "line 1001: Unknown M code M100");
  EXPECT_EQ(lines[1002], "... and 200 more");
  ASSERT_FALSE(platform.messages.empty());
  EXPECT_EQ(platform.messages.back().details.count('\n'), 1001);
}

TEST_F(RunResults, ANewRunHidesTheLastRunsPreview) {
  Run("G0 X0 Y0 Z60\nG1 Z56 F100\nG1 X10\n");
  TPreviewView* view = OpenPreviewWindow(form.get(), std::make_shared<const TMoveLog>(), TRunFigures{});
  ASSERT_TRUE(view->isVisible());
  Run("G0 X0 Y0 Z60\nG1 Z56 F100\nG1 X20\n");
  EXPECT_FALSE(view->isVisible());
}

TEST_F(RunResults, PreviewButtonHandsOnTheRunsMoves) {
  EXPECT_FALSE(form->PreviewButton->isEnabled());
  bool enabledDuringRun = true;
  platform.whileMessageShown = [&] { enabledDuringRun = form->PreviewButton->isEnabled(); };
  Run(kSquareCorner);
  EXPECT_TRUE(platform.messages.empty());
  ASSERT_TRUE(form->PreviewButton->isEnabled());
  form->PreviewButton->click();
  ASSERT_EQ(platform.previews.size(), 1u);
  EXPECT_EQ(platform.previews[0].owner, form.get());
  EXPECT_TRUE(SameMoves(platform.previews[0].moves, kSquareCornerMoves));
  const TRunFigures& figures = platform.previews[0].figures;
  ASSERT_TRUE(figures.rotation.min && figures.rotation.max);
  EXPECT_DOUBLE_EQ(*figures.rotation.min, -10.0);
  EXPECT_DOUBLE_EQ(*figures.rotation.max, 80.0);
  EXPECT_DOUBLE_EQ(figures.surfaceRadius, 57.29577951308232);
  // A run with a report: disabled while its box is up, enabled after.
  Run(kUnknownM);
  EXPECT_FALSE(enabledDuringRun);
  EXPECT_TRUE(form->PreviewButton->isEnabled());
}

// Errors and warnings are named as such in the status line, the box (its
// title and icon) and the report panel; a run with warnings alone never
// speaks of errors. At Z 20 every feed is 37.3 under the surface, more
// than half its radius (28.6).
TEST_F(RunResults, SeverityNamesStatusBoxAndPanel) {
  const std::string errors = test::kErrorsHeading + "\tUnknown M code M100\n";
  const std::string warnings = test::kWarningsHeading + "\t" + test::kFarAbove + "\n";
  const std::string farAboveLine = "line 2: " + test::kFarAbove + "\n";
  struct Row {
    const char* name;
    const char* program;
    const char* status;
    std::string text;     // the box's and the panel's report; empty: none
    std::string details;  // the lines behind the box's button
    const char* caption;
    TSeverity severity;
  };
  const Row rows[] = {
      {"clean", kSquareCorner, "Finished", "", "", "", TSeverity::svWarning},
      {"warnings only", "G0 X0 Y0 Z20\nG1 X10 F100\n", "Finished with 1 warning", warnings,
       farAboveLine, "Warnings", TSeverity::svWarning},
      {"errors only", kUnknownM, "Finished with 1 error", errors, "line 2: Unknown M code M100\n",
       "Errors", TSeverity::svError},
      {"both", "G0 X0 Y0 Z20\nG1 X10 F100\nM100\n", "Finished with 1 error and 1 warning",
       errors + warnings, "line 3: Unknown M code M100\n" + farAboveLine, "Errors",
       TSeverity::svError},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    platform.messages.clear();
    Run(row.program);
    EXPECT_EQ(form->Label3->text(), row.status);
    EXPECT_EQ(form->Memo1->toPlainText().toStdString(), row.text + row.details);
    if (row.text.empty()) {
      EXPECT_TRUE(platform.messages.empty());
      continue;
    }
    ASSERT_EQ(platform.messages.size(), 1u);
    EXPECT_EQ(platform.messages[0].text.toStdString(), row.text);
    EXPECT_EQ(platform.messages[0].details.toStdString(), row.details);
    EXPECT_EQ(platform.messages[0].caption, row.caption);
    EXPECT_EQ(platform.messages[0].severity, row.severity);
  }
}

// 1743.05 mm along Y (the output's X) at F100 is 17.4305 minutes, 1045.83
// s: the window gives it as the file's header does.
TEST_F(RunResults, RunningTimeAsTheFileGivesIt) {
  Run("G0 X0 Y0 Z56\nG1 Y1743.05 F100\n");
  EXPECT_TRUE(platform.messages.empty());
  EXPECT_TRUE(form->Label15->text().endsWith("\nRunning time: 17 Minutes, 25.83 Seconds"))
      << form->Label15->text().toStdString();
  EXPECT_NE(folder.Read("out1.nc").find(
                "(Total Running Time minimum = 17 Minutes, 25.83 Seconds. )\r\n"),
            std::string::npos);
}

// A run that cannot save its file read the whole program but ends with an
// error before its figures: nothing to preview.
TEST_F(RunResults, FailedSaveLeavesNothingToPreview) {
  Run(kSquareCorner);
  ASSERT_TRUE(form->PreviewButton->isEnabled());
  folder.Write("in.nc", kSquareCorner);
  folder.Write("plain.txt", "");
  form->Edit1->setText(folder.File("in.nc"));
  form->Edit2->setText(folder.File("plain.txt/out.nc"));
  form->WrapButton->click();
  ASSERT_EQ(platform.messages.size(), 1u);
  EXPECT_EQ(form->Label3->text(),
            "Not saved: the folder \"" + folder.File("plain.txt") + "\" does not exist");
  EXPECT_FALSE(form->PreviewButton->isEnabled());
  EXPECT_EQ(form->Label15->text(), "");
}

}  // namespace
}  // namespace torvel
