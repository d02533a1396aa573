#include "app/help_pictures.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "app/form_platform.h"
#include "app/torvel_form.h"
#include "conversion/run.h"
#include "preview/png.h"
#include "preview/projection.h"
#include "preview/raster.h"
#include "preview/z_heights.h"

namespace torvel {
namespace {

// Where a leader meets its control: the side facing the mark's column, or
// the top for a control whose side its neighbours hide.
enum class TAnchor { anSide, anTop };

struct THelpCallout {
  const char* name;                   // as the caption lists it
  bool left;                          // in the column left of the window
  std::vector<const char*> controls;  // object names
  TAnchor anchor = TAnchor::anSide;
  int raise = 0;  // window pixels the mark sits above its controls' middle
};

// In the order of their numbers, 1 first: top to bottom.
const std::vector<THelpCallout>& HelpWindowCallouts() {
  static const std::vector<THelpCallout> kCallouts = {
      {"Original G Code File", true, {"Edit1"}},
      {"Browse", false, {"OriginalGCodeButton", "NewGCodeButton"}},
      {"New G Code File", true, {"Edit2"}},
      {"Status line", true, {"Label3"}},
      {"Max Segment Length and Max Arc Angle", true, {"Label4"}},
      {"Axis to be wrapped", true, {"Label8"}},
      {"Rotary Axis Name", false, {"ComboBox2"}},
      {"The three Z values", false, {"Edit5", "Edit6", "Edit7"}},
      {"Wrap", true, {"WrapButton"}},
      // Help hides Close's right side: the leader passes above Help to Close's top.
      {"Close", false, {"CloseButton"}, TAnchor::anTop, 22},
      {"Help", false, {"HelpButton"}},
      {"Arc centres (I, J, K)", true, {"Label13"}},
      {"Machine", false, {"ComboBox5"}},
      {"Rotary feed rates", true, {"Label14"}},
      {"Arc tolerance", false, {"Edit8"}},
      {"Preview", false, {"PreviewButton"}},
      {"Figures of the last run", true, {"Label15"}},
      {"Report", true, {"Memo1"}},
  };
  return kCallouts;
}

// The window's opening size, frame included.
constexpr int kOuterWidth = 480, kOuterHeight = 700;
constexpr float kMarkRadius = 8.0f;  // window pixels
constexpr int kMarkSpacing = 18;     // least distance between two marks' middles
const QColor kCalloutInk(0x1c, 0x3d, 0x8c);

// Just outside the control, so that the dot leaves its caption whole.
QPoint AnchorOf(const QWidget& control, const THelpCallout& callout) {
  const QRect r = control.geometry();
  if (callout.anchor == TAnchor::anTop) return {r.center().x(), r.top() - 2};
  return {callout.left ? r.left() - 3 : r.right() + 4, r.center().y()};
}

// The real desktop, but a message goes to standard error: a build has no
// one to press OK.
class TQuietPlatform : public TQtFormPlatform {
 public:
  void ShowMessage(QWidget*, const QString& text, const QString&) override {
    std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
  }
  void ShowReport(QWidget*, const QString& text, const QString&, const QString&,
                  TSeverity) override {
    std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
  }
  bool AskYesNo(QWidget*, const QString& text, const QString&) override {
    std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
    return false;
  }
};

// The window at its opening size, first-start values, painted at
// kHelpPictureScale, each control group numbered beside it with a leader.
QString WriteWindowPicture(const QString& path) {
  const QTemporaryDir folder;  // holds no settings file: first-start values
  TQuietPlatform platform;
  TTorvelForm form(platform, folder.path());
  form.show();
  QApplication::processEvents();  // places the window at its opening size

  QImage image(kHelpWindowPictureSize, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::TextAntialiasing);
  painter.scale(kHelpPictureScale, kHelpPictureScale);
  // The window inside its outer size, the frame a plain border.
  const QPoint window(kMarkColumn + (kOuterWidth - form.width()) / 2,
                      (kOuterHeight - form.height()) / 2);
  form.render(&painter, window);
  painter.setPen(QPen(QColor(0x90, 0x90, 0x90), 1.0));
  painter.setBrush(Qt::NoBrush);
  painter.drawRect(QRectF(window, form.size()).adjusted(-0.5, -0.5, 0.5, 0.5));

  QFont font("DejaVu Sans");
  font.setPixelSize(10);
  font.setBold(true);
  painter.setFont(font);
  int lastLeft = -kMarkSpacing, lastRight = -kMarkSpacing;
  const std::vector<THelpCallout>& callouts = HelpWindowCallouts();
  for (std::size_t i = 0; i < callouts.size(); ++i) {
    const THelpCallout& callout = callouts[i];
    std::vector<QPoint> targets;
    for (const char* name : callout.controls) {
      const QWidget* control = form.findChild<QWidget*>(name);
      if (control == nullptr) return QString("the window has no control ") + name;
      targets.push_back(AnchorOf(*control, callout) + window);
    }
    int y = 0;
    for (const QPoint& t : targets) y += t.y();
    y = y / static_cast<int>(targets.size()) - callout.raise;
    int& last = callout.left ? lastLeft : lastRight;
    y = std::max(y, last + kMarkSpacing);
    last = y;

    const QPointF mark(callout.left ? kMarkColumn / 2.0 : kMarkColumn * 1.5 + kOuterWidth, y);
    painter.setPen(QPen(kCalloutInk, 0.8));
    painter.setBrush(kCalloutInk);
    for (const QPoint& t : targets) {
      painter.drawLine(mark, t);
      painter.drawEllipse(QPointF(t), 1.6, 1.6);
    }
    painter.drawEllipse(mark, kMarkRadius, kMarkRadius);
    painter.setPen(Qt::white);
    const QRectF box(mark.x() - kMarkRadius, mark.y() - kMarkRadius, 2 * kMarkRadius,
                     2 * kMarkRadius);
    painter.drawText(box, Qt::AlignCenter, QString::number(i + 1));
  }
  painter.end();
  if (!image.save(path, "PNG")) return "cannot write " + path;
  return {};
}

QString WriteBytes(const QString& path, const std::string& bytes) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
      file.write(bytes.data(), static_cast<qint64>(bytes.size())) !=
          static_cast<qint64>(bytes.size()))
    return "cannot write " + path;
  return {};
}

