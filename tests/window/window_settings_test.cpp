// The window's values in "Data.ini" beside the executable: loaded when the
// window is created, stored when it closes.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include "conversion/state.h"
#include "fake_platform.h"
#include "settings/window_settings.h"

namespace torvel {
namespace {

using testing::MakeForm;
using testing::TAppFolder;
using testing::TFakePlatform;

// gtest builds a new fixture for each test. Data.ini therefore carries state only between the
// forms made within one test.
class WindowSettings : public ::testing::Test {
 protected:
  TAppFolder folder;
  TFakePlatform platform;
};

// Before any Data.ini exists the boxes show the defaults, and creating the form writes nothing:
// the file appears only at close.
TEST_F(WindowSettings, FirstStartShowsTheDefaultsAndWritesAllKeys) {
  auto form = MakeForm(platform, folder.Path());
  EXPECT_EQ(form->Edit3->text(), "1.0");
  EXPECT_EQ(form->Edit4->text(), "10");
  EXPECT_EQ(form->Edit5->text(), "0.0");
  EXPECT_EQ(form->Edit6->text(), "7.5");
  EXPECT_EQ(form->Edit7->text(), "0.0");
  EXPECT_EQ(form->ComboBox1->currentText(), "Y");
  EXPECT_EQ(form->ComboBox2->currentText(), "A");
  EXPECT_EQ(form->OpenDialog1.initialFolder, folder.Path());
  EXPECT_FALSE(folder.Exists("Data.ini"));

  form->close();
  // Every key is written in this fixed order. Axis=1 is item 1 of the wrapped-axis list (Y);
  // RotaryAxis=0 is A; ArcCentres=0 and RotaryFeed=0 are the first items of their lists.
  // ArcTolerance is written empty.
  EXPECT_EQ(folder.Read("Data.ini"),
            "[GCodeTorvel]\n"
            "MaxSegmentLength=1.0\n"
            "MaxAngle=10\n"
            "ZAxisCentre=0.0\n"
            "WorkSurface=7.5\n"
            "AAxisCentreZ=0.0\n"
            "InitialDir=" +
                folder.Path().toStdString() +
                "\n"
                "Axis=1\n"
                "RotaryAxis=0\n"
                "ArcCentres=0\n"
                "RotaryFeed=0\n"
                "Machine=generic\n"
                "ArcTolerance=\n");
  EXPECT_TRUE(platform.messages.empty());
}

// With both keys stored, Edit7 shows its own 2 rather than a copy of Edit5's 5.
TEST_F(WindowSettings, StoredOutputAxisZWinsOverTheCopyOfEdit5) {
  folder.Write("Data.ini", "[GCodeTorvel]\nZAxisCentre=5\nAAxisCentreZ=2\n");
  auto form = MakeForm(platform, folder.Path());
  EXPECT_EQ(form->Edit5->text(), "5");
  EXPECT_EQ(form->Edit7->text(), "2");
}

// The text boxes are stored verbatim with no check. An empty box, letters, and spaces round a
// number all come back unchanged. Only the Wrap button validates them.
TEST_F(WindowSettings, ValuesComeBackAsTheyWereLeft) {
  {
    auto form = MakeForm(platform, folder.Path());
    form->Edit3->setText("0.25");
    form->Edit4->clear();
    form->Edit5->setText("-20");
    form->Edit6->setText("abc");
    form->Edit7->setText(" 3 ");
    form->ComboBox1->setCurrentIndex(0);
    // openAnswer is what the fake open dialog returns. Choosing /jobs/lid.nc stores the file's
    // folder, /jobs/ with its slash, as InitialDir.
    platform.openAnswer = "/jobs/lid.nc";
    form->OriginalGCodeButton->click();
    form->close();
  }
  EXPECT_EQ(folder.Read("Data.ini"),
            "[GCodeTorvel]\nMaxSegmentLength=0.25\nMaxAngle=\nZAxisCentre=-20\n"
            "WorkSurface=abc\nAAxisCentreZ= 3 \nInitialDir=/jobs/\nAxis=0\nRotaryAxis=0\n"
            "ArcCentres=0\nRotaryFeed=0\nMachine=generic\nArcTolerance=\n");

  auto form = MakeForm(platform, folder.Path());
  EXPECT_EQ(form->Edit3->text(), "0.25");
  EXPECT_EQ(form->Edit4->text(), "");
  EXPECT_EQ(form->Edit5->text(), "-20");
  EXPECT_EQ(form->Edit6->text(), "abc");
  EXPECT_EQ(form->Edit7->text(), " 3 ");
  // Item 0 was chosen and stored as Axis=0, so X comes back.
  EXPECT_EQ(form->ComboBox1->currentText(), "X");
  EXPECT_EQ(form->OpenDialog1.initialFolder, "/jobs/");

  // The empty angle box stops the next run at its check.
  folder.Write("in.nc", "G0 X0\n");
  form->Edit1->setText(folder.File("in.nc"));
  form->Edit2->setText(folder.File("out.nc"));
  // Both names are set and in.nc exists, so the empty angle box is the first check to fail.
  form->WrapButton->click();
  ASSERT_EQ(platform.messages.size(), 1u);
  EXPECT_EQ(platform.messages[0].text,
            "Please enter a maximum value for the angle subtended by a segment around an arc.\n\n"
            "Conversion Aborted.");
}

// The wrapped axis has no item 5; the rotary axis has no item 3 either,
// but a rotary list without a choice is never shown: it reads as A.
TEST_F(WindowSettings, AnIndexWithoutItemLeavesNoSelection) {
  // Axis=5 leaves the wrapped-axis list without a selection, and that -1 is stored and read back
  // as -1. RotaryAxis=3 is shown as A and stored as 0, so the two lists treat an index past their
  // items differently.
  folder.Write("Data.ini", "[GCodeTorvel]\nAxis=5\nRotaryAxis=3\n");
  {
    auto form = MakeForm(platform, folder.Path());
    EXPECT_EQ(form->ComboBox1->currentIndex(), -1);
    EXPECT_EQ(form->ComboBox2->currentText(), "A");
    form->close();
  }
  const std::string stored = folder.Read("Data.ini");
  EXPECT_NE(stored.find("\nAxis=-1\n"), std::string::npos) << stored;
  EXPECT_NE(stored.find("\nRotaryAxis=0\n"), std::string::npos) << stored;
  auto form = MakeForm(platform, folder.Path());
  EXPECT_EQ(form->ComboBox1->currentIndex(), -1);
  EXPECT_EQ(form->ComboBox2->currentText(), "A");
}

// Values that do not parse as whole numbers give the defaults: Axis index 1 (Y) and RotaryAxis 0
// (A). An integer past the items gives -1 instead.
TEST_F(WindowSettings, IntegersThatAreNotWholeNumbersGiveTheDefaults) {
  folder.Write("Data.ini", "[GCodeTorvel]\nAxis=0.5\nRotaryAxis=A\n");
  auto form = MakeForm(platform, folder.Path());
  EXPECT_EQ(form->ComboBox1->currentIndex(), 1);
  EXPECT_EQ(form->ComboBox2->currentIndex(), 0);
}

TEST_F(WindowSettings, AFailedWriteIsShownAtClose) {
  // The executable's "folder" is a plain file, so Data.ini cannot be made.
  folder.Write("plain.txt", "not a folder");
  const QString appFolder = folder.File("plain.txt");
  // The executable's folder is a plain file. Loading therefore finds no Data.ini and shows the
  // defaults; only the write at close fails.
  auto form = MakeForm(platform, appFolder);
  EXPECT_EQ(form->Edit3->text(), "1.0");
  form->show();
  form->close();
  EXPECT_FALSE(form->isVisible());
  ASSERT_EQ(platform.messages.size(), 1u);
  EXPECT_EQ(platform.messages[0].text, "Unable to write to " + appFolder + "/Data.ini");
  EXPECT_EQ(platform.messages[0].caption, "G Code Torvel Program");
  // The failed write leaves the plain file exactly as it was.
  EXPECT_EQ(folder.Read("plain.txt"), "not a folder");
}

// The section and its keys are matched without regard to case. Other sections, comment lines,
// blank lines, CRLF endings and a semicolon inside a value all survive a load and store.
TEST_F(WindowSettings, HandWrittenFileIsReadExactlyAndKept) {
  const std::string handWritten =
      "; written by hand\r\n"
      "[Other]\r\n"
      "Key=Value;with semicolon\r\n"
      "\r\n"
      "[gcodetorvel]\r\n"
      "maxsegmentlength=0.05\r\n"
      "InitialDir=C:\\Tools\r\n"
      "Axis=0\r\n";
  folder.Write("Data.ini", handWritten);
  auto form = MakeForm(platform, folder.Path());
  EXPECT_EQ(form->Edit3->text(), "0.05");
  EXPECT_EQ(form->Edit4->text(), "10");
  // The backslash is read literally, not as an escape.
  EXPECT_EQ(form->OpenDialog1.initialFolder, "C:\\Tools");
  EXPECT_EQ(form->ComboBox1->currentText(), "X");

  form->close();
  // The key already present is rewritten with the form's own spelling, MaxSegmentLength, in its
  // old place. The section header keeps its lower case. Keys the file lacked are appended to the
  // section in the usual order, ended with CRLF like the rest.
  EXPECT_EQ(folder.Read("Data.ini"),
            "; written by hand\r\n"
            "[Other]\r\n"
            "Key=Value;with semicolon\r\n"
            "\r\n"
            "[gcodetorvel]\r\n"
            "MaxSegmentLength=0.05\r\n"
            "InitialDir=C:\\Tools\r\n"
            "Axis=0\r\n"
            "MaxAngle=10\r\n"
            "ZAxisCentre=0.0\r\n"
            "WorkSurface=7.5\r\n"
            "AAxisCentreZ=0.0\r\n"
            "RotaryAxis=0\r\n"
            "ArcCentres=0\r\n"
            "RotaryFeed=0\r\n"
            "Machine=generic\r\n"
            "ArcTolerance=\r\n");
}

}  // namespace
}  // namespace torvel

