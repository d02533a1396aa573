// The Help button: the PDF, else the same help as a web page, else a
// message that says which file could not be shown, since a desktop without
// a viewer shows nothing at all.
#include <QFile>
#include <QUrl>

#include "app/app_title.h"
#include "app/torvel_form.h"

namespace torvel {
namespace {

bool OpenIfThere(TFormPlatform& platform, const QString& path) {
  return QFile::exists(path) && platform.OpenDocument(QUrl::fromLocalFile(path));
}

QString HelpNotShownText(const QString& pdf, bool pdfThere, const QString& page, bool pageThere) {
  QString text = pdfThere ? "No program to show PDF files opened the help document:\n" + pdf
                          : "The help document is missing:\n" + pdf;
  // The page is there, but the desktop has no program for it either.
  if (pageThere) text += "\n\nThe same help as a web page, for a web browser:\n" + page;
  return text;
}

}  // namespace

void TTorvelForm::HelpButtonClick() {
  Guarded([this] {
    const QString pdf = HelpPath();
    const QString page = HelpPagePath();
    if (OpenIfThere(platform_, pdf) || OpenIfThere(platform_, page)) return;
    platform_.ShowMessage(this,
                          HelpNotShownText(pdf, QFile::exists(pdf), page, QFile::exists(page)),
                          kApplicationTitle);
  });
}

}  // namespace torvel
