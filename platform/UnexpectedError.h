#pragma once

#include <string>

class Dialogs;

// The one report for failures a command or routine catches itself: an error dialog with
// OK alone, naming the operating system's last error code as it stands when the report
// is made, and the message.
void ReportUnexpectedError(Dialogs& dialogs, const std::string& message);

// The message of the failure being handled, whatever was thrown: called inside a
// catch (...), so that every command reports every failure the same way and none
// escapes past the return to the idle state.
std::string CaughtFailureText();
