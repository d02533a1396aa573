/*
 * ReportCaption and CapReportText shape a run's report for the message box. TReportDialog shows
 * the full list of lines in a read-only, unwrapped text box that scrolls; its Close button rejects
 * the dialog.
 */
#include "app/report_dialog.h"

#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QScreen>
#include <QVBoxLayout>

namespace torvel {

QString ReportCaption(TSeverity severity) {
  return severity == TSeverity::svError ? "Errors" : "Warnings";
}

QString CapReportText(const QString& text, int maxLines) {
  // A final line break ends the last line rather than starting another.
  QStringList lines = text.split('\n');
  // Splitting "a\nb\n" gives "a", "b" and an empty last part, so the text counts as two lines.
  const bool endsWithBreak = !lines.isEmpty() && lines.last().isEmpty();
  if (endsWithBreak) lines.removeLast();
  if (lines.size() <= maxLines) return text;
  // With maxLines 25 and 30 lines, 24 lines are kept and the marker makes the 25th.
  lines = lines.mid(0, maxLines - 1);
  lines.append("... see the details");
  // A text that ended with a line break still ends with one.
  return lines.join('\n') + (endsWithBreak ? "\n" : "");
}

TReportDialog::TReportDialog(QWidget* owner, const QString& caption, const QString& lines)
    : QDialog(owner), list_(new QPlainTextEdit(this)) {
  setWindowTitle(caption);
  list_->setReadOnly(true);
  // Without wrapping, each problem keeps to one line and the box scrolls sideways instead.
  list_->setLineWrapMode(QPlainTextEdit::NoWrap);
  list_->setPlainText(lines);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(list_);
  layout->addWidget(buttons);
  // Room for a long list, but never beyond the screen.
  QSize size(720, 480);
  // Without a primary screen, the dialog keeps 720 by 480. Otherwise it is held to nine tenths of
  // the screen's free area in each direction.
  if (const QScreen* screen = QGuiApplication::primaryScreen())
    size = size.boundedTo(screen->availableGeometry().size() * 9 / 10);
  resize(size);
}

}  // namespace torvel
