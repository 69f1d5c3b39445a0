#pragma once

#include <string>

struct KivContext;

// The messenger installation a kiv command works on: the folder named (by --icq-dir),
// or else the one the registry's "ICQPath" names. It must hold "ICQ.exe". Returns it as
// a full path without a trailing backslash (except at a drive root), or empty text after
// telling the user on the error stream why there is none.
std::string FindInstallation(const std::string& named, KivContext& context);

// Points ICQDirectory at that installation and TempDirectory at the system's folder for
// temporary files, as the window has them; false after telling the user why it cannot.
bool SelectInstallation(const std::string& named, KivContext& context);
