// The output name and the status line as the input name changes: a name
// the tool suggested follows the input, one the user typed or picked stays,
// and the status of the last file goes.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "fake_platform.h"

namespace torvel {
namespace {

using testing::MakeForm;
using testing::TAppFolder;
using testing::TFakePlatform;

class OutputName : public ::testing::Test {
 protected:
  // Replaces the text of `box` by `text` key by key, as a user selecting all
  // and typing over it.
  static void TypeOver(QLineEdit* box, const char* text) {
    box->selectAll();
    QTest::keyClicks(box, text);
  }

  TAppFolder folder;
  TFakePlatform platform;
  std::unique_ptr<TTorvelForm> form = MakeForm(platform, folder.Path());
};

TEST_F(OutputName, TheSuggestedNameFollowsTheInput) {
  struct TCase {
    const char* name;
    std::function<void(TTorvelForm&, TFakePlatform&)> first;  // gives Edit2 its name
    const char* retyped;                                      // the new input name
    const char* edit2After;
    const char* saveFolder;
  };
  const TCase cases[] = {
      {"picked with Browse",
       [](TTorvelForm& f, TFakePlatform& p) {
         p.openAnswer = "/cnc/job.tap";
         f.OriginalGCodeButton->click();
       },
       "/cnc/lid.nc", "/cnc/lid Wrapped.nc", "/cnc/"},
      {"filled on leaving the input box",
       [](TTorvelForm& f, TFakePlatform&) {
         TypeOver(f.Edit1, "/cnc/job.tap");
         QTest::keyClick(f.Edit1, Qt::Key_Return);
       },
       "/jobs/lid.nc", "/jobs/lid Wrapped.nc", "/jobs/"},
      {"into another folder, without extension",
       [](TTorvelForm& f, TFakePlatform& p) {
         p.openAnswer = "/cnc/job.tap";
         f.OriginalGCodeButton->click();
       },
       "/jobs.old/part", "/jobs.old/part Wrapped.nc", "/jobs.old/"},
      {"a bare name keeps the dialog's folder",
       [](TTorvelForm& f, TFakePlatform& p) {
         p.openAnswer = "/cnc/job.tap";
         f.OriginalGCodeButton->click();
       },
       "lid.nc", "lid Wrapped.nc", "/cnc/"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    form->Edit1->clear();
    form->Edit2->clear();
    c.first(*form, platform);
    TypeOver(form->Edit1, c.retyped);
    // At once, not only when the typing is done: Wrap must not see the old name.
    EXPECT_EQ(form->Edit2->text(), c.edit2After);
    QTest::keyClick(form->Edit1, Qt::Key_Return);
    EXPECT_EQ(form->Edit2->text(), c.edit2After);
    EXPECT_EQ(form->SaveDialog1.initialFolder, c.saveFolder);
  }
}

// Emptying the input box on the way to a new name leaves the suggestion
// where it was; it follows again with the first key of the new name.
TEST_F(OutputName, AnEmptyInputBoxLeavesTheSuggestion) {
  platform.openAnswer = "/cnc/job.tap";
  form->OriginalGCodeButton->click();
  form->Edit1->selectAll();
  QTest::keyClick(form->Edit1, Qt::Key_Backspace);
  EXPECT_EQ(form->Edit1->text(), "");
  EXPECT_EQ(form->Edit2->text(), "/cnc/job Wrapped.nc");
  QTest::keyClicks(form->Edit1, "/a/b.nc");
  EXPECT_EQ(form->Edit2->text(), "/a/b Wrapped.nc");
}

TEST_F(OutputName, ANameOfTheUserStays) {
  struct TCase {
    const char* name;
    std::function<void(TTorvelForm&, TFakePlatform&)> output;  // after Browse gave a name
    const char* edit2;                                         // afterwards, also at the end
  };
  const TCase cases[] = {
      {"typed over the suggestion",
       [](TTorvelForm& f, TFakePlatform&) { TypeOver(f.Edit2, "/out/mine.nc"); }, "/out/mine.nc"},
      {"one letter typed onto the suggestion",
       [](TTorvelForm& f, TFakePlatform&) {
         f.Edit2->end(false);
         QTest::keyClick(f.Edit2, 'x');
       },
       "/cnc/job Wrapped.ncx"},
      // The same text as the suggestion, but chosen: it is the user's.
      {"picked with Browse",
       [](TTorvelForm& f, TFakePlatform& p) {
         p.saveAnswer = "/cnc/job Wrapped.nc";
         f.NewGCodeButton->click();
       },
       "/cnc/job Wrapped.nc"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    platform.openAnswer = "/cnc/job.tap";
    form->OriginalGCodeButton->click();
    c.output(*form, platform);
    EXPECT_EQ(form->Edit2->text(), c.edit2);
    TypeOver(form->Edit1, "/cnc/lid.nc");
    QTest::keyClick(form->Edit1, Qt::Key_Return);
    EXPECT_EQ(form->Edit1->text(), "/cnc/lid.nc");
    EXPECT_EQ(form->Edit2->text(), c.edit2);
  }
}

// The user empties the output box, goes into the input box and out again
// without typing there: the box gets the suggestion for the input.
TEST_F(OutputName, AnEmptiedOutputBoxIsRefilledOnLeavingTheInputBox) {
  form->show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
  platform.openAnswer = "/cnc/job.tap";
  form->OriginalGCodeButton->click();
  form->Edit2->setFocus();
  form->Edit2->selectAll();
  QTest::keyClick(form->Edit2, Qt::Key_Backspace);
  EXPECT_EQ(form->Edit2->text(), "");
  form->Edit1->setFocus();
  QTest::keyClick(form->Edit1, Qt::Key_Tab);
  EXPECT_FALSE(form->Edit1->hasFocus());
  EXPECT_EQ(form->Edit2->text(), "/cnc/job Wrapped.nc");
}

TEST_F(OutputName, TheStatusGoesWhenTheInputChanges) {
  struct TCase {
    const char* name;
    std::function<void(TTorvelForm&, TFakePlatform&)> change;
  };
  const TCase cases[] = {
      {"a key typed", [](TTorvelForm& f, TFakePlatform&) { QTest::keyClick(f.Edit1, 'x'); }},
      {"another file picked",
       [](TTorvelForm& f, TFakePlatform& p) {
         p.openAnswer = "/cnc/other.nc";
         f.OriginalGCodeButton->click();
       }},
  };
  folder.Write("in.nc", "G0 X0\nM30\n");
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    form->Edit1->setText(folder.File("in.nc"));
    form->Edit2->setText(folder.File(QString("out ") + c.name + ".nc"));
    form->WrapButton->click();
    ASSERT_EQ(form->Label3->text(), "Finished");
    // The output name is no input: the status stays.
    QTest::keyClick(form->Edit2, 'x');
    EXPECT_EQ(form->Label3->text(), "Finished");
    form->Edit1->end(false);
    c.change(*form, platform);
    EXPECT_EQ(form->Label3->text(), "");
  }
  EXPECT_TRUE(platform.messages.empty());
}

// The refusal names the file, so that a suggestion left from another input
// cannot pass unseen. The text is made by the run: enabled once it names the
// file there.
TEST_F(OutputName, TheOverwriteRefusalNamesTheFile) {
  folder.Write("in.nc", "G0 X0\nM30\n");
  folder.Write("in Wrapped.nc", "kept");
  platform.openAnswer = folder.File("in.nc");
  form->OriginalGCodeButton->click();
  form->WrapButton->click();
  ASSERT_EQ(platform.messages.size(), 1u);
  EXPECT_EQ(platform.messages[0].text, "The converted file \"" + folder.File("in Wrapped.nc") +
                                           "\" exists already, and a file is never "
                                           "overwritten.\n\nPlease delete it or choose another "
                                           "name for the converted file.\n\nConversion Aborted.");
  EXPECT_EQ(form->Label3->text(), "Conversion Aborted");
  EXPECT_EQ(folder.Read("in Wrapped.nc"), "kept");
}

}  // namespace
}  // namespace torvel
