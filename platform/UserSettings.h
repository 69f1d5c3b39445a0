#pragma once

#include <string>

// The program's own settings, per user: text values under
// HKEY_CURRENT_USER\Software\Brimvel.

// The value; empty when it is not set or cannot be read.
std::string ReadUserSetting(const std::string& name);
// False when it could not be written.
bool WriteUserSetting(const std::string& name, const std::string& value);

// The folder the last restore kept the files it replaced in: Actions > Undo Last Restore.
inline const std::string LastRestoreKeptSetting = "Last restore kept in";
// The kept folders of the restores that were placing files and have not finished since,
// wherever they are.
inline const std::string UnfinishedRestoresSetting = "Unfinished restores";
