// The Wrap button: the conversion run driven through the window.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QScreen>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include "app/report_dialog.h"
#include "fake_platform.h"
#include "tests/test_support.h"

namespace torvel {
namespace {

using testing::FillSettings;
using testing::MakeForm;
using testing::TAppFolder;
using testing::TFakePlatform;

// The nine controls a run disables, in the order it disables them.
std::vector<QWidget*> RunControls(TTorvelForm& f) {
  // The tests count enabled controls in this list: 9 means the run has not disabled them (or has
  // restored them), and 0 means the run holds all of them.
  return {f.WrapButton,     f.OriginalGCodeButton,
          f.NewGCodeButton, f.HelpButton,
          f.CloseButton,    f.Edit1,
          f.Edit2,          f.Edit3,
          f.Edit4};
}

// The controls a run leaves enabled.
std::vector<QWidget*> OtherControls(TTorvelForm& f) {
  // These seven stay enabled while the run holds the window. ComboBox5 is in neither list.
  return {f.Edit5, f.Edit6, f.Edit7, f.ComboBox1, f.ComboBox2, f.ComboBox3, f.ComboBox4};
}

int EnabledCount(const std::vector<QWidget*>& controls) {
  int n = 0;
  // isEnabled is also false when a parent widget is disabled, so this counts what the user could
  // actually use.
  for (QWidget* c : controls) n += c->isEnabled() ? 1 : 0;
  return n;
}

class Wrap : public ::testing::Test {
 protected:
  // The axis at Z 0 and the surface at Z 7.5 give a radius of 7.5. One degree of it is 7.5 × π /
  // 180 ≈ 0.1309 mm.
  Wrap() {
    // The settings of the complete run: X wrapped onto A, axis at Z 0, work
    // surface at Z 7.5, so 0.1308996938995747 mm per degree.
    FillSettings(*form, test::ExampleSettings());
  }

  // Edit1 holds the input name and Edit2 the output name.
  void UseFiles(const QString& input, const QString& output) {
    form->Edit1->setText(input);
    form->Edit2->setText(output);
  }

