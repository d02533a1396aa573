// Loading the window's values from the settings file when the window is
// created, and storing them back when it closes.
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>

#include "app/torvel_form.h"
#include "settings/window_settings.h"

namespace torvel {

void TTorvelForm::FormCreate() {
  // An installed copy starts browsing at home, not in /usr/bin.
  const QString firstFolder = settingsFolder_ == appFolder_ ? appFolder_ : QDir::homePath();
  const TWindowSettings s = LoadWindowSettings(QFile::encodeName(SettingsPath()).toStdString(),
                                               firstFolder.toStdString());
  Edit3->setText(QString::fromStdString(s.maxSegmentLength));
  Edit4->setText(QString::fromStdString(s.maxAngle));
  // Edit5Change copies this into Edit7; the stored Edit7 value then wins.
  Edit5->setText(QString::fromStdString(s.zAxisCentre));
  Edit6->setText(QString::fromStdString(s.workSurface));
  Edit7->setText(QString::fromStdString(s.aAxisCentreZ));
  OpenDialog1.initialFolder = QString::fromStdString(s.initialDir);
  // An index with no such item leaves the list without a selection.
  ComboBox1->setCurrentIndex(s.axis);
  ComboBox2->setCurrentIndex(s.rotaryAxis);
  ComboBox3->setCurrentIndex(s.arcCentres);
  ComboBox4->setCurrentIndex(s.rotaryFeed);
  // A machine the list does not hold (an edited or newer Data.ini) is generic.
  const int machine = ComboBox5->findText(QString::fromStdString(s.machine), Qt::MatchFixedString);
  ComboBox5->setCurrentIndex(machine >= 0 ? machine : 0);
  Edit8->setText(QString::fromStdString(s.arcTolerance));
}

void TTorvelForm::FormDestroy() {
  TWindowSettings s;
  s.maxSegmentLength = Edit3->text().toStdString();
  s.maxAngle = Edit4->text().toStdString();
  s.zAxisCentre = Edit5->text().toStdString();
  s.workSurface = Edit6->text().toStdString();
  s.aAxisCentreZ = Edit7->text().toStdString();
  s.initialDir = OpenDialog1.initialFolder.toStdString();
  s.axis = ComboBox1->currentIndex();
  s.rotaryAxis = ComboBox2->currentIndex();
  s.arcCentres = ComboBox3->currentIndex();
  s.rotaryFeed = ComboBox4->currentIndex();
  s.machine = ComboBox5->currentText().toStdString();
  s.arcTolerance = Edit8->text().toStdString();
  // A failure shows as the write's own message below.
  if (settingsFolder_ != appFolder_) QDir().mkpath(settingsFolder_);
  StoreWindowSettings(QFile::encodeName(SettingsPath()).toStdString(), s);
}

}  // namespace torvel