// The example of the help's section on the Z values: the flat program's
// Z 0 on top of a bar of 40 mm, the machine's Z 0 on its axis.
QString WriteZValuesPicture(const QString& path) {
  TZHeights heights;
  heights.inputAxisZ = -20.0;
  heights.surfaceZ = 0.0;
  heights.outputAxisZ = 0.0;
  return WriteBytes(path, PngBytes(PaintPicture(ZHeightsPicture(heights))));
}

// The job of examples/example.nc as its comments set it up: a 40 mm bar,
// the stock's top at Z 20 over the axis at Z 0, X wrapped onto A; the
// window's other first-start values.
RunSettings ExampleSettings() {
  RunSettings s;
  s.outputFile = "example Wrapped.nc";
  s.maxSegment = "1.0";
  s.maxAngle = "10";
  s.axisZ = "0";
  s.surfaceZ = "20";
  s.outputAxisZ = "0";
  s.wrappedAxisIndex = 0;
  s.rotaryAxisIndex = 0;
  s.detectArcCentres = true;
  return s;
}

// As "torvel --preview" draws it, at the size the help shows it, so that
// its labels keep their size on the page.
QString WritePreviewPicture(const QString& path, const QString& exampleJob) {
  QFile job(exampleJob);
  if (!job.open(QIODevice::ReadOnly)) return "cannot read " + exampleJob;
  const QByteArray program = job.readAll();
  TMoveLog moves;
  const TConversion run =
      ConvertText(std::string_view(program.constData(), program.size()), ExampleSettings(), &moves);
  if (moves.empty()) return exampleJob + " moves no tool";
  TViewSetup setup;
  setup.width = kHelpPreviewSize.width();
  setup.height = kHelpPreviewSize.height();
  return WriteBytes(path, PngBytes(PaintPicture(BuildPicture(moves, run.state.figures, setup))));
}

}  // namespace

std::vector<const char*> HelpWindowNames() {
  std::vector<const char*> names;
  for (const THelpCallout& callout : HelpWindowCallouts()) names.push_back(callout.name);
  return names;
}

QString WriteHelpPictures(const QString& folder, const QString& exampleJob) {
  const QDir out(folder);
  try {
    QString error = WriteWindowPicture(out.filePath(kHelpWindowPicture));
    if (error.isEmpty()) error = WriteZValuesPicture(out.filePath(kHelpZValuesPicture));
    if (error.isEmpty()) error = WritePreviewPicture(out.filePath(kHelpPreviewPicture), exampleJob);
    return error;
  } catch (const std::exception& e) {
    return QString::fromLocal8Bit(e.what());
  }
}

}  // namespace torvel