  TAppFolder folder;
  TFakePlatform platform;
  // The form is declared after folder and platform, so they are built before it and outlive it.
  std::unique_ptr<TTorvelForm> form = MakeForm(platform, folder.Path());
};

const char kNeedNames[] = "Need two file names\n\nConversion Aborted.";
const char kSameNames[] = "Both file names the same\n\nConversion Aborted.";
// Sentences are never broken by a line break: the box wraps them.
const char kNoSegment[] =
    "Please enter a maximum value for the segment length of an arc.\n\nConversion Aborted.";
const char kNoAngle[] =
    "Please enter a maximum value for the angle subtended by a segment around an arc.\n\n"
    "Conversion Aborted.";
const char kSameHeight[] =
    "The nominal work Z is the same height as the axis, so the nominal work perimeter is "
    "zero.\n\nConversion Aborted.";
// Unlike the other refusals, this one ends with "Please check" rather than "Conversion Aborted."
const char kNoInput[] = "The input file does not exist.\n\nPlease check";
// "{output}" stands for the output box's file name, which the refusal names.
const char kOutputExists[] =
    "The converted file \"{output}\" exists already, and a file is never overwritten.\n\n"
    "Please delete it or choose another name for the converted file.\n\nConversion Aborted.";

// The cases fix the order of the checks. Names come first: both boxes empty fail there despite
// equal heights. Then the same file, the empty segment box, the empty angle box, equal heights
// compared as numbers (5 and 5.0), number parsing, ranges, and last the files. A missing input is
// reported even when the output also exists. The segment must lie in (0, 1000000000] and the angle
// in (0, 180).
TEST_F(Wrap, ValidationStopsTheRunWithItsMessage) {
  folder.Write("in.nc", "G0 X0\n");
  folder.Write("old.nc", "kept");
  const QString in = folder.File("in.nc");
  const QString out = folder.File("out.nc");
  const QString missing = folder.File("missing.nc");
  const QString old = folder.File("old.nc");
  struct TCase {
    const char* name;
    QString edit1, edit2;
    const char* edit3;
    const char* edit4;
    const char* edit5;
    const char* edit6;
    const char* message;
  };
  const TCase cases[] = {
      {"both file boxes empty", "", "", "", "", "5", "5", kNeedNames},
      {"output box empty", in, "", "1.0", "10", "0", "7.5", kNeedNames},
      // The same file as the file system tells: another spelling of its name.
      {"the same file under another spelling", in, folder.File("./in.nc"), "1.0", "10", "0",
       "7.5", kSameNames},
      {"segment box empty", in, out, "", "10", "0", "7.5", kNoSegment},
      {"angle box empty", in, out, "1.0", "", "0", "7.5", kNoAngle},
      {"5 and 5.0 are the same height", in, out, "1.0", "10", "5", "5.0", kSameHeight},
      // Every number box is checked as the command line checks its option.
      {"empty axis box", in, out, "1.0", "10", "", "0",
       "Z value of Wrapped Axis Centreline in Input File (mm) needs a number, not \"\".\n\n"
       "Conversion Aborted."},
      {"axis box with letters", in, out, "1.0", "10", "abc", "7.5",
       "Z value of Wrapped Axis Centreline in Input File (mm) needs a number, not \"abc\".\n\n"
       "Conversion Aborted."},
      {"surface box empty", in, out, "1.0", "10", "0", "",
       "Z Value of nominal work surface in Input File (mm) needs a number, not \"\".\n\n"
       "Conversion Aborted."},
      {"segment box with letters", in, out, "abc", "10", "0", "7.5",
       "Max Segment Length (mm) needs a number, not \"abc\".\n\nConversion Aborted."},
      {"segment box zero", in, out, "0", "10", "0", "7.5",
       "Max Segment Length (mm) must be greater than 0 and at most 1000000000 mm, not 0.\n\n"
       "Conversion Aborted."},
      {"segment box negative", in, out, "-1", "10", "0", "7.5",
       "Max Segment Length (mm) must be greater than 0 and at most 1000000000 mm, not -1.\n\n"
       "Conversion Aborted."},
      {"angle box with letters", in, out, "1.0", "ten", "0", "7.5",
       "Max Arc Angle (Degrees) needs a number, not \"ten\".\n\nConversion Aborted."},
      {"angle box zero", in, out, "1.0", "0", "0", "7.5",
       "Max Arc Angle (Degrees) must be greater than 0 and less than 180 degrees, not 0.\n\n"
       "Conversion Aborted."},
      {"angle box negative", in, out, "1.0", "-5", "0", "7.5",
       "Max Arc Angle (Degrees) must be greater than 0 and less than 180 degrees, not -5.\n\n"
       "Conversion Aborted."},
      {"angle box a half turn", in, out, "1.0", "180", "0", "7.5",
       "Max Arc Angle (Degrees) must be greater than 0 and less than 180 degrees, not 180.\n\n"
       "Conversion Aborted."},
      {"input missing", missing, out, "1.0", "10", "0", "7.5", kNoInput},
      {"output exists", in, old, "1.0", "10", "0", "7.5", kOutputExists},
      {"input missing and output exists", missing, old, "1.0", "10", "0", "7.5", kNoInput},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    platform.messages.clear();
    UseFiles(c.edit1, c.edit2);
    form->Edit3->setText(c.edit3);
    form->Edit4->setText(c.edit4);
    form->Edit5->setText(c.edit5);
    form->Edit6->setText(c.edit6);
    int enabledDuringMessage = -1;
    // The lambda runs while the fake message is up and records whether the run had disabled
    // anything by then.
    platform.whileMessageShown = [&] { enabledDuringMessage = EnabledCount(RunControls(*form)); };
    form->WrapButton->click();
    ASSERT_EQ(platform.messages.size(), 1u);
    QString message = c.message;
    // The refusal names the output as typed in Edit2, not a resolved path.
    message.replace("{output}", form->Edit2->text());
    EXPECT_EQ(platform.messages[0].text, message);
    EXPECT_EQ(platform.messages[0].caption, "Warning");
    EXPECT_EQ(enabledDuringMessage, 9);  // nothing was disabled
    EXPECT_EQ(form->Label3->text(), "Conversion Aborted");
    EXPECT_EQ(EnabledCount(RunControls(*form)), 9);
    // No refusal creates out.nc, and the earlier old.nc keeps its content.
    EXPECT_FALSE(folder.Exists("out.nc"));
  }
  EXPECT_EQ(folder.Read("old.nc"), "kept");
}

// The worked example cuts at Z-1, 1 mm past the centreline at Z 0, on
// lines 4 and 5: two warnings, in a box of warnings, that end the run
// "Finished" all the same.
TEST_F(Wrap, CompleteRunWritesTheOutputAndEndsFinished) {
  folder.Write("in.nc", test::kExampleProgram);
  UseFiles(folder.File("in.nc"), folder.File("in Wrapped.nc"));
  form->WrapButton->click();
  ASSERT_EQ(platform.messages.size(), 1u);
  // The two identical warnings are grouped as one line with "(2 lines)". The details give each
  // line number.
  EXPECT_EQ(platform.messages[0].text.toStdString(),
            test::kWarningsHeading + "\t" + test::kExampleCentreline + " (2 lines)\n");
  EXPECT_EQ(platform.messages[0].caption, "Warnings");
  EXPECT_EQ(platform.messages[0].severity, TSeverity::svWarning);
  EXPECT_EQ(platform.messages[0].details.toStdString(),
            "line 4: " + test::kCentreline + "\nline 5: " + test::kCentreline + "\n");
  // Warnings still end the run as finished, and the status counts them.
  EXPECT_EQ(form->Label3->text(), "Finished with 2 warnings");
  EXPECT_EQ(EnabledCount(RunControls(*form)), 9);
  EXPECT_EQ(folder.Read("in Wrapped.nc"), test::ExampleOutput());
}

// A surface below the axis mirrors the work: the user is asked whether to
// go on, and No leaves nothing written.
TEST_F(Wrap, SurfaceBelowTheAxisAsksWhetherToGoOn) {
  folder.Write("in.nc", "G0 Z1\n");
  // The axis at 10 lies above the surface at 7.5, which triggers the question.
  form->Edit5->setText("10");
  form->Edit6->setText("7.5");
  struct Row {
    bool yes;
    const char* output;
    const char* status;
  };
  const Row rows[] = {{true, "yes.nc", "Finished"}, {false, "no.nc", "Conversion Cancelled"}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.output);
    platform.questions.clear();
    platform.yesAnswer = row.yes;
    int enabledDuringQuestion = -1;
    platform.whileMessageShown = [&] { enabledDuringQuestion = EnabledCount(RunControls(*form)); };
    UseFiles(folder.File("in.nc"), folder.File(row.output));
    form->WrapButton->click();
    ASSERT_EQ(platform.questions.size(), 1u);
    EXPECT_EQ(platform.questions[0].text,
              "The nominal work Z is below the axis: the work is hollowed out, and the toolpath "
              "will be mirrored about the axis.\n\nConvert anyway?");
    EXPECT_EQ(platform.questions[0].caption, "Warning");
    // The question comes before the controls are disabled, so all nine are still enabled.
    EXPECT_EQ(enabledDuringQuestion, 9);  // asked before the run holds the window
    EXPECT_TRUE(platform.messages.empty());
    EXPECT_EQ(form->Label3->text(), row.status);
    // Yes converts and writes the file; No writes nothing.
    EXPECT_EQ(folder.Exists(row.output), row.yes);
  }
}

TEST_F(Wrap, UnlistedMCodeIsReported) {
  // M100 is not a listed M code. It is reported as an error, yet the run still writes the output.
  folder.Write("in.nc", "G0 X0 Y0 Z5\nM100\nM30\n");
  UseFiles(folder.File("in.nc"), folder.File("out.nc"));
  int runControlsEnabled = -1;
  int otherControlsEnabled = -1;
  QString statusDuringReport;
  platform.whileMessageShown = [&] {
    runControlsEnabled = EnabledCount(RunControls(*form));
    otherControlsEnabled = EnabledCount(OtherControls(*form));
    statusDuringReport = form->Label3->text();
  };
  form->WrapButton->click();
  ASSERT_EQ(platform.messages.size(), 1u);
  EXPECT_EQ(platform.messages[0].text,
            "Errors (part of the program was not converted):\n\tUnknown M code M100\n");
  EXPECT_EQ(platform.messages[0].caption, "Errors");
  EXPECT_EQ(platform.messages[0].severity, TSeverity::svError);
  // The report is shown before the run releases the window: the nine run controls are disabled,
  // the other seven are not, and the final status is already set.
  EXPECT_EQ(runControlsEnabled, 0);  // shown while the run still holds the window
  EXPECT_EQ(otherControlsEnabled, 7);
  EXPECT_EQ(statusDuringReport, "Finished with 1 error");
  EXPECT_EQ(form->Label3->text(), "Finished with 1 error");
  EXPECT_EQ(EnabledCount(RunControls(*form)), 9);
  // The unknown code is copied into the output as a comment, (M100), and every line ends with
  // CRLF.
  EXPECT_EQ(folder.Read("out.nc"),
            "(G Code Wrapped by the Quennow GCodeTorvel Program.)\r\n"
            "(Wrapping a flat toolpath around a rotary axis - torvel)\r\n"
            "(Max Straight segment length = 1.0000mm)\r\n"
            "(Max arc angle of segment around centre = 10.0000degrees)\r\n"
            "(Note: All dimensions are converted to mm)\r\n"
            "(Total Running Time minimum = 0.00 Seconds. )\r\n"
            "(Original file Axis height Z = 0.0000)\r\n"
            "(Original file Nominal Work height Z = 7.5000)\r\n"
            "(This file Axis height Z = 0.0000)\r\n"
            "(X axis is wrapped...)\r\n"
            "(...onto the A axis)\r\n"
            "G0 X0.0000 Z5.0000 A0.0000\r\n"
            "(M100)\r\n"
            "M30\r\n");
}

TEST_F(Wrap, FailedSaveLeavesTheWindowUsableAndNoFile) {
  folder.Write("in.nc", "G0 X0\n");
  // The output's folder is a plain file, so the save fails (also as root).
  folder.Write("plain.txt", "");
  const QString output = folder.File("plain.txt/out.nc");
  UseFiles(folder.File("in.nc"), output);
  form->WrapButton->click();
  ASSERT_EQ(platform.messages.size(), 1u);
  EXPECT_TRUE(platform.messages[0].text.startsWith("Cannot write \"" + output + "\""))
      << platform.messages[0].text.toStdString();
  EXPECT_EQ(platform.messages[0].caption, "G Code Torvel Program");
  // What failed, not the stale "Saving File".
  EXPECT_EQ(form->Label3->text(),
            "Not saved: the folder \"" + folder.File("plain.txt") + "\" does not exist");
  EXPECT_EQ(EnabledCount(RunControls(*form)), 9);
  // The folder holds only what the test made, so the failed save leaves no partial or temporary
  // file.
  EXPECT_EQ(folder.Entries(), QStringList({"in.nc", "plain.txt"}));
  EXPECT_EQ(folder.Read("plain.txt"), "");
}

TEST_F(Wrap, UnreadableInputLeavesTheWindowUsable) {
  // A folder passes the existence check but cannot be read as a file.
  const QString input = folder.File("jobs");
  ASSERT_TRUE(QDir(folder.Path()).mkdir("jobs"));
  UseFiles(input, folder.File("out.nc"));
  form->WrapButton->click();
  ASSERT_EQ(platform.messages.size(), 1u);
  EXPECT_TRUE(platform.messages[0].text.startsWith("Cannot read \"" + input + "\""))
      << platform.messages[0].text.toStdString();
  // The status stays at the last step reached, Opening File, while the controls are released
  // again.
  EXPECT_EQ(form->Label3->text(), "Opening File");
  EXPECT_EQ(EnabledCount(RunControls(*form)), 9);
  EXPECT_FALSE(folder.Exists("out.nc"));
}

// Records the status text each time the status label is really painted.
class TPaintRecorder : public QObject {
 public:
  // Consecutive equal texts are recorded once, so the list shows each change of the status rather
  // than every repaint.
  QStringList painted;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint) {
      // The cast holds only because this filter is installed on Label3 alone.
      const QString text = static_cast<QLabel*>(watched)->text();
      if (painted.isEmpty() || painted.back() != text) painted << text;
    }
    // Returning false lets the label paint as usual; the filter only watches.
    return false;
  }
};

