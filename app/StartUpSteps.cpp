/*
 * Start-up helpers that need no window: they set the temp directory global, build the paths of the
 * help files beside the executable, and read the executable's own path.
 */
#include "app/StartUpSteps.h"

#include "app/Settings.h"
#include "messenger/Globals.h"
#include "platform/FileNames.h"
#include "platform/TempFiles.h"

#include <windows.h>

void InitTempDirectory() { TempDirectory = SystemTempDirectory(); }

std::string HelpFilePath(const std::string& executable) { return ExtractFileDir(executable) + "\\" + HelpFileName; }

std::string HelpPagePath(const std::string& executable) {
    return ExtractFileDir(executable) + "\\" + HelpPageFileName;
}

std::string ExecutablePath() {
    char buffer[MAX_PATH] = "";
    const DWORD length = GetModuleFileNameA(nullptr, buffer, MAX_PATH);
    // A path that fills the buffer (a length of MAX_PATH) and a failed call (a length of 0) both
    // give an empty string.
    return std::string(buffer, length < MAX_PATH ? length : 0);
}
