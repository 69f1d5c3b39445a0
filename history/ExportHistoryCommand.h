#pragma once

#include "history/HistoryExport.h"

#include <string>

class Dialogs;
class TextDecoder;
class WindowState;

// What the window's "Export History" asks of the window: the two choices and the page.
class ExportHistoryView {
public:
    virtual ~ExportHistoryView() = default;
    // The open dialog the restore uses; true, with the backup chosen, when confirmed.
    virtual bool ChooseBackup(std::string& chosen) = 0;
    // Names the new folder the export goes in; true when confirmed.
    virtual bool ChooseNewFolder(std::string& chosen) = 0;
    // Shows the page as the system shows web pages.
    virtual void OpenPage(const std::string& page) = 0;
};

struct ExportHistoryOutcome {
    bool exported = false;  // the folder was written
    ExportSummary summary;
};

// Asks for a backup and a new folder, exports the backup's history into it with the
// window's bar and busy captions, then offers to open its index page. Every failure is
// told in one message that names the database or file and why; nothing is left in the
// new folder's place after one.
ExportHistoryOutcome ExportHistory1Click(ExportHistoryView& view, WindowState& window, Dialogs& dialogs,
                                         const TextDecoder& decoder);
