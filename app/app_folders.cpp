/*
 * Chooses where the window's settings and help document live, starting from the executable's
 * folder. IsInstalledCopy decides by probing two help paths, one beside the executable and one in
 * the installed documentation folder; SettingsFolderFor and HelpPathFor both branch on it.
 */
#include "app/app_folders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

#include "app/app_title.h"

#ifndef TORVEL_DOC_FROM_BIN
#define TORVEL_DOC_FROM_BIN "../share/doc/torvel"
#endif

namespace torvel {

bool IsWritableFolder(const QString& folder) {
  // Not checked for being a folder: a path that is none keeps failing at the
  // write, with its message, as a portable copy always did.
  const QFileInfo info(folder);
  if (!info.exists() || !info.isWritable()) return false;
#ifdef Q_OS_UNIX
  // Root passes isWritable everywhere, so here only the permission bits decide: a folder with mode
  // 0555 counts as read-only.
  if (::geteuid() == 0)
    return (info.permissions() & (QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther)) != 0;
#endif
  return true;
}

QString UserSettingsFolder() {
  return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/torvel";
}

namespace {

QString HelpBeside(const QString& appFolder) { return appFolder + "/" + kHelpFileName; }

QString InstalledHelp(const QString& appFolder) {
  // Example: appFolder /usr/bin gives /usr/bin/../share/doc/torvel, whose folder part cleans to
  // /usr/share/doc/torvel.
  return QDir::cleanPath(appFolder + "/" + TORVEL_DOC_FROM_BIN + "/" + kHelpFileName);
}

}  // namespace

bool IsInstalledCopy(const QString& appFolder) {
  // A help file beside the executable makes the copy portable even when the installed help also
  // exists.
  return !QFile::exists(HelpBeside(appFolder)) && QFile::exists(InstalledHelp(appFolder));
}

QString SettingsFolderFor(const QString& appFolder) {
  return IsWritableFolder(appFolder) && !IsInstalledCopy(appFolder) ? appFolder
                                                                    : UserSettingsFolder();
}

QString HelpPathFor(const QString& appFolder) {
  return IsInstalledCopy(appFolder) ? InstalledHelp(appFolder) : HelpBeside(appFolder);
}

QString HelpPagePathFor(const QString& appFolder) {
  return QFileInfo(HelpPathFor(appFolder)).path() + "/" + kHelpPageFileName;
}

}  // namespace torvel
