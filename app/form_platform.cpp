/*
 * Carries out the main window's desktop requests through Qt: file dialogs, message boxes, a yes/no
 * question, opening a document and the preview window. Both file choosers share RunFileDialog,
 * which returns an empty string on cancel. ShowMessage is ShowReport with no details and error
 * severity, so every message takes the same message box path.
 */
#include "app/form_platform.h"

#include "app/preview_window.h"
#include "app/report_dialog.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QStringList>

namespace torvel {
namespace {

QString RunFileDialog(QWidget* owner, const TFileDialogSetup& setup, bool save) {
  QFileDialog dialog(owner, setup.title, setup.initialFolder, setup.filter);
  dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  dialog.setDefaultSuffix(setup.defaultSuffix);
  // The run itself refuses to overwrite, with its own message.
  if (save) dialog.setOption(QFileDialog::DontConfirmOverwrite);
  // Cancelling or closing the dialog yields an empty string, which callers read as no choice.
  if (dialog.exec() != QDialog::Accepted) return {};
  const QStringList files = dialog.selectedFiles();
  return files.isEmpty() ? QString() : files.first();
}

}  // namespace

QString TQtFormPlatform::ChooseOpenFile(QWidget* owner, const TFileDialogSetup& setup) {
  return RunFileDialog(owner, setup, false);
}

QString TQtFormPlatform::ChooseSaveFile(QWidget* owner, const TFileDialogSetup& setup) {
  return RunFileDialog(owner, setup, true);
}

void TQtFormPlatform::ShowMessage(QWidget* owner, const QString& text, const QString& caption) {
  ShowReport(owner, text, caption, QString(), TSeverity::svError);
}

void TQtFormPlatform::ShowReport(QWidget* owner, const QString& text, const QString& caption,
                                 const QString& details, TSeverity severity) {
  const QMessageBox::Icon icon =
      severity == TSeverity::svError ? QMessageBox::Critical : QMessageBox::Warning;
  QMessageBox box(icon, caption, text, QMessageBox::Ok, owner);
  // The Details button exists only when details are given, so an empty details text shows a plain
  // OK box.
  QPushButton* const more =
      details.isEmpty() ? nullptr : box.addButton("Details", QMessageBox::ActionRole);
  box.setDefaultButton(QMessageBox::Ok);
  box.exec();
  // The details dialog opens only after the box closes, and only when Details was the button that
  // closed it.
  if (more != nullptr && box.clickedButton() == more) {
    TReportDialog dialog(owner, caption, details);
    dialog.exec();
  }
}

bool TQtFormPlatform::AskYesNo(QWidget* owner, const QString& text, const QString& caption) {
  QMessageBox box(QMessageBox::Warning, caption, text, QMessageBox::Yes | QMessageBox::No, owner);
  // No is the default, so pressing Enter declines.
  box.setDefaultButton(QMessageBox::No);
  return box.exec() == QMessageBox::Yes;
}

bool TQtFormPlatform::OpenDocument(const QUrl& url) {
  return QDesktopServices::openUrl(url);
}

void TQtFormPlatform::ShowPreview(QWidget* owner, std::shared_ptr<const TMoveLog> moves,
                                  const TRunFigures& figures) {
  OpenPreviewWindow(owner, std::move(moves), figures);
}

}  // namespace torvel
