// Answers the window's dialogs in place of a user and records the message
// boxes and documents it asked for.
#pragma once

#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <QUrl>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "conversion/state.h"

#include "app/form_platform.h"
#include "app/torvel_form.h"

// Readable failure messages for Qt texts.
inline void PrintTo(const QString& text, std::ostream* os) {
  *os << '"' << text.toStdString() << '"';
}

namespace torvel::testing {

struct TShownPreview {
  QWidget* owner;
  TMoveLog moves;
  TRunFigures figures;
};

struct TShownMessage {
  QString text;
  QString caption;
  QString details;  // a report's list behind its button; empty for a message
  TSeverity severity = TSeverity::svError;  // the icon: a message has the stop icon
};

class TFakePlatform : public TFormPlatform {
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

  QString openAnswer;  // empty: the user cancels
  QString saveAnswer;
  std::vector<TFileDialogSetup> openRequests;
  std::vector<TFileDialogSetup> saveRequests;
  std::vector<TShownMessage> messages;
  std::vector<TShownMessage> questions;  // yes or no, answered with yesAnswer
  bool yesAnswer = true;
  std::vector<QUrl> openedDocuments;  // every one asked for, opened or not
  // Whether the desktop has a program for the document; none given: it has.
  std::function<bool(const QUrl&)> documentOpens;
  std::vector<TShownPreview> previews;
  // Runs while a message box is up, that is inside the handler.
  std::function<void()> whileMessageShown;
};

// A temporary folder that stands for the executable's folder.
class TAppFolder {
 public:
  TAppFolder();
  QString Path() const { return dir_.path(); }
  QString File(const QString& name) const { return dir_.filePath(name); }
  void Write(const QString& name, const std::string& bytes) const;
  std::string Read(const QString& name) const;
  bool Exists(const QString& name) const { return QFile::exists(File(name)); }
  QStringList Entries() const;

 private:
  QTemporaryDir dir_;
};

// A window as the application creates it, with the fake desktop.
std::unique_ptr<TTorvelForm> MakeForm(TFakePlatform& platform, const QString& appFolder);

// Types the limits, the three Z values and the two axis choices of `s`
// into the window, as a user would.
void FillSettings(TTorvelForm& form, const RunSettings& s);

std::string ReadBytes(const QString& path);
void WriteBytes(const QString& path, const std::string& bytes);

// The longest figures a job can plausibly give: turns both ways, a metre of
// X, a 100-hour run, a huge output with a hair of a shortest move.
inline TRunFigures LargestFigures() {
  TRunFigures f;
  f.rotation.Note(-3600.0);
  f.rotation.Note(3600.0);
  f.x.Note(-1000.0);
  f.x.Note(1000.0);
  f.z.Note(-100.0);
  f.z.Note(1000.0);
  f.surfaceRadius = 1000.0;
  f.runningTime = 360000.0;
  f.outputLines = 123456789;
  f.outputBytes = 4567890123;
  f.shortestFeedMove = 0.0001;
  return f;
}

}  // namespace torvel::testing
