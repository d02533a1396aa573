// The one window of the tool. Controls keep their designer names, as
// members and as object names; handlers are named after control and event.
#pragma once

#include <QSize>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

#include "app/form_platform.h"
#include "conversion/move_log.h"
#include "conversion/run_figures.h"

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace torvel {

struct RunSettings;

class TTorvelForm : public QWidget {
  Q_OBJECT

 public:
  // `appFolder` is the executable's folder, without a trailing "/": the
  // settings file and the help document live there, or elsewhere when it is
  // read-only (app/app_folders.h). Creating the window loads the settings.
  TTorvelForm(TFormPlatform& platform, const QString& appFolder, QWidget* parent = nullptr);

  QLabel* Label1 = nullptr;
  QLineEdit* Edit1 = nullptr;
  QPushButton* OriginalGCodeButton = nullptr;
  QLabel* Label2 = nullptr;
  QLineEdit* Edit2 = nullptr;
  QPushButton* NewGCodeButton = nullptr;
  QLabel* Label3 = nullptr;
  QLabel* Label6 = nullptr;
  QLabel* Label4 = nullptr;
  QLineEdit* Edit3 = nullptr;
  QLabel* Label5 = nullptr;
  QLineEdit* Edit4 = nullptr;
  QFrame* Bevel1 = nullptr;
  QLabel* Label7 = nullptr;
  QLabel* Label8 = nullptr;
  QComboBox* ComboBox1 = nullptr;
  QLabel* Label11 = nullptr;
  QComboBox* ComboBox2 = nullptr;
  QLabel* Label9 = nullptr;
  QLineEdit* Edit5 = nullptr;
  QLabel* Label10 = nullptr;
  QLineEdit* Edit6 = nullptr;
  QLabel* Label12 = nullptr;
  QLineEdit* Edit7 = nullptr;
  QPushButton* WrapButton = nullptr;
  QPushButton* CloseButton = nullptr;
  QPushButton* HelpButton = nullptr;
  // Below the buttons: how I, J, K are read.
  QLabel* Label13 = nullptr;
  QComboBox* ComboBox3 = nullptr;
  // How feed moves are written: F per minute as in the input, or inverse time.
  QLabel* Label14 = nullptr;
  QComboBox* ComboBox4 = nullptr;
  // Beside the arc centres: the controller the output is written for.
  QLabel* Label16 = nullptr;
  QComboBox* ComboBox5 = nullptr;
  // Beside the feed rates: the arc tolerance, mm; empty for none.
  QLabel* Label17 = nullptr;
  QLineEdit* Edit8 = nullptr;
  // What the last run found: its figures, a picture of its toolpath and
  // every problem with its input line.
  QLabel* Label15 = nullptr;
  QPushButton* PreviewButton = nullptr;
  QPlainTextEdit* Memo1 = nullptr;

  TFileDialogSetup OpenDialog1;
  TFileDialogSetup SaveDialog1;

  // Settings file and help document, beside the executable for a portable copy.
  QString SettingsPath() const;
  QString HelpPath() const;
  QString HelpPagePath() const;

  void FormCreate();
  void FormDestroy();
  void OriginalGCodeButtonClick();
  void NewGCodeButtonClick();
  void WrapButtonClick();
  void HelpButtonClick();
  void CloseButtonClick();
  void Edit5Change();
  void Edit1Change();
  void Edit1Exit();
  void PreviewButtonClick();
  void ComboBox5Select(int index);

  // What picking `path` with the first Browse button does; also the drop
  // of one file on the window.
  void UseInputFile(const QString& path);

  // The values a conversion run reads from the window.
  RunSettings ReadRunSettings() const;

  // Where a run logs its toolpath; the run clears it before it logs.
  TMoveLog& RunMoveLog() { return *moveLog_; }
  // Shows the figures of a run that read the whole program, and keeps them
  // for the preview.
  void ShowRunFigures(const TRunFigures& figures);
  // A run that read the whole program has logged moves to look at.
  bool HasPreview() const { return figures_.has_value() && !moveLog_->empty(); }

 protected:
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  void CreateControls();
  void CreateDialogs();
  void ConnectHandlers();
  void PlaceOnScreen();
  // The report panel takes what the window has grown beyond its opening
  // size; every other control keeps its designed place and size.
  void StretchReportPanel();
  // Puts the name made from the input into Edit2 and remembers it as the
  // tool's own, which then follows the input.
  void SuggestOutputName();
  // Figures, report, toolpath: nothing of an earlier run stays on show.
  void ClearRunResults();
  // Runs a handler body; an error escaping it is shown with its own
  // message and the window stays open.
  void Guarded(const std::function<void()>& body);

  TFormPlatform& platform_;
  QString appFolder_;
  QString settingsFolder_;  // chosen once, so the values go back where they came from
  bool placed_ = false;
  QSize openingSize_;  // inside the frame, as PlaceOnScreen gave it
  // The name the tool last put into Edit2; empty once the user picked one.
  QString suggestedOutput_;
  // Shared with the preview window, which keeps the run it shows.
  std::shared_ptr<TMoveLog> moveLog_ = std::make_shared<TMoveLog>();
  std::optional<TRunFigures> figures_;
};

}  // namespace torvel