namespace torvel {
namespace {

// Only 1 and 2 select Absolute and Relative. A missing key, an index past the items, a negative
// index or text all give Detect. ReadRunSettings sets detectArcCentres for Detect,
// incrementalArcCentres for Relative, and neither for Absolute.
TEST_F(WindowSettings, ArcCentresComeFromDataIniAndGoToTheRun) {
  struct Row {
    const char* ini;
    const char* shown;
    bool detect, incremental;
  };
  const Row rows[] = {
      {"[GCodeTorvel]\nAxis=0\n", "Detect", true, false},  // no key yet
      {"[GCodeTorvel]\nArcCentres=0\n", "Detect", true, false},
      {"[GCodeTorvel]\nArcCentres=1\n", "Absolute", false, false},
      {"[GCodeTorvel]\nArcCentres=2\n", "Relative to arc start", false, true},
      {"[GCodeTorvel]\nArcCentres=3\n", "Detect", true, false},  // no such item
      {"[GCodeTorvel]\nArcCentres=-1\n", "Detect", true, false},
      {"[GCodeTorvel]\nArcCentres=yes\n", "Detect", true, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.ini);
    // Data.ini is rewritten at the start of each row, so no row depends on what the row before
    // left behind.
    folder.Write("Data.ini", row.ini);
    auto form = MakeForm(platform, folder.Path());
    EXPECT_EQ(form->ComboBox3->currentText(), row.shown);
    const RunSettings s = form->ReadRunSettings();
    EXPECT_EQ(s.detectArcCentres, row.detect);
    EXPECT_EQ(s.incrementalArcCentres, row.incremental);
  }
}

TEST_F(WindowSettings, ArcCentresChoiceIsKept) {
  {
    auto form = MakeForm(platform, folder.Path());
    EXPECT_EQ(form->ComboBox3->currentText(), "Detect");
    form->ComboBox3->setCurrentText("Relative to arc start");
    form->close();
  }
  // Relative to arc start is item 2 and is stored by its index.
  EXPECT_NE(folder.Read("Data.ini").find("\nArcCentres=2\n"), std::string::npos);
  auto form = MakeForm(platform, folder.Path());
  EXPECT_EQ(form->ComboBox3->currentText(), "Relative to arc start");
}

}  // namespace
}  // namespace torvel

