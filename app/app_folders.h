// Where the window keeps its settings file and finds its help document:
// beside the executable for a portable copy, otherwise in the user's
// configuration folder and the installed documentation folder.
#pragma once

#include <QString>

namespace torvel {

// True when this user may make files in `folder`. For root, whom the system
// lets write anywhere, a folder with every write bit off counts as read-only.
bool IsWritableFolder(const QString& folder);

// "<XDG_CONFIG_HOME or ~/.config>/torvel".
QString UserSettingsFolder();

// An installed copy: its help lies in the installed documentation folder,
// not beside the executable.
bool IsInstalledCopy(const QString& appFolder);

// The folder of Data.ini: `appFolder` when writable and not an installed
// copy (so root never leaves a Data.ini in /usr/bin), else UserSettingsFolder().
QString SettingsFolderFor(const QString& appFolder);

// The help document beside the executable when it is there, else in the
// installed documentation folder when it is there, else beside the executable.
QString HelpPathFor(const QString& appFolder);

// The help as a web page, in the folder of HelpPathFor().
QString HelpPagePathFor(const QString& appFolder);

}  // namespace torvel
