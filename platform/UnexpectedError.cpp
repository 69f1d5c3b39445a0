#include "platform/UnexpectedError.h"

#include "platform/Dialogs.h"

#include <windows.h>

void ReportUnexpectedError(Dialogs& dialogs, const std::string& message) {
    // Read first: building the text may itself touch the last error.
    const int code = static_cast<int>(GetLastError());
    dialogs.MessageDlg("Brimvel caused an unexpected Windows error.\n\nError code: " + std::to_string(code) +
                           "\nError message: " + message,
                       DialogKind::Error, DialogButtons::Ok);
}
