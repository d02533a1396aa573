#include "app/torvel_form.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFile>
#include <QFont>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QUrl>
#include <exception>

#include "app/app_folders.h"
#include "app/app_title.h"
#include "app/file_names.h"
#include "app/preview_window.h"
#include "app/qt_run_host.h"
#include "conversion/machine_profile.h"
#include "conversion/run.h"
#include "settings/window_settings.h"

namespace torvel {

TTorvelForm::TTorvelForm(TFormPlatform& platform, const QString& appFolder, QWidget* parent)
    : QWidget(parent),
      platform_(platform),
      appFolder_(appFolder),
      settingsFolder_(SettingsFolderFor(appFolder)) {
  setObjectName("TorvelForm");
  setWindowTitle(kApplicationTitle);
  CreateControls();
  CreateDialogs();
  ConnectHandlers();
  setAcceptDrops(true);
  PlaceOnScreen();
  FormCreate();
}

void TTorvelForm::ConnectHandlers() {
  connect(OriginalGCodeButton, &QPushButton::clicked, this, &TTorvelForm::OriginalGCodeButtonClick);
  connect(NewGCodeButton, &QPushButton::clicked, this, &TTorvelForm::NewGCodeButtonClick);
  connect(WrapButton, &QPushButton::clicked, this, &TTorvelForm::WrapButtonClick);
  connect(HelpButton, &QPushButton::clicked, this, &TTorvelForm::HelpButtonClick);
  connect(CloseButton, &QPushButton::clicked, this, &TTorvelForm::CloseButtonClick);
  // Every change, typed or set by the program, so Edit7 follows Edit5.
  connect(Edit5, &QLineEdit::textChanged, this, &TTorvelForm::Edit5Change);
  connect(Edit1, &QLineEdit::textChanged, this, &TTorvelForm::Edit1Change);
  // Once the name is complete, not at every keystroke: Return, or leaving
  // the box (eventFilter), also when nothing was typed in it, which
  // editingFinished does not tell.
  connect(Edit1, &QLineEdit::returnPressed, this, &TTorvelForm::Edit1Exit);
  Edit1->installEventFilter(this);
  connect(PreviewButton, &QPushButton::clicked, this, &TTorvelForm::PreviewButtonClick);
  // Chosen by the user only: the feed mode read from Data.ini stays.
  connect(ComboBox5, &QComboBox::activated, this, &TTorvelForm::ComboBox5Select);
}

// A machine brings its own feed mode: inverse time wherever it has G93.
// The user may still choose the other.
void TTorvelForm::ComboBox5Select(int index) {
  const TMachineProfile* profile = FindProfile(ComboBox5->itemText(index).toStdString());
  if (!profile) return;
  ComboBox4->setCurrentIndex(profile->feedMode == TFeedMode::fmInverseTime
                                 ? kRotaryFeedInverseTime
                                 : kRotaryFeedAsWritten);
}

QString TTorvelForm::SettingsPath() const { return settingsFolder_ + "/" + kSettingsFileName; }

QString TTorvelForm::HelpPath() const { return HelpPathFor(appFolder_); }

QString TTorvelForm::HelpPagePath() const { return HelpPagePathFor(appFolder_); }

void TTorvelForm::Guarded(const std::function<void()>& body) {
  // Qt's event loop must never see an exception.
  try {
    body();
  } catch (const std::exception& e) {
    platform_.ShowMessage(this, QString::fromLocal8Bit(e.what()), kApplicationTitle);
  } catch (...) {
    platform_.ShowMessage(this, "An unexpected error occurred.", kApplicationTitle);
  }
}

void TTorvelForm::UseInputFile(const QString& path) {
  Edit1->setText(path);
  OpenDialog1.initialFolder = FolderPart(Edit1->text());
  suggestedOutput_ = WrappedFileName(Edit1->text());
  Edit2->setText(suggestedOutput_);
  SaveDialog1.initialFolder = FolderPart(Edit1->text());
}

void TTorvelForm::SuggestOutputName() {
  suggestedOutput_ = WrappedFileName(Edit1->text());
  Edit2->setText(suggestedOutput_);
  // A bare name has no folder to offer; the dialog keeps its own.
  const QString folder = FolderPart(suggestedOutput_);
  if (!folder.isEmpty()) SaveDialog1.initialFolder = folder;
}

void TTorvelForm::OriginalGCodeButtonClick() {
  Guarded([this] {
    const QString path = platform_.ChooseOpenFile(this, OpenDialog1);
    if (!path.isEmpty()) UseInputFile(path);
  });
}

void TTorvelForm::NewGCodeButtonClick() {
  Guarded([this] {
    const QString path = platform_.ChooseSaveFile(this, SaveDialog1);
    if (path.isEmpty()) return;
    suggestedOutput_.clear();  // picked, so it stays even when it is the suggestion
    Edit2->setText(path);
    SaveDialog1.initialFolder = FolderPart(Edit2->text());
  });
}

RunSettings TTorvelForm::ReadRunSettings() const {
  RunSettings s;
  s.inputFile = QFile::encodeName(Edit1->text()).toStdString();
  s.outputFile = QFile::encodeName(Edit2->text()).toStdString();
  s.maxSegment = Edit3->text().toStdString();
  s.maxAngle = Edit4->text().toStdString();
  s.axisZ = Edit5->text().toStdString();
  s.surfaceZ = Edit6->text().toStdString();
  s.outputAxisZ = Edit7->text().toStdString();
  s.wrappedAxisIndex = ComboBox1->currentIndex();
  s.rotaryAxisIndex = ComboBox2->currentIndex();
  s.incrementalArcCentres = ComboBox3->currentIndex() == kArcCentresRelative;
  s.detectArcCentres = ComboBox3->currentIndex() == kArcCentresDetect;
  s.inverseTimeFeed = ComboBox4->currentIndex() == kRotaryFeedInverseTime;
  s.machine = ComboBox5->currentText().toStdString();
  // Blanks around the number are no tolerance of their own.
  s.tolerance = Edit8->text().trimmed().toStdString();
  return s;
}

void TTorvelForm::ClearRunResults() {
  // An open preview would go on showing the last job as if it were this one.
  if (auto* view = findChild<TPreviewView*>("PreviewView")) view->hide();
  Label15->clear();
  Memo1->clear();
  moveLog_ = std::make_shared<TMoveLog>();  // an open preview keeps its own
  figures_.reset();
  PreviewButton->setEnabled(false);
}

namespace {
// Below this a figure is no longer read at a glance.
constexpr int kSmallestFiguresPixels = 7;
}  // namespace

void TTorvelForm::ShowRunFigures(const TRunFigures& figures) {
  figures_ = figures;
  QString text = QString::fromStdString(FiguresText(figures));
  if (text.endsWith('\n')) text.chop(1);  // a label would show it as an empty line
  Label15->setText(text);
  // The output's lines and a serial link's need add to the five lines the
  // box was made for: a smaller font keeps them all in it.
  QFont font = this->font();
  for (int pixels = font.pixelSize(); pixels > 0; --pixels) {
    font.setPixelSize(pixels);
    const QRect needed = QFontMetrics(font).boundingRect(
        QRect(QPoint(0, 0), Label15->size()), Qt::AlignLeft | Qt::AlignTop, text);
    if ((needed.width() <= Label15->width() && needed.height() <= Label15->height()) ||
        pixels <= kSmallestFiguresPixels)
      break;
  }
  Label15->setFont(font);
}

void TTorvelForm::WrapButtonClick() {
  ClearRunResults();
  Guarded([this] {
    TQtRunHost host(*this, platform_);
    WrapRun(ReadRunSettings(), host);
  });
}

void TTorvelForm::CloseButtonClick() { close(); }

void TTorvelForm::Edit5Change() { Edit7->setText(Edit5->text()); }

// The status told of the last input file. The name the tool made from that
// file would name the new one after it, so it follows; a name the user typed
// or picked stays. While Edit1 is empty between two names, Edit2 keeps its own.
void TTorvelForm::Edit1Change() {
  Label3->clear();
  if (Edit1->text().isEmpty() || Edit2->text().isEmpty() || Edit2->text() != suggestedOutput_)
    return;
  SuggestOutputName();
}

// A typed or pasted input name gives an empty output box the name Browse
// would give it.
void TTorvelForm::Edit1Exit() {
  if (Edit1->text().isEmpty() || !Edit2->text().isEmpty()) return;
  SuggestOutputName();
}

void TTorvelForm::PreviewButtonClick() {
  Guarded([this] {
    if (HasPreview()) platform_.ShowPreview(this, moveLog_, *figures_);
  });
}

bool TTorvelForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == Edit1 && event->type() == QEvent::FocusOut) Edit1Exit();
  return QWidget::eventFilter(watched, event);
}

void TTorvelForm::closeEvent(QCloseEvent* event) {
  Guarded([this] { FormDestroy(); });
  event->accept();
}

}  // namespace torvel
