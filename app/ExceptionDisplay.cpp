/*
 * Formats a failure message and shows it in an error box.
 */
#include "app/ExceptionDisplay.h"

std::string ExceptionDisplayText(const std::string& message) {
    // Bytes are compared unsigned, so letters and digits get a stop ("Disk full" gives "Disk
    // full."), while ")" or "." do not.
    if (!message.empty() && static_cast<unsigned char>(message.back()) > static_cast<unsigned char>('.'))
        return message + ".";
    return message;
}

void ShowExceptionDisplay(HWND owner, const std::string& title, const std::string& message) {
    MessageBoxA(owner, ExceptionDisplayText(message).c_str(), title.c_str(), MB_OK | MB_ICONERROR);
}