namespace torvel {
namespace {

// Only RotaryFeed=1 selects inverse time. A missing key, 2 (past the two items) and text all give
// the as-written mode.
TEST_F(WindowSettings, RotaryFeedComesFromDataIniAndGoesToTheRun) {
  struct Row {
    const char* ini;
    const char* shown;
    bool inverseTime;
  };
  const Row rows[] = {
      {"[GCodeTorvel]\nAxis=0\n", "As in the input (F per minute)", false},  // older file
      {"[GCodeTorvel]\nRotaryFeed=0\n", "As in the input (F per minute)", false},
      {"[GCodeTorvel]\nRotaryFeed=1\n", "Inverse time (G93)", true},
      {"[GCodeTorvel]\nRotaryFeed=2\n", "As in the input (F per minute)", false},
      {"[GCodeTorvel]\nRotaryFeed=g93\n", "As in the input (F per minute)", false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.ini);
    folder.Write("Data.ini", row.ini);
    auto form = MakeForm(platform, folder.Path());
    EXPECT_EQ(form->ComboBox4->currentText(), row.shown);
    EXPECT_EQ(form->ReadRunSettings().inverseTimeFeed, row.inverseTime);
  }
}

TEST_F(WindowSettings, RotaryFeedChoiceIsKept) {
  {
    auto form = MakeForm(platform, folder.Path());
    form->ComboBox4->setCurrentText("Inverse time (G93)");
    form->close();
  }
  // The inverse-time item is stored as index 1.
  EXPECT_NE(folder.Read("Data.ini").find("\nRotaryFeed=1\n"), std::string::npos);
  auto form = MakeForm(platform, folder.Path());
  EXPECT_EQ(form->ComboBox4->currentText(), "Inverse time (G93)");
}

}  // namespace
}  // namespace torvel

