// Build-time tool: turns the help text (HTML) into the PDF that the Help
// button opens, and writes the same text, version included, as the web page
// it opens when no PDF viewer does; the pictures it names lie beside the
// PDF, where the web page finds them too. Runs without a display
// (QT_QPA_PLATFORM=offscreen).
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTextDocument>
#include <QUrl>
#include <cstdio>

#include "app/app_title.h"

namespace {

// The pictures the text shows, from the folder of the PDF, where the build
// draws them and the web page finds them beside it. A missing one fails the
// build rather than leave a gap in the document.
bool AddPictures(QTextDocument& document, const QString& text, const QDir& folder) {
  static const QRegularExpression kImage("<img[^>]*\\ssrc=\"([^\"]+)\"",
                                         QRegularExpression::CaseInsensitiveOption);
  for (QRegularExpressionMatchIterator it = kImage.globalMatch(text); it.hasNext();) {
    const QString name = it.next().captured(1);
    const QImage picture(folder.filePath(name));
    if (picture.isNull()) {
      std::fprintf(stderr, "cannot read the picture %s\n",
                   folder.filePath(name).toLocal8Bit().constData());
      return false;
    }
    document.addResource(QTextDocument::ImageResource, QUrl(name), picture);
  }
  return true;
}

bool WritePage(const QString& path, const QString& html) {
  QFile page(path);
  const QByteArray bytes = html.toUtf8();
  return page.open(QIODevice::WriteOnly | QIODevice::Truncate) && page.write(bytes) == bytes.size();
}

}  // namespace

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  if (argc < 3 || argc > 5) {
    std::fprintf(stderr, "usage: %s HELP.html OUTPUT.pdf [VERSION [OUTPUT.html]]\n", argv[0]);
    return 2;
  }
  QFile html(QString::fromLocal8Bit(argv[1]));
  if (!html.open(QIODevice::ReadOnly)) {
    std::fprintf(stderr, "cannot read %s\n", argv[1]);
    return 1;
  }
  const QString pdfPath = QString::fromLocal8Bit(argv[2]);
  QFile::remove(pdfPath);
  {
    QTextDocument document;
    QFont font("DejaVu Sans");
    font.setStyleHint(QFont::SansSerif);
    font.setPointSize(10);
    document.setDefaultFont(font);
    QString text = QString::fromUtf8(html.readAll());
    const QString version = argc >= 4 ? QString::fromLocal8Bit(argv[3]) : QString();
    // The version under the title, so a reader can tell which program the help is for.
    const qsizetype titleEnd = text.indexOf("</h1>", 0, Qt::CaseInsensitive);
    if (!version.isEmpty() && titleEnd >= 0)
      text.insert(titleEnd + 5, "<p>Version " + version.toHtmlEscaped() + "</p>");
    if (!AddPictures(document, text, QFileInfo(pdfPath).absoluteDir())) return 1;
    document.setHtml(text);

    QPdfWriter writer(pdfPath);
    writer.setTitle("G Code Torvel Help");
    const QString title = torvel::kApplicationTitle;
    writer.setCreator(version.isEmpty() ? title : title + " " + version);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                     QMarginsF(18, 18, 18, 18), QPageLayout::Millimeter));
    document.print(&writer);
    if (argc == 5 && !WritePage(QString::fromLocal8Bit(argv[4]), text)) {
      std::fprintf(stderr, "cannot write %s\n", argv[4]);
      return 1;
    }
  }
  if (QFileInfo(pdfPath).size() == 0) {
    std::fprintf(stderr, "cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
