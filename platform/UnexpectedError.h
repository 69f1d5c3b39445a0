#pragma once

#include <string>

class Dialogs;

// The one report for failures a command or routine catches itself: an error dialog with
// OK alone, naming the operating system's last error code as it stands when the report
// is made, and the message.
void ReportUnexpectedError(Dialogs& dialogs, const std::string& message);
