#pragma once

#include <string>

// Steps of the main window's start-up that need no window.

// TempDirectory := the system's directory for temporary files, as every other part of
// the program asks for it (with its trailing backslash; empty when the system gives none).
void InitTempDirectory();
// The help file beside the executable: the executable's folder (no trailing backslash
// except at a drive root) followed by "\brimvel.hlp".
std::string HelpFilePath(const std::string& executable);
// The help page beside the executable, named the same way.
std::string HelpPagePath(const std::string& executable);
std::string ExecutablePath();
