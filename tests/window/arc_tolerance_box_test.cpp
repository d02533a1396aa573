// The arc tolerance box: below the Machine list, kept in Data.ini, checked
// as the command line checks --tolerance, and the figures it leads to.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "fake_platform.h"
#include "tests/test_support.h"

namespace torvel {
namespace {

using testing::FillSettings;
using testing::MakeForm;
using testing::TAppFolder;
using testing::TFakePlatform;

class ArcToleranceBox : public ::testing::Test {
 protected:
  TAppFolder folder;
  TFakePlatform platform;
};

// Below the Machine list, in the column of the buttons, clear of every
// other control; its two-line caption fits its label.
TEST_F(ArcToleranceBox, StandsBelowTheMachineListClearOfTheOthers) {
  auto form = MakeForm(platform, folder.Path());
  EXPECT_GT(form->Edit8->y(), form->ComboBox5->geometry().bottom());
  EXPECT_EQ(form->Edit8->x(), form->HelpButton->x());
  for (QWidget* mine : {static_cast<QWidget*>(form->Edit8), static_cast<QWidget*>(form->Label17)}) {
    for (QObject* child : form->children()) {
      auto* other = qobject_cast<QWidget*>(child);
      if (!other || other == form->Edit8 || other == form->Label17) continue;
      EXPECT_FALSE(mine->geometry().intersects(other->geometry())) << other->objectName().toStdString();
    }
  }
  const QRect needed = QFontMetrics(form->Label17->font())
                           .boundingRect(QRect(0, 0, form->Label17->width(), 1000),
                                         Qt::TextWordWrap | form->Label17->alignment(),
                                         form->Label17->text());
  EXPECT_LE(needed.width(), form->Label17->width());
  EXPECT_LE(needed.height(), form->Label17->height());
}

// Kept as typed under ArcTolerance; a missing key is no tolerance.
TEST_F(ArcToleranceBox, ComesFromDataIniAndGoesToTheRun) {
  struct Row {
    const char* ini;
    const char* box;
  };
  const Row rows[] = {
      {"[GCodeTorvel]\nAxis=0\n", ""},  // an older file: none
      {"[GCodeTorvel]\nArcTolerance=0.002\n", "0.002"},
      {"[GCodeTorvel]\nArcTolerance=\n", ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.ini);
    folder.Write("Data.ini", row.ini);
    auto form = MakeForm(platform, folder.Path());
    EXPECT_EQ(form->Edit8->text(), row.box);
    EXPECT_EQ(form->ReadRunSettings().tolerance, row.box);
  }
  {
    auto form = MakeForm(platform, folder.Path());
    form->Edit8->setText("0.005");
    form->close();
  }
  EXPECT_NE(folder.Read("Data.ini").find("\nArcTolerance=0.005\n"), std::string::npos);
  auto form = MakeForm(platform, folder.Path());
  EXPECT_EQ(form->Edit8->text(), "0.005");
}

// With a tolerance the limit boxes may be left empty; a tolerance that is
// no positive number is refused by the box's name; without one an empty
// limit box is refused as before.
TEST_F(ArcToleranceBox, WrapTakesEmptyLimitsOnlyBesideATolerance) {
  struct Row {
    const char* name;
    const char* tolerance;
    const char* maxSegment;
    const char* message;  // nullptr: the run finishes
  };
  const Row rows[] = {
      {"tolerance alone", "0.002", "", nullptr},
      {"tolerance zero", "0", "",
       "Arc tolerance (mm) must be greater than 0 and at most 1000000000 mm, not 0.\n\n"
       "Conversion Aborted."},
      {"tolerance with letters", "fine", "1",
       "Arc tolerance (mm) needs a number, not \"fine\".\n\nConversion Aborted."},
      {"no tolerance", "", "",
       "Please enter a maximum value for the segment length of an arc.\n\nConversion Aborted."},
  };
  int run = 0;
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    platform.messages.clear();
    auto form = MakeForm(platform, folder.Path());
    FillSettings(*form, test::OneMmPerDegree("-60"));
    const QString out = QString("out%1.nc").arg(++run);
    folder.Write("in.nc", "G21 G90 G90.1\nG0 X10 Y0 Z0\nG3 X-10 Y0 I0 J0 F100\nM30\n");
    form->Edit1->setText(folder.File("in.nc"));
    form->Edit2->setText(folder.File(out));
    form->Edit3->setText(r.maxSegment);
    form->Edit4->setText("");
    form->Edit8->setText(r.tolerance);
    form->WrapButton->click();
    if (r.message) {
      ASSERT_EQ(platform.messages.size(), 1u);
      EXPECT_EQ(platform.messages[0].text, r.message);
      EXPECT_FALSE(folder.Exists(out));
      continue;
    }
    EXPECT_TRUE(form->Label3->text().startsWith("Finished")) << form->Label3->text().toStdString();
    // A 10 mm half circle at 0.002 mm: 79 segments (the tolerance's table).
    const std::string written = folder.Read(out);
    EXPECT_NE(written.find("(Arc tolerance = 0.002mm: no arc segment strays further from its "
                           "arc)"),
              std::string::npos);
    EXPECT_NE(written.find("(Max Straight segment length = none)"), std::string::npos);
  }
}

// On a machine that streams over a serial link the figures gain its line,
// and all seven lines fit the figures' box.
TEST_F(ArcToleranceBox, StreamingFiguresFitTheirBox) {
  auto form = MakeForm(platform, folder.Path());
  TRunFigures f = testing::LargestFigures();
  f.linkBytesPerSecond = 11520.0;
  f.linesPerSecondNeeded = 12345.0;
  f.linesPerSecondCarried = 330.0;
  form->ShowRunFigures(f);
  const QStringList lines = form->Label15->text().split('\n');
  ASSERT_EQ(lines.size(), 7);
  EXPECT_EQ(lines[5], "Serial link: the feeds need up to 12345 lines/s; it carries about 330");
  const QRect needed =
      QFontMetrics(form->Label15->font()).boundingRect(QRect(0, 0, 10000, 10000), 0,
                                                        form->Label15->text());
  EXPECT_LE(needed.width(), form->Label15->width());
  EXPECT_LE(needed.height(), form->Label15->height());
}

}  // namespace
}  // namespace torvel
