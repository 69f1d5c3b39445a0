#include "app/StartUpSteps.h"

#include "app/Settings.h"
#include "messenger/Globals.h"
#include "platform/FileNames.h"

#include <windows.h>

void InitTempDirectory() {
    char buffer[MAX_PATH] = "";
    const DWORD length = GetTempPathA(MAX_PATH, buffer);
    TempDirectory.assign(buffer, length < MAX_PATH ? length : 0);
}

std::string HelpFilePath(const std::string& executable) { return ExtractFileDir(executable) + "\\" + HelpFileName; }

std::string HelpPagePath(const std::string& executable) {
    return ExtractFileDir(executable) + "\\" + HelpPageFileName;
}

std::string ExecutablePath() {
    char buffer[MAX_PATH] = "";
    const DWORD length = GetModuleFileNameA(nullptr, buffer, MAX_PATH);
    return std::string(buffer, length < MAX_PATH ? length : 0);
}
