// The Browse, Help and Close buttons, Edit5Change and dropping a file.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDropEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <cstring>

#include "fake_platform.h"

namespace torvel {
namespace {

using testing::MakeForm;
using testing::TAppFolder;
using testing::TFakePlatform;

// The filter both the open and the save dialog must be given: ";;" separates the choices, each a
// label followed by its patterns in brackets.
const char* const kFilter =
    "G Code Files (*.nc *.tap *.ncc *.ngc *.gcode);;Text Files (*.txt);;All Files (*)";

class Browse : public ::testing::Test {
 protected:
  TAppFolder folder;
  TFakePlatform platform;
  // Members are built in declaration order, so the folder and the fake platform exist before
  // MakeForm hands them to the window; each test gets a fresh set of all three.
  std::unique_ptr<TTorvelForm> form = MakeForm(platform, folder.Path());
};

// One file returned by the open dialog, and what the window must show afterwards.
struct TPickCase {
  const char* name;
  const char* picked;
  const char* output;  // Edit2 afterwards
  const char* folder;  // where both dialogs open next
};

// The output name is the picked path without its last extension, found only after the last slash,
// plus " Wrapped.nc". The folder is everything up to and including the last slash. For example,
// "/a/part.v2.ngc" loses ".ngc" and gives "/a/part.v2 Wrapped.nc" in "/a/".
const TPickCase kPicks[] = {
    {"extension replaced", "/cnc/job.tap", "/cnc/job Wrapped.nc", "/cnc/"},
    {"no extension: appended", "/jobs/part", "/jobs/part Wrapped.nc", "/jobs/"},
    {"dot in the folder is no extension", "/jobs.old/job", "/jobs.old/job Wrapped.nc",
     "/jobs.old/"},
    {"only the last extension", "/a/part.v2.ngc", "/a/part.v2 Wrapped.nc", "/a/"},
    {"blanks kept", "/my jobs/lid top.nc", "/my jobs/lid top Wrapped.nc", "/my jobs/"},
};

TEST_F(Browse, PickingAnInputFileNamesTheOutput) {
  for (const TPickCase& c : kPicks) {
    SCOPED_TRACE(c.name);
    // Edit2 starts non-empty so that each case shows a pick overwrites an output name, which
    // typing into Edit1 never does.
    form->Edit2->setText("/earlier/text.nc");
    // Whatever openAnswer holds is what the fake open dialog returns on the next click.
    platform.openAnswer = c.picked;
    form->OriginalGCodeButton->click();
    EXPECT_EQ(form->Edit1->text(), c.picked);
    EXPECT_EQ(form->Edit2->text(), c.output);
    // Both dialogs take the picked file's folder, so the output dialog next opens where the input
    // came from.
    EXPECT_EQ(form->OpenDialog1.initialFolder, c.folder);
    EXPECT_EQ(form->SaveDialog1.initialFolder, c.folder);
  }
}

// Two clicks are needed: the first request shows the designed setup, and the second shows that a
// pick moves the start folder.
TEST_F(Browse, OpenDialogAsDesigned) {
  platform.openAnswer = "/cnc/job.tap";
  form->OriginalGCodeButton->click();
  form->OriginalGCodeButton->click();
  ASSERT_EQ(platform.openRequests.size(), 2u);
  const TFileDialogSetup& first = platform.openRequests[0];
  EXPECT_EQ(first.title, "G Code File to Wrap");
  EXPECT_EQ(first.filter, kFilter);
  EXPECT_EQ(first.defaultSuffix, "nc");
  EXPECT_EQ(first.initialFolder, folder.Path());  // first start: the executable's folder
  // The folder of the first pick, "/cnc/job.tap".
  EXPECT_EQ(platform.openRequests[1].initialFolder, "/cnc/");
}

// After an input pick, the save dialog starts in the input's folder and then follows its own
// answer; saving leaves Edit1 and the open dialog's folder as the pick set them.
TEST_F(Browse, PickingAnOutputFile) {
  platform.openAnswer = "/cnc/job.tap";
  form->OriginalGCodeButton->click();
  platform.saveAnswer = "/out/new.nc";
  form->NewGCodeButton->click();
  form->NewGCodeButton->click();
  ASSERT_EQ(platform.saveRequests.size(), 2u);
  const TFileDialogSetup& first = platform.saveRequests[0];
  EXPECT_EQ(first.title, "G Code Output Filename");
  EXPECT_EQ(first.filter, kFilter);
  EXPECT_EQ(first.defaultSuffix, "dxf");
  EXPECT_EQ(first.initialFolder, "/cnc/");
  EXPECT_EQ(platform.saveRequests[1].initialFolder, "/out/");
  EXPECT_EQ(form->Edit1->text(), "/cnc/job.tap");
  EXPECT_EQ(form->Edit2->text(), "/out/new.nc");
  EXPECT_EQ(form->OpenDialog1.initialFolder, "/cnc/");
}

TEST_F(Browse, CancellingChangesNothing) {
  form->Edit1->setText("/in/a.nc");
  form->Edit2->setText("/out/b.nc");
  form->OpenDialog1.initialFolder = "/in/";
  form->SaveDialog1.initialFolder = "/out/";
  // An empty answer stands for the user cancelling either dialog.
  platform.openAnswer.clear();
  platform.saveAnswer.clear();
  form->OriginalGCodeButton->click();
  form->NewGCodeButton->click();
  // Each dialog is still shown once even though it is cancelled.
  EXPECT_EQ(platform.openRequests.size(), 1u);
  EXPECT_EQ(platform.saveRequests.size(), 1u);
  EXPECT_EQ(form->Edit1->text(), "/in/a.nc");
  EXPECT_EQ(form->Edit2->text(), "/out/b.nc");
  EXPECT_EQ(form->OpenDialog1.initialFolder, "/in/");
  EXPECT_EQ(form->SaveDialog1.initialFolder, "/out/");
}

// Edit7 copies Edit5 on every change of its text, not only when editing ends, and the copy runs
// one way only.
TEST_F(Browse, Edit7FollowsEdit5AtEveryKeystroke) {
  form->Edit5->clear();
  form->Edit5->setFocus();
  const char* const typed[] = {"1", "12", "12.", "12.5"};
  for (const char* text : typed) {
    SCOPED_TRACE(text);
    // Only the last character of each string is a new key: "12." types just '.', onto the "12"
    // already there.
    QTest::keyClick(form->Edit5, text[std::strlen(text) - 1]);
    EXPECT_EQ(form->Edit5->text(), text);
    EXPECT_EQ(form->Edit7->text(), text);
  }
  // Deleting a character is followed too: "12.5" becomes "12." in both boxes.
  QTest::keyClick(form->Edit5, Qt::Key_Backspace);
  EXPECT_EQ(form->Edit7->text(), "12.");
  // Not the other way round.
  form->Edit7->setText("3");
  EXPECT_EQ(form->Edit5->text(), "12.");
}

// No documentOpens is set on the fake, so the PDF counts as opened and no message may follow.
TEST_F(Browse, HelpOpensTheDocumentBesideTheExecutable) {
  folder.Write("G Code Torvel Help.pdf", "%PDF");
  form->HelpButton->click();
  ASSERT_EQ(platform.openedDocuments.size(), 1u);
  EXPECT_EQ(platform.openedDocuments[0],
            QUrl::fromLocalFile(folder.Path() + "/G Code Torvel Help.pdf"));
  EXPECT_TRUE(platform.messages.empty());
}

// Closing must hide the window and write Data.ini into the executable's folder, without any
// message.
TEST_F(Browse, CloseEndsTheWindowAndStoresTheSettings) {
  form->show();
  form->CloseButton->click();
  EXPECT_FALSE(form->isVisible());
  EXPECT_TRUE(folder.Exists("Data.ini"));
  EXPECT_TRUE(platform.messages.empty());
}

// A name typed or pasted into Edit1 gives an empty Edit2 the name Browse
// would give it once the typing is done; a name in Edit2 is never changed.
TEST_F(Browse, TypedInputNameFillsAnEmptyOutputBox) {
  struct TCase {
    const char* name;
    const char* typed;
    const char* edit2Before;
    const char* edit2After;
    const char* saveFolder;  // where the output dialog opens next
  };
  const TCase cases[] = {
      {"empty box gets the suggestion", "/cnc/job.tap", "", "/cnc/job Wrapped.nc", "/cnc/"},
      {"no extension", "/jobs.old/job", "", "/jobs.old/job Wrapped.nc", "/jobs.old/"},
      {"a bare name keeps the dialog's folder", "job.nc", "", "job Wrapped.nc", "/before/"},
      {"the user's name stays", "/cnc/job.tap", "/out/mine.nc", "/out/mine.nc", "/before/"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    form->Edit1->clear();
    form->Edit2->setText(c.edit2Before);
    // The save folder is reset for every case, so the bare-name case can show that a name without
    // a slash leaves it alone.
    form->SaveDialog1.initialFolder = "/before/";
    // keyClicks types one character at a time, so Edit1 passes through every partial name.
    QTest::keyClicks(form->Edit1, c.typed);
    // Nothing while the name is being typed: half a name is no suggestion.
    EXPECT_EQ(form->Edit2->text(), c.edit2Before);
    // Return ends the typing; only now may Edit2 receive the suggestion.
    QTest::keyClick(form->Edit1, Qt::Key_Return);
    EXPECT_EQ(form->Edit1->text(), c.typed);
    EXPECT_EQ(form->Edit2->text(), c.edit2After);
    EXPECT_EQ(form->SaveDialog1.initialFolder, c.saveFolder);
  }
  // Typing a name never opens the file dialog.
  EXPECT_TRUE(platform.openRequests.empty());
}

// Leaving the box ends the typing as Return does; Wrap then has two names.
TEST_F(Browse, LeavingTheInputBoxFillsTheOutputBox) {
  form->show();
  // Tab only moves focus in a shown, active window, so the test waits for activation before
  // typing.
  ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
  form->Edit1->setFocus();
  QTest::keyClicks(form->Edit1, "/cnc/job.nc");
  // Tab moves focus on and so ends the edit, just as Return does.
  QTest::keyClick(form->Edit1, Qt::Key_Tab);
  EXPECT_FALSE(form->Edit1->hasFocus());
  EXPECT_EQ(form->Edit2->text(), "/cnc/job Wrapped.nc");
}

// Sends a drop of `urls` on the window; true when the window took it.
bool Drop(TTorvelForm& form, const QList<QUrl>& urls) {
  // The URLs go into a mime payload. The window gets the drop only if it accepts the drag enter
  // first, as Qt delivers it; (200, 200) lies inside the 480 by 700 window.
  QMimeData mime;
  mime.setUrls(urls);
  QDragEnterEvent enter(QPoint(200, 200), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(&form, &enter);
  // A drag refused on entry reports false without sending the drop.
  if (!enter.isAccepted()) return false;
  QDropEvent drop(QPointF(200, 200), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(&form, &drop);
  return drop.isAccepted();
}

TEST_F(Browse, DroppingOneFileIsLikePickingIt) {
  // The dropped file exists on disk, unlike the refused folder and web cases that follow.
  folder.Write("part.nc", "G0 X0\n");
  form->Edit2->setText("/earlier/text.nc");  // replaced, as by Browse
  EXPECT_TRUE(Drop(*form, {QUrl::fromLocalFile(folder.File("part.nc"))}));
  EXPECT_EQ(form->Edit1->text(), folder.File("part.nc"));
  EXPECT_EQ(form->Edit2->text(), folder.File("part Wrapped.nc"));
  // The folder the drop sets is the file's folder with a trailing slash, as a pick sets it.
  EXPECT_EQ(form->OpenDialog1.initialFolder, folder.Path() + "/");
  EXPECT_EQ(form->SaveDialog1.initialFolder, folder.Path() + "/");
}

TEST_F(Browse, DropsThatAreNotOneFileAreRefused) {
  folder.Write("a.nc", "");
  folder.Write("b.nc", "");
  struct TCase {
    const char* name;
    QList<QUrl> urls;
  };
  // Each is refused: more than one URL, a path that is a folder, and a URL that is not a local
  // file.
  const TCase cases[] = {
      {"two files",
       {QUrl::fromLocalFile(folder.File("a.nc")), QUrl::fromLocalFile(folder.File("b.nc"))}},
      {"a folder", {QUrl::fromLocalFile(folder.Path())}},
      {"not a local file", {QUrl("https://example.com/a.nc")}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(Drop(*form, c.urls));
    // Both boxes are empty in a fresh window, so a refused drop must leave them empty.
    EXPECT_EQ(form->Edit1->text(), "");
    EXPECT_EQ(form->Edit2->text(), "");
  }
}

}  // namespace
}  // namespace torvel
