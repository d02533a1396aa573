// What the main window asks of the desktop: file dialogs, message boxes and
// opening a document. Behind an interface so tests can answer in its place.
#pragma once

#include <QString>
#include <QUrl>
#include <memory>

#include "conversion/move_log.h"
#include "conversion/run_figures.h"
#include "conversion/state.h"

class QWidget;

namespace torvel {

// The settings of one file dialog of the window.
struct TFileDialogSetup {
  QString title;
  QString filter;         // Qt form: "Description (*.a *.b);;..."
  QString defaultSuffix;  // without the dot; added to a name typed without one
  QString initialFolder;  // empty: the dialog picks its own
};

class TFormPlatform {
 public:
  virtual ~TFormPlatform() = default;
  // The chosen file's path, or an empty text when the user cancels.
  virtual QString ChooseOpenFile(QWidget* owner, const TFileDialogSetup& setup) = 0;
  // Never asks before an existing file is chosen.
  virtual QString ChooseSaveFile(QWidget* owner, const TFileDialogSetup& setup) = 0;
  // Modal, with the critical (stop) icon and an OK button only.
  virtual void ShowMessage(QWidget* owner, const QString& text, const QString& caption) = 0;
  // A run's report, with the icon of its severity and a button that shows
  // `details` in a scrollable dialog.
  virtual void ShowReport(QWidget* owner, const QString& text, const QString& caption,
                          const QString& details, TSeverity severity) = 0;
  // Modal, with the warning icon, Yes and No: true for Yes.
  virtual bool AskYesNo(QWidget* owner, const QString& text, const QString& caption) = 0;
  // Opens the document with the desktop's default application; false when
  // the desktop has no program to hand it to.
  virtual bool OpenDocument(const QUrl& url) = 0;
  // Opens the picture of a run's toolpath beside `owner`; it keeps its own
  // copy of the moves.
  virtual void ShowPreview(QWidget* owner, std::shared_ptr<const TMoveLog> moves,
                           const TRunFigures& figures) = 0;
};

// The real desktop: Qt's dialogs, QMessageBox, QDesktopServices and the
// preview window.
class TQtFormPlatform : public TFormPlatform {
 public:
  QString ChooseOpenFile(QWidget* owner, const TFileDialogSetup& setup) override;
  QString ChooseSaveFile(QWidget* owner, const TFileDialogSetup& setup) override;
  void ShowMessage(QWidget* owner, const QString& text, const QString& caption) override;
  void ShowReport(QWidget* owner, const QString& text, const QString& caption,
                  const QString& details, TSeverity severity) override;
  bool AskYesNo(QWidget* owner, const QString& text, const QString& caption) override;
  bool OpenDocument(const QUrl& url) override;
  void ShowPreview(QWidget* owner, std::shared_ptr<const TMoveLog> moves,
                   const TRunFigures& figures) override;
};

}  // namespace torvel
