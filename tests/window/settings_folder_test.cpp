// Where the window keeps Data.ini and finds its help: beside a writable
// executable folder (a portable copy), otherwise, and for an installed copy,
// in the user's configuration folder and the installed documentation folder
// (../share/doc/torvel).
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QUrl>

#include "fake_platform.h"

namespace torvel {
namespace {

using testing::MakeForm;
using testing::ReadBytes;
using testing::TFakePlatform;
using testing::WriteBytes;

// Read and execute bits for owner, group and others but no write bit, so usr/bin can still be
// entered and listed while nothing in it can be created or removed.
const QFile::Permissions kReadOnly = QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup |
                                     QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;

// An installed layout in a temporary folder: usr/bin for the executable,
// usr/share/doc/torvel for the help, config/ as XDG_CONFIG_HOME.
class SettingsFolder : public ::testing::Test {
 protected:
  // XDG_CONFIG_HOME is pointed at root/config, which SetUp does not create. The tests that store
  // there therefore expect the form to create config/torvel itself. The one test that needs the
  // folder beforehand makes it by hand.
  void SetUp() override {
    ASSERT_TRUE(root.isValid());
    ASSERT_TRUE(QDir(root.path()).mkpath("usr/bin"));
    ASSERT_TRUE(QDir(root.path()).mkpath("usr/share/doc/torvel"));
    // Whether the variable was set is kept apart from its value because an unset variable and an
    // empty one differ. TearDown unsets it in the first case rather than leaving it set to empty.
    hadConfigHome = qEnvironmentVariableIsSet("XDG_CONFIG_HOME");
    oldConfigHome = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(root.filePath("config")));
  }
  void TearDown() override {
    // This runs in every test, also where bin was never made read-only. gtest calls TearDown
    // before the members are destroyed, so root still exists here and QTemporaryDir can delete
    // usr/bin's entries afterwards.
    QFile::setPermissions(bin, kReadOnly | QFile::WriteOwner);  // so the folder can be removed
    if (hadConfigHome)
      qputenv("XDG_CONFIG_HOME", oldConfigHome);
    else
      qunsetenv("XDG_CONFIG_HOME");
  }
  // A failing ASSERT inside a helper only returns from the helper. The failure is recorded, but
  // the calling test goes on with bin still writable.
  void MakeBinReadOnly() { ASSERT_TRUE(QFile::setPermissions(bin, kReadOnly)); }

