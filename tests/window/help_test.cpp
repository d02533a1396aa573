// The Help button when the PDF cannot be shown: the web page beside it,
// else a message that names the file.
#include <gtest/gtest.h>

#include <QPushButton>

#include "fake_platform.h"

namespace torvel {
namespace {

using testing::MakeForm;
using testing::TAppFolder;
using testing::TFakePlatform;

// Which documents the fake desktop opens: any of them, only ".html" pages, or none.
enum class TViewers { all, pagesOnly, none };

// The message's parts; "<pdf>" and "<page>" stand for the paths.
const char kNoViewer[] = "No program to show PDF files opened the help document:\n<pdf>";
const char kMissing[] = "The help document is missing:\n<pdf>";
// Added whenever the web page exists but nothing was opened, after either kNoViewer or kMissing.
const char kPageToo[] = "\n\nThe same help as a web page, for a web browser:\n<page>";

// The PDF is tried first. If it is missing or refused, the page is tried if it exists, and a
// message appears only when neither opened.
TEST(Help, ThePdfElseTheWebPageElseAMessageNamingTheFile) {
  struct TCase {
    const char* name;
    bool pdf, page;  // the files beside the executable
    TViewers viewers;
    std::vector<const char*> asked;  // documents handed to the desktop, in order
    QString message;                 // empty: none
  };
  // For example, in "no PDF viewer: the page" the PDF is handed over and refused, then the page is
  // handed over and opens, so no message appears.
  const TCase cases[] = {
      {"the PDF opens", true, true, TViewers::all, {"pdf"}, ""},
      {"no PDF viewer: the page", true, true, TViewers::pagesOnly, {"pdf", "page"}, ""},
      {"no PDF: the page", false, true, TViewers::all, {"page"}, ""},
      {"no PDF viewer, no page", true, false, TViewers::pagesOnly, {"pdf"}, kNoViewer},
      {"nothing opens", true, true, TViewers::none, {"pdf", "page"}, QString(kNoViewer) + kPageToo},
      {"no document at all", false, false, TViewers::all, {}, kMissing},
      {"page unopened", false, true, TViewers::none, {"page"}, QString(kMissing) + kPageToo},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh folder, fake and window for each case keep records and files from leaking between
    // cases.
    TAppFolder folder;
    const QString pdf = folder.File("G Code Torvel Help.pdf");
    const QString page = folder.File("G Code Torvel Help.html");
    if (c.pdf) folder.Write("G Code Torvel Help.pdf", "%PDF");
    if (c.page) folder.Write("G Code Torvel Help.html", "<html></html>");
    TFakePlatform platform;
    // The lambda captures the case by reference and answers per URL, by the path's ending.
    platform.documentOpens = [&c](const QUrl& url) {
      return c.viewers == TViewers::all ||
             (c.viewers == TViewers::pagesOnly && url.path().endsWith(".html"));
    };
    auto form = MakeForm(platform, folder.Path());
    form->HelpButton->click();

    std::vector<QUrl> asked;
    for (const char* which : c.asked)
      asked.push_back(QUrl::fromLocalFile(std::string(which) == "pdf" ? pdf : page));
    EXPECT_EQ(platform.openedDocuments, asked);
    if (c.message.isEmpty()) {
      EXPECT_TRUE(platform.messages.empty());
    } else {
      ASSERT_EQ(platform.messages.size(), 1u);
      EXPECT_EQ(platform.messages[0].text,
                QString(c.message).replace("<pdf>", pdf).replace("<page>", page));
      // A message box's caption is the window's title.
      EXPECT_EQ(platform.messages[0].caption, "G Code Torvel Program");
    }
  }
}

}  // namespace
}  // namespace torvel
