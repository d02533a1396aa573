/*
 * Stands in for the desktop in the window tests. Each TFormPlatform override records its arguments
 * in a public vector and returns the answer the test put in the matching field, so a test sets
 * answers, drives the window, then inspects what was asked. Messages, reports and questions call
 * whileMessageShown after recording, so a test can act while the window is still inside its
 * handler. TAppFolder wraps a temporary folder that plays the executable's folder, and the free
 * helpers build the window, type settings into it and read or write files as bytes.
 */
#include "fake_platform.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>

namespace torvel::testing {

QString TFakePlatform::ChooseOpenFile(QWidget*, const TFileDialogSetup& setup) {
  openRequests.push_back(setup);
  return openAnswer;
}

QString TFakePlatform::ChooseSaveFile(QWidget*, const TFileDialogSetup& setup) {
  saveRequests.push_back(setup);
  return saveAnswer;
}

void TFakePlatform::ShowMessage(QWidget*, const QString& text, const QString& caption) {
  // A plain message is recorded with no details and the default svError severity, the stop icon.
  messages.push_back({text, caption, QString()});
  if (whileMessageShown) whileMessageShown();
}

void TFakePlatform::ShowReport(QWidget*, const QString& text, const QString& caption,
                               const QString& details, TSeverity severity) {
  messages.push_back({text, caption, details, severity});
  if (whileMessageShown) whileMessageShown();
}

bool TFakePlatform::AskYesNo(QWidget*, const QString& text, const QString& caption) {
  // Questions go into their own vector, marked svWarning, and are answered with yesAnswer only
  // after the hook has run.
  questions.push_back({text, caption, QString(), TSeverity::svWarning});
  if (whileMessageShown) whileMessageShown();
  return yesAnswer;
}

bool TFakePlatform::OpenDocument(const QUrl& url) {
  openedDocuments.push_back(url);
  // Every URL is recorded before the answer is decided; with no documentOpens set, each open
  // succeeds.
  return !documentOpens || documentOpens(url);
}

void TFakePlatform::ShowPreview(QWidget* owner, std::shared_ptr<const TMoveLog> moves,
                                const TRunFigures& figures) {
  // The move log is copied out of the shared pointer, so the record does not depend on the window
  // keeping its log; moves must not be null.
  previews.push_back({owner, *moves, figures});
}

// EXPECT rather than ASSERT, because a constructor cannot return from the test; a failed temporary
// folder is still reported.
TAppFolder::TAppFolder() { EXPECT_TRUE(dir_.isValid()); }

void TAppFolder::Write(const QString& name, const std::string& bytes) const {
  WriteBytes(File(name), bytes);
}

std::string TAppFolder::Read(const QString& name) const { return ReadBytes(File(name)); }

QStringList TAppFolder::Entries() const {
  // Hidden files are listed too, "." and ".." are left out, and names are sorted.
  return QDir(dir_.path())
      .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

std::unique_ptr<TTorvelForm> MakeForm(TFakePlatform& platform, const QString& appFolder) {
  return std::make_unique<TTorvelForm>(platform, appFolder);
}

void FillSettings(TTorvelForm& form, const RunSettings& s) {
  form.Edit3->setText(QString::fromStdString(s.maxSegment));
  form.Edit4->setText(QString::fromStdString(s.maxAngle));
  form.Edit5->setText(QString::fromStdString(s.axisZ));
  form.Edit6->setText(QString::fromStdString(s.surfaceZ));
  form.Edit7->setText(QString::fromStdString(s.outputAxisZ));
  form.ComboBox1->setCurrentIndex(s.wrappedAxisIndex);
  form.ComboBox2->setCurrentIndex(s.rotaryAxisIndex);
}

std::string ReadBytes(const QString& path) {
  QFile file(path);
  // A file that cannot be opened reads as "<missing>", so a comparison fails with a readable
  // value.
  if (!file.open(QIODevice::ReadOnly)) return "<missing>";
  return file.readAll().toStdString();
}

void WriteBytes(const QString& path, const std::string& bytes) {
  QFile file(path);
  // ASSERT inside a helper returns only from WriteBytes; the test goes on, already marked failed.
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
  file.write(bytes.data(), static_cast<qint64>(bytes.size()));
}

}  // namespace torvel::testing