namespace torvel {
namespace {

TEST_F(WindowSettings, RotaryAxisComesFromDataIniAndGoesToTheRun) {
  struct Row {
    const char* ini;
    const char* shown;
    int runIndex;  // RunSettings::rotaryAxisIndex, as --rotary A, B, C give 0, 1, 2
  };
  // An index past the items, a negative one and a letter all show A and give run index 0.
  const Row rows[] = {
      {"[GCodeTorvel]\nAxis=0\n", "A", 0},  // no key yet
      {"[GCodeTorvel]\nRotaryAxis=0\n", "A", 0},
      {"[GCodeTorvel]\nRotaryAxis=1\n", "B", 1},
      {"[GCodeTorvel]\nRotaryAxis=2\n", "C", 2},
      {"[GCodeTorvel]\nRotaryAxis=3\n", "A", 0},  // no such item
      {"[GCodeTorvel]\nRotaryAxis=-1\n", "A", 0},
      {"[GCodeTorvel]\nRotaryAxis=C\n", "A", 0},  // a letter is no item number
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.ini);
    folder.Write("Data.ini", row.ini);
    auto form = MakeForm(platform, folder.Path());
    EXPECT_EQ(form->ComboBox2->currentText(), row.shown);
    EXPECT_EQ(form->ReadRunSettings().rotaryAxisIndex, row.runIndex);
  }
}

TEST_F(WindowSettings, RotaryAxisChoiceIsKept) {
  struct Row {
    const char* chosen;
    const char* stored;
  };
  // C first: each row starts from the file the row before left.
  const Row rows[] = {
      {"C", "\nRotaryAxis=2\n"}, {"B", "\nRotaryAxis=1\n"}, {"A", "\nRotaryAxis=0\n"}};
  // Starting at C means the first row moves away from the default A, so a choice that was never
  // stored would show A and fail.
  for (const Row& row : rows) {
    SCOPED_TRACE(row.chosen);
    {
      auto form = MakeForm(platform, folder.Path());
      form->ComboBox2->setCurrentText(row.chosen);
      form->close();
    }
    const std::string stored = folder.Read("Data.ini");
    EXPECT_NE(stored.find(row.stored), std::string::npos) << stored;
    auto form = MakeForm(platform, folder.Path());
    EXPECT_EQ(form->ComboBox2->currentText(), row.chosen);
  }
}

}  // namespace
}  // namespace torvel

