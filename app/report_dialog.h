// The list of every reported problem with its input line, in a dialog that
// scrolls, since a run may report thousands.
#pragma once

#include <QDialog>
#include <QString>

#include "conversion/state.h"

class QPlainTextEdit;

namespace torvel {

// The title of a run's report box and of its details: "Errors" when the
// run met any, else "Warnings".
QString ReportCaption(TSeverity severity);

// Lines of the grouped report the message box shows at most.
constexpr int kReportBoxLines = 25;

// `text` as it stands when it has at most `maxLines` lines; else its first
// maxLines - 1 lines and "... see the details".
QString CapReportText(const QString& text, int maxLines);

class TReportDialog : public QDialog {
 public:
  TReportDialog(QWidget* owner, const QString& caption, const QString& lines);
  QPlainTextEdit* List() const { return list_; }

 private:
  QPlainTextEdit* list_;
};

}  // namespace torvel
