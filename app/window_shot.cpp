// Renders the main window, as it looks at a first start after a small job
// was picked and wrapped, with its preview beside it, to a PNG for the
// documentation: a real run, so the figures, the report panel and the
// preview show what a run gives. Run it under
// QT_QPA_PLATFORM=offscreen; nothing is shown and no settings are kept.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

#include "app/form_platform.h"
#include "app/preview_window.h"
#include "app/torvel_form.h"

namespace {

// A nameplate band with rounded corners, a zigzag and a circle inside, cut
// 0.5 mm deep into a bar of 15 mm diameter (the first-start settings:
// surface Z 7.5 over the axis at Z 0, Y wrapped onto A). The band is 48 mm
// long, a little more than the bar's 47.1 mm round: the run warns that the
// job spans more than one turn, and the preview shows its ends overlap.
constexpr char kNameplate[] =
    "(Nameplate band)\n"
    "G21 G90 G17\n"
    "M3 S12000\n"
    "G0 Z10\n"
    "G0 X5 Y2\n"
    "G0 Z8\n"
    "G1 Z7 F200\n"
    "G1 X35 F600\n"
    "G3 X38 Y5 I0 J3\n"
    "G1 Y47\n"
    "G3 X35 Y50 I-3 J0\n"
    "G1 X5\n"
    "G3 X2 Y47 I0 J-3\n"
    "G1 Y5\n"
    "G3 X5 Y2 I3 J0\n"
    "G0 Z8\n"
    "G0 X10 Y8\n"
    "G1 Z7 F200\n"
    "G1 X14 Y22 F600\n"
    "G1 X18 Y8\n"
    "G1 X22 Y22\n"
    "G0 Z8\n"
    "G0 X30 Y15\n"
    "G1 Z7 F200\n"
    "G2 X30 Y15 I-3 J0 F600\n"
    "G0 Z10\n"
    "M5\n"
    "M30\n";

// The real desktop, but without modal boxes, which would wait for a user:
// the report the box would show is in the window's report panel.
class TShotPlatform : public torvel::TQtFormPlatform {
 public:
  void ShowMessage(QWidget*, const QString& text, const QString&) override {
    std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
  }
  void ShowReport(QWidget*, const QString&, const QString&, const QString&,
                  torvel::TSeverity) override {}
  bool AskYesNo(QWidget*, const QString&, const QString&) override { return true; }
};

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUTPUT.png\n", argv[0]);
    return 2;
  }
  const QTemporaryDir folder;  // holds no settings file: first-start values
  const QString jobs = folder.filePath("jobs");
  QDir().mkpath(jobs);
  QFile program(jobs + "/nameplate.nc");
  if (!program.open(QIODevice::WriteOnly) || program.write(kNameplate) < 0) {
    std::fprintf(stderr, "cannot write %s\n", program.fileName().toLocal8Bit().constData());
    return 1;
  }
  program.close();

  TShotPlatform platform;
  torvel::TTorvelForm form(platform, folder.path());
  form.show();
  form.UseInputFile(program.fileName());
  form.WrapButton->click();
  if (form.Label15->text().isEmpty()) {
    std::fprintf(stderr, "the run gave no figures\n");
    return 1;
  }
  // The file boxes show a machinist's folder, not the temporary one; a new
  // input name clears the status line, which the picture keeps.
  const QString status = form.Label3->text();
  form.Edit1->setText("/home/machinist/jobs/nameplate.nc");
  form.Edit2->setText("/home/machinist/jobs/nameplate Wrapped.nc");
  form.Label3->setText(status);
  form.PreviewButton->click();
  auto* preview = form.findChild<torvel::TPreviewView*>("PreviewView");
  if (preview == nullptr) {
    std::fprintf(stderr, "the preview did not open\n");
    return 1;
  }
  preview->resize(840, form.height());
  QApplication::processEvents();

  // The window and its preview side by side, as on a desktop.
  const QPixmap window = form.grab(), view = preview->grab();
  constexpr int kGap = 16;
  QPixmap shot(window.width() + kGap + view.width(), std::max(window.height(), view.height()));
  shot.fill(QColor(0xd0, 0xd0, 0xd0));
  QPainter painter(&shot);
  painter.drawPixmap(0, 0, window);
  painter.drawPixmap(window.width() + kGap, 0, view);
  painter.end();
  if (!shot.save(QString::fromLocal8Bit(argv[1]), "PNG")) {
    std::fprintf(stderr, "cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
