#include "app/qt_run_host.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "app/report_dialog.h"
#include "app/torvel_form.h"

namespace torvel {

void TQtRunHost::ShowWarning(const std::string& text) {
  platform_.ShowMessage(&form_, QString::fromStdString(text), "Warning");
}

bool TQtRunHost::Confirm(const std::string& text) {
  return platform_.AskYesNo(&form_, QString::fromStdString(text) + "\n\nConvert anyway?",
                            "Warning");
}

void TQtRunHost::SetStatus(const std::string& text) {
  form_.Label3->setText(QString::fromStdString(text));
  form_.Label3->adjustSize();
}

// The run does not return to the event loop, so a repaint must happen now.
void TQtRunHost::Repaint(TRepaint what) {
  if (what == TRepaint::rpStatusLabel) {
    form_.Label3->repaint();
  } else {
    form_.repaint();
  }
}

void TQtRunHost::SetControlsEnabled(bool enabled) {
  QWidget* const controls[] = {form_.WrapButton,     form_.OriginalGCodeButton,
                               form_.NewGCodeButton, form_.HelpButton,
                               form_.CloseButton,    form_.Edit1,
                               form_.Edit2,          form_.Edit3,
                               form_.Edit4};
  for (QWidget* control : controls) control->setEnabled(enabled);
  // A run ends with this call, after its figures: only then is there a
  // whole run's toolpath to show.
  form_.PreviewButton->setEnabled(enabled && form_.HasPreview());
}

// A box no taller than the screen; the problems' lines behind its button
// and, once the box is gone, in the window's report panel. A program that
// cuts through the axis on every one of a million moves would fill the
// lists with a million lines: beyond kReportLinesPerKind a kind is counted.
void TQtRunHost::ShowErrorReport(const TErrorReport& report) {
  const QString text = QString::fromStdString(report.text);
  const QString lines = QString::fromStdString(report.LineList(kReportLinesPerKind));
  form_.Memo1->setPlainText(text + lines);
  const TSeverity severity = report.Severity();
  platform_.ShowReport(&form_, CapReportText(text, kReportBoxLines), ReportCaption(severity),
                       lines, severity);
}

void TQtRunHost::ShowFigures(const TRunFigures& figures) { form_.ShowRunFigures(figures); }

TMoveLog* TQtRunHost::MoveLog() { return &form_.RunMoveLog(); }

}  // namespace torvel