TEST_F(Wrap, StatusIsPaintedWhileTheRunHoldsTheWindow) {
  std::string program;
  // 2500 lines make the progress show 0, 1000 and 2000. Without the run's own repaints none of
  // these would be recorded, since no event loop runs during the click.
  for (int i = 0; i < 2500; ++i) program += "G1 X" + std::to_string(i % 7) + "\n";
  folder.Write("in.nc", program);
  UseFiles(folder.File("in.nc"), folder.File("out.nc"));
  form->show();
  // The paints from show are flushed before the filter goes on, so the record starts with paints
  // the run causes.
  QCoreApplication::processEvents();
  TPaintRecorder recorder;
  form->Label3->installEventFilter(&recorder);
  form->WrapButton->click();  // no event loop runs until it returns
  form->Label3->removeEventFilter(&recorder);
  // The first repaint, after the controls are disabled, shows the old text.
  EXPECT_EQ(recorder.painted,
            QStringList({"", "Opening File", "Checking the file", "Running through the file",
                         "Line 0 of 2500", "Line 1000 of 2500", "Line 2000 of 2500", "Saving File",
                         "Clearing Memory", "Finished"}));
}

}  // namespace
}  // namespace torvel

namespace torvel {
namespace {

// The arc-centres list reaches the run. A quarter circle whose I, J are
// relative to its start, at 1 mm a degree (surface at 180 / pi) and two
// segments: relative about (0, 0); absolute about (-10, 0), where its end
// is off the circle.
TEST_F(Wrap, ArcCentresChoiceReachesTheRun) {
  struct Row {
    const char* item;
    QString status;
    QString report;  // empty: none
    bool headerLine;
  };
  const Row rows[] = {
      {"Detect", "Finished. Arc centres read as relative to the arc start (detected)", "", true},
      {"Relative to arc start", "Finished", "", false},
      {"Absolute", "Finished with 1 error",
       QString::fromStdString(test::kErrorsHeading + "\t" + test::kOffCircle + "\n"), false},
  };
  // The start is (10, 0). Read relative, the centre is (0, 0), and both ends lie 10 from it. Read
  // absolute, the centre is (-10, 0): the start lies 20 from it, the end √200 ≈ 14.14, so the end
  // is off the circle.
  folder.Write("in.nc", "G0 X10 Y0\nG3 X0 Y10 I-10 J0\n");
  // A 10 mm segment limit and a 100-degree angle limit split the 15.71 mm quarter circle into two
  // 45-degree segments.
  form->Edit3->setText("10");
  form->Edit4->setText("100");
  form->Edit6->setText("57.29577951308232");
  for (const Row& row : rows) {
    SCOPED_TRACE(row.item);
    platform.messages.clear();
    // Each row writes its own file, because an existing output would be refused.
    const QString output = QString("out ") + row.item + ".nc";
    UseFiles(folder.File("in.nc"), folder.File(output));
    form->ComboBox3->setCurrentText(row.item);
    form->WrapButton->click();
    EXPECT_EQ(form->Label3->text(), row.status);
    if (row.report.isEmpty()) {
      EXPECT_TRUE(platform.messages.empty());
    } else {
      ASSERT_EQ(platform.messages.size(), 1u);
      EXPECT_EQ(platform.messages[0].text, row.report);
    }
    const std::string written = folder.Read(output);
    // Only Detect adds the header line and the note in the status. Its output otherwise matches
    // the relative reading.
    EXPECT_EQ(written.find("(Arc centres read as relative to the arc start, detected)\r\n") !=
                  std::string::npos,
              row.headerLine);
    // 7.0711 is 10 × cos 45°, the midpoint of the arc when it is read relative to its start.
    const std::string relativeEnd = "G1 X7.0711 A7.0711\r\nG1 X10.0000 A0.0000\r\n";
    EXPECT_EQ(written.find(relativeEnd) != std::string::npos, row.report.isEmpty());
  }
}

}  // namespace
}  // namespace torvel