namespace torvel {
namespace {

// The machine is kept by its name, so that a row added to the table moves
// no one's choice; a name the list does not hold is the generic output.
TEST_F(WindowSettings, MachineComesFromDataIniAndGoesToTheRun) {
  // The run receives the same lower-case name the list shows, whatever case Data.ini used. A
  // number is not taken as a row index.
  struct Row {
    const char* ini;
    const char* machine;
  };
  const Row rows[] = {
      {"[GCodeTorvel]\nAxis=0\n", "generic"},  // an older file
      {"[GCodeTorvel]\nMachine=grbl\n", "grbl"},
      {"[GCodeTorvel]\nMachine=GRBL-Y-Port\n", "grbl-y-port"},  // any case, as the option
      {"[GCodeTorvel]\nMachine=haas\n", "haas"},
      {"[GCodeTorvel]\nMachine=fanuc\n", "generic"},  // no such row
      {"[GCodeTorvel]\nMachine=\n", "generic"},
      {"[GCodeTorvel]\nMachine=2\n", "generic"},  // not an index
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.ini);
    folder.Write("Data.ini", row.ini);
    auto form = MakeForm(platform, folder.Path());
    EXPECT_EQ(form->ComboBox5->currentText(), row.machine);
    EXPECT_EQ(form->ReadRunSettings().machine, row.machine);
  }
}

TEST_F(WindowSettings, MachineChoiceIsKept) {
  {
    auto form = MakeForm(platform, folder.Path());
    EXPECT_EQ(form->ComboBox5->currentText(), "generic");
    form->ComboBox5->setCurrentText("grbl-y-port");
    form->close();
  }
  // The machine is stored by its name, not by a position in the list.
  EXPECT_NE(folder.Read("Data.ini").find("\nMachine=grbl-y-port\n"), std::string::npos);
  auto form = MakeForm(platform, folder.Path());
  EXPECT_EQ(form->ComboBox5->currentText(), "grbl-y-port");
}

// Choosing a machine brings its feed mode (inverse time wherever it has
// G93); one read from Data.ini keeps the feed mode saved beside it.
TEST_F(WindowSettings, ChoosingAMachineSetsItsFeedMode) {
  // The loaded grbl machine does not change the feed mode stored beside it: RotaryFeed=0 stays.
  folder.Write("Data.ini", "[GCodeTorvel]\nMachine=grbl\nRotaryFeed=0\n");
  auto form = MakeForm(platform, folder.Path());
  EXPECT_EQ(form->ComboBox4->currentIndex(), kRotaryFeedAsWritten);
  // setCurrentIndex does not emit activated, which Qt sends only for a user's choice. The lambda
  // emits it so the form reacts as it would to the user.
  const auto choose = [&](const char* machine) {
    const int index = form->ComboBox5->findText(machine);
    form->ComboBox5->setCurrentIndex(index);
    emit form->ComboBox5->activated(index);
  };
  choose("haas");
  EXPECT_EQ(form->ComboBox4->currentIndex(), kRotaryFeedInverseTime);
  EXPECT_TRUE(form->ReadRunSettings().inverseTimeFeed);
  choose("generic");
  EXPECT_EQ(form->ComboBox4->currentIndex(), kRotaryFeedAsWritten);
  // The user may still choose the other.
  choose("linuxcnc");
  // A feed mode chosen after the machine stays chosen, and the run takes the list's setting rather
  // than the machine's.
  form->ComboBox4->setCurrentIndex(kRotaryFeedAsWritten);
  EXPECT_FALSE(form->ReadRunSettings().inverseTimeFeed);
}

}  // namespace
}  // namespace torvel