  QTemporaryDir root;
  // These paths are built from root, so they must stay declared after it: members are initialised
  // in declaration order.
  const QString bin = root.filePath("usr/bin");
  const QString configIni = root.filePath("config/torvel/Data.ini");
  // In these tests the installed help alone marks an installed copy, even when bin is writable.
  // Help beside the executable as well makes the copy portable.
  const QString installedHelp = root.filePath("usr/share/doc/torvel/G Code Torvel Help.pdf");
  bool hadConfigHome = false;
  QByteArray oldConfigHome;
  TFakePlatform platform;
};

// The open dialog starts at the home folder, nothing is written beside the executable, and every
// key lands in the configuration folder, which the form has to create.
TEST_F(SettingsFolder, AReadOnlyExecutableFolderSendsDataIniToTheConfigurationFolder) {
  MakeBinReadOnly();
  {
    // The form lives only in this block. close() is what stores the values, so the second form
    // below can read them back.
    auto form = MakeForm(platform, bin);
    EXPECT_EQ(form->OpenDialog1.initialFolder, QDir::homePath());
    form->Edit3->setText("0.25");
    form->close();
  }
  EXPECT_TRUE(platform.messages.empty());
  EXPECT_FALSE(QFile::exists(bin + "/Data.ini"));
  EXPECT_EQ(ReadBytes(configIni), "[GCodeTorvel]\n"
                                  "MaxSegmentLength=0.25\n"
                                  "MaxAngle=10\n"
                                  "ZAxisCentre=0.0\n"
                                  "WorkSurface=7.5\n"
                                  "AAxisCentreZ=0.0\n"
                                  "InitialDir=" +
                                      QDir::homePath().toStdString() +
                                      "\n"
                                      "Axis=1\n"
                                      "RotaryAxis=0\n"
                                      "ArcCentres=0\n"
                                      "RotaryFeed=0\n"
                                      "Machine=generic\n"
                                      "ArcTolerance=\n");

  // The same read-only folder is used again: 0.25 returns from the configuration folder, so
  // reading and writing agree on where Data.ini is.
  auto again = MakeForm(platform, bin);
  EXPECT_EQ(again->Edit3->text(), "0.25");
}

// bin is writable here, yet the installed help sends the settings to the configuration folder all
// the same.
TEST_F(SettingsFolder, AnInstalledCopyUsesTheConfigurationFolderEvenWhenItCouldWriteBeside) {
  WriteBytes(installedHelp, "%PDF");
  {
    auto form = MakeForm(platform, bin);
    EXPECT_EQ(form->OpenDialog1.initialFolder, QDir::homePath());
    form->close();
  }
  EXPECT_TRUE(platform.messages.empty());
  EXPECT_FALSE(QFile::exists(bin + "/Data.ini"));
  EXPECT_TRUE(QFile::exists(configIni));
}

// Both files exist with different angles. The 5 from the configuration folder wins and the 45
// beside the executable is ignored. InitialDir is taken as written, trailing slash included.
TEST_F(SettingsFolder, AReadOnlyExecutableFolderReadsTheConfigurationFolder) {
  ASSERT_TRUE(QDir(root.path()).mkpath("config/torvel"));
  WriteBytes(configIni, "[GCodeTorvel]\nMaxAngle=5\nInitialDir=/jobs/\n");
  WriteBytes(bin + "/Data.ini", "[GCodeTorvel]\nMaxAngle=45\n");
  MakeBinReadOnly();
  auto form = MakeForm(platform, bin);
  EXPECT_EQ(form->Edit4->text(), "5");
  EXPECT_EQ(form->OpenDialog1.initialFolder, "/jobs/");
}

TEST_F(SettingsFolder, AWritablePortableCopyKeepsDataIniBesideIt) {
  WriteBytes(installedHelp, "%PDF");
  WriteBytes(bin + "/G Code Torvel Help.pdf", "%PDF");
  {
    auto form = MakeForm(platform, bin);
    // A portable copy opens its dialog in the executable folder itself, not the home folder.
    EXPECT_EQ(form->OpenDialog1.initialFolder, bin);
    form->close();
  }
  EXPECT_TRUE(QFile::exists(bin + "/Data.ini"));
  // A portable copy does not even create the configuration folder.
  EXPECT_FALSE(QFile::exists(root.filePath("config")));
  EXPECT_TRUE(platform.messages.empty());
}

TEST_F(SettingsFolder, AConfigurationFolderThatCannotBeMadeIsShownAtClose) {
  // A plain file named config stands where the folder would have to be made, so config/torvel
  // cannot be created.
  WriteBytes(root.filePath("config"), "not a folder");
  MakeBinReadOnly();
  auto form = MakeForm(platform, bin);
  form->show();
  form->close();
  // The failed write is reported, but the window still closes.
  EXPECT_FALSE(form->isVisible());
  ASSERT_EQ(platform.messages.size(), 1u);
  EXPECT_EQ(platform.messages[0].text, "Unable to write to " + configIni);
  EXPECT_EQ(platform.messages[0].caption, "G Code Torvel Program");
}

TEST_F(SettingsFolder, HelpComesFromTheInstalledDocumentationFolder) {
  WriteBytes(installedHelp, "%PDF");
  MakeBinReadOnly();
  auto form = MakeForm(platform, bin);
  form->HelpButton->click();
  ASSERT_EQ(platform.openedDocuments.size(), 1u);
  // The help is opened as a file URL of the installed path.
  EXPECT_EQ(platform.openedDocuments[0], QUrl::fromLocalFile(installedHelp));
}

// Without a PDF viewer, the web page installed beside the PDF.
TEST_F(SettingsFolder, TheInstalledHelpPageStandsInForTheInstalledPdf) {
  const QString installedPage = root.filePath("usr/share/doc/torvel/G Code Torvel Help.html");
  WriteBytes(installedHelp, "%PDF");
  WriteBytes(installedPage, "<html></html>");
  MakeBinReadOnly();
  // Every .pdf fails to open and anything else succeeds, so the form has to fall back. The order
  // asked is PDF first, page second. No message appears because the page opened.
  platform.documentOpens = [](const QUrl& url) { return !url.path().endsWith(".pdf"); };
  auto form = MakeForm(platform, bin);
  form->HelpButton->click();
  const std::vector<QUrl> asked = {QUrl::fromLocalFile(installedHelp),
                                   QUrl::fromLocalFile(installedPage)};
  EXPECT_EQ(platform.openedDocuments, asked);
  EXPECT_TRUE(platform.messages.empty());
}

// bin is writable and holds its own help, so that copy is opened and the installed one is never
// asked for.
TEST_F(SettingsFolder, HelpBesideTheExecutableComesFirst) {
  WriteBytes(installedHelp, "%PDF");
  WriteBytes(bin + "/G Code Torvel Help.pdf", "%PDF");
  auto form = MakeForm(platform, bin);
  form->HelpButton->click();
  ASSERT_EQ(platform.openedDocuments.size(), 1u);
  EXPECT_EQ(platform.openedDocuments[0], QUrl::fromLocalFile(bin + "/G Code Torvel Help.pdf"));
}

}  // namespace
}  // namespace torvel