namespace torvel {
namespace {

// 10 mm round the bar at 100 mm/min on the surface is 0.1 minute: F10.
TEST_F(Wrap, RotaryFeedChoiceReachesTheRun) {
  folder.Write("in.nc", "G0 X0 Y0 Z20\nG1 X10 F100\nM30\n");
  // The surface at 20 above the axis at 0 turns 10 mm of X into 0.5 radian, 28.6479 degrees.
  form->Edit6->setText("20");
  form->ComboBox1->setCurrentText("X");
  for (const char* item : {"As in the input (F per minute)", "Inverse time (G93)"}) {
    SCOPED_TRACE(item);
    // Each item writes its own output, so the second run is not refused for an existing file.
    const QString output = QString("out ") + (item[0] == 'A' ? "a" : "i") + ".nc";
    UseFiles(folder.File("in.nc"), folder.File(output));
    form->ComboBox4->setCurrentText(item);
    form->WrapButton->click();
    EXPECT_EQ(form->Label3->text(), "Finished");
    const std::string written = folder.Read(output);
    const bool inverse = item[0] == 'I';
    // Inverse time turns F100 over 10 mm into 0.1 minute, written as F10 between G93 and G94. The
    // other mode keeps F100.
    EXPECT_EQ(written.find("G93\nG1 F10 A28.6479\r\nG94 M30\r\n") != std::string::npos, inverse);
    EXPECT_EQ(written.find("G1 F100 A28.6479\r\nM30\r\n") != std::string::npos, !inverse);
  }
}

}  // namespace
}  // namespace torvel

