#pragma once

#include "history/ExportCore.h"

#include <string>

class Dialogs;
class TextDecoder;
class WindowState;

// What the window's "Export History" reads.
enum class ExportSourceKind { Cancelled, Backup, Installation, DatabaseFolder };

// What the window's "Export History" asks of the window: the choices and the page.
class ExportHistoryView {
public:
    virtual ~ExportHistoryView() = default;
    // Asks what to read: a backup file, the ICQ installation (the one named; empty when
    // none is chosen) or a folder of old database files. Cancel, Esc and the close box
    // answer Cancelled.
    virtual ExportSourceKind ChooseSourceKind(const std::string& installation) = 0;
    // The open dialog the restore uses; true, with the backup chosen, when confirmed.
    virtual bool ChooseBackup(std::string& chosen) = 0;
    // A folder chooser for the folder that holds the database files; true when confirmed.
    virtual bool ChooseDatabaseFolder(std::string& chosen) = 0;
    // The user's Documents folder; empty when the system names none.
    virtual std::string DocumentsFolder() = 0;
    // A folder chooser for the export's folder, showing the suggested one (an empty folder
    // made for it; none when empty) chosen; true, with the folder, when confirmed.
    virtual bool ChooseExportFolder(const std::string& suggested, std::string& chosen) = 0;
    // Shows the page as the system shows web pages.
    virtual void OpenPage(const std::string& page) = 0;
};

// The export's suggested folder in parent: "ICQ history DATE", or with " (2)", " (3)"...
// after it when a file or folder has that name.
std::string SuggestedExportFolder(const std::string& parent, const std::string& date);

// Asks what to read (a backup, the installation in ICQDirectory, or a database folder)
// and where to write it, suggesting a new folder "ICQ history DATE" in Documents; runs the
// export (RunExport) with the window's bar, Cancel and busy captions, and once the window
// is idle tells the outcome (TellExportOutcome), offering to open the index page. Nothing
// is left in the chosen folder's place after a failure, nor the suggested folder when it
// was not used. The outcome is that of the export; none when the user chose nothing.
ExportOutcome ExportHistory1Click(ExportHistoryView& view, WindowState& window, Dialogs& dialogs,
                                         const TextDecoder& decoder);