namespace torvel {
namespace {

// 300 problems: the box holds the grouped report, the details every line.
TEST_F(Wrap, ReportBoxStaysShortAndDetailsListEveryProblem) {
  std::string program;
  for (int i = 0; i < 300; ++i) program += "M100\n";
  folder.Write("in.nc", program);
  UseFiles(folder.File("in.nc"), folder.File("out.nc"));
  form->WrapButton->click();
  ASSERT_EQ(platform.messages.size(), 1u);
  // All 300 identical errors are grouped into one line with "(300 times)".
  EXPECT_EQ(platform.messages[0].text,
            "Errors (part of the program was not converted):\n\tUnknown M code M100 (300 times)\n");
  EXPECT_EQ(platform.messages[0].caption, "Errors");
  QStringList details = platform.messages[0].details.split('\n');
  // Splitting on each line break leaves an empty piece after the last one: 300 lines make 301
  // pieces.
  ASSERT_EQ(details.size(), 301);  // the last line break ends the list
  EXPECT_EQ(details.takeLast(), "");
  for (int line = 1; line <= 300; ++line) {
    SCOPED_TRACE(line);
    EXPECT_EQ(details[line - 1], QString("line %1: Unknown M code M100").arg(line));
  }
}

// section('\n', 0, 24) takes the first 25 lines without their final break, so a 25-line text
// passes unchanged. The 30-line text is cut to 24 lines plus the line pointing to the details.
TEST(ReportText, LongReportsAreCutForTheBox) {
  QString thirty;
  for (int i = 1; i <= 30; ++i) thirty += QString("\tkind %1\n").arg(i);
  QString cut;
  for (int i = 1; i <= 24; ++i) cut += QString("\tkind %1\n").arg(i);
  cut += "... see the details\n";
  struct Row {
    const char* name;
    QString text;
    QString shown;
  };
  const Row rows[] = {
      {"short", "The following Error was encountered:\n\tZero size arc met.\n",
       "The following Error was encountered:\n\tZero size arc met.\n"},
      {"25 lines stay", thirty.section('\n', 0, 24) + "\n", thirty.section('\n', 0, 24) + "\n"},
      {"30 lines", thirty, cut},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    EXPECT_EQ(CapReportText(r.text, kReportBoxLines), r.shown);
  }
}

// The real box: the stop icon for errors, the warning icon for warnings,
// and the title it is given.
TEST(ReportText, BoxIconFollowsTheSeverity) {
  struct Row {
    TSeverity severity;
    QMessageBox::Icon icon;
  };
  const Row rows[] = {{TSeverity::svError, QMessageBox::Critical},
                      {TSeverity::svWarning, QMessageBox::Warning}};
  for (const Row& row : rows) {
    SCOPED_TRACE(static_cast<int>(row.severity));
    const QString caption = ReportCaption(row.severity);
    QMessageBox::Icon shown = QMessageBox::NoIcon;
    QString title;
    // The timer fires inside the modal box's own event loop. It reads the icon and title, then
    // accepts the box so ShowReport returns.
    QTimer::singleShot(0, [&] {
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        shown = box->icon();
        title = box->windowTitle();
        box->accept();
      }
    });
    TQtFormPlatform platform;
    // The real platform shows a real QMessageBox, not the fake's record.
    platform.ShowReport(nullptr, "report", caption, QString(), row.severity);
    EXPECT_EQ(shown, row.icon);
    EXPECT_EQ(title, row.severity == TSeverity::svError ? "Errors" : "Warnings");
  }
}

TEST(ReportText, DetailsDialogScrollsAndFitsTheScreen) {
  QString lines;
  // 5000 lines would be far taller than any screen if the dialog grew to fit its text.
  for (int i = 1; i <= 5000; ++i) lines += QString("line %1: Zero size arc met.\n").arg(i);
  TReportDialog dialog(nullptr, "Warning", lines);
  EXPECT_EQ(dialog.windowTitle(), "Warning");
  EXPECT_TRUE(dialog.List()->isReadOnly());
  // The list holds the text exactly, and the dialog's size is capped by the screen's available
  // area.
  EXPECT_EQ(dialog.List()->toPlainText(), lines);
  const QScreen* screen = QGuiApplication::primaryScreen();
  ASSERT_NE(screen, nullptr);
  EXPECT_LE(dialog.height(), screen->availableGeometry().height());
  EXPECT_LE(dialog.width(), screen->availableGeometry().width());
}

}  // namespace
}  // namespace torvel

namespace torvel {
namespace {

// X wrapped onto a surface 20 above the axis: 10 mm round the bar is 0.5
// radian, 28.64789 degrees. For a rotary on a grbl board's Y port it is
// written as Y to 3 decimals, every line ended with LF alone.
TEST_F(Wrap, MachineChoiceReachesTheRun) {
  folder.Write("in.nc", "G0 X0 Y0 Z20\nG1 X10 F100\nM30\n");
  form->Edit6->setText("20");
  form->ComboBox1->setCurrentText("X");
  // On grbl-y-port the rotary word is Y, written to 3 decimals: 28.64789 rounds to 28.648.
  form->ComboBox5->setCurrentText("grbl-y-port");
  UseFiles(folder.File("in.nc"), folder.File("out.nc"));
  form->WrapButton->click();
  EXPECT_EQ(form->Label3->text(), "Finished");
  const std::string written = folder.Read("out.nc");
  // No CR appears anywhere in the output, so every line ends with LF alone.
  EXPECT_EQ(written.find('\r'), std::string::npos);
  EXPECT_NE(written.find("(...onto the A axis)\n"
                         "(Machine: grbl-y-port, rotary word Y, direction standard)\n"
                         "G0 X0.000 Z20.000 Y0.000\n"
                         "G1 F100 Y28.648\n"
                         "M30\n"),
            std::string::npos)
      << written;
}

}  // namespace
}  // namespace torvel
