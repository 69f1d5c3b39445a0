/*
 * Carries out Export History. ChooseSource turns the user's answer into a path and whether it is a
 * folder. SuggestedFolder makes a dated empty folder in Documents for the chooser to show. The
 * export then runs with the window's progress bar and Cancel, and the outcome is told.
 * SuggestedFolder's destructor removes its folder unless Keep was called, which happens only when
 * the export was written there. The window returns to idle before the outcome is told.
 */
#include "app/ExportHistoryCommand.h"

#include "history/ExportTeller.h"
#include "messenger/Globals.h"
#include "platform/CancelRequest.h"
#include "platform/Dialogs.h"
#include "platform/FileNames.h"
#include "platform/CaughtFailure.h"
#include "platform/Timestamp.h"
#include "platform/WindowState.h"

namespace {

// What the user chose to read.
struct ChosenSource {
    std::string path;
    bool folder = false;  // an installation or a database folder, not a backup
};

// Asks what to read and where it is; false when the user chose nothing.
bool ChooseSource(ExportHistoryView& view, Dialogs& dialogs, ChosenSource& chosen) {
    // The kind dialog is given the global ICQDirectory so that its installation button can name
    // it.
    switch (view.ChooseSourceKind(ICQDirectory)) {
    case ExportSourceKind::Cancelled: return false;
    case ExportSourceKind::Backup: return view.ChooseBackup(chosen.path);
    case ExportSourceKind::Installation:
        if (ICQDirectory.empty()) {
            dialogs.MessageDlg("No ICQ installation is chosen. Choose its folder on the ICQ Directory page first.",
                               DialogKind::Error, DialogButtons::Ok);
            return false;
        }
        chosen = {ICQDirectory, true};
        return true;
    // folder is set before the chooser runs, and a cancelled chooser still returns false.
    case ExportSourceKind::DatabaseFolder: chosen.folder = true; return view.ChooseDatabaseFolder(chosen.path);
    }
    // Reached only for a value outside the enumerators listed above.
    return false;
}

// The suggested folder, made empty so that the folder chooser can show it chosen; it goes
// again, while empty, unless the export was written into it.
class SuggestedFolder {
public:
    explicit SuggestedFolder(const std::string& documents) {
        if (documents.empty()) return;
        // The first ten characters of LocalTimestamp serve as the date in the folder's name.
        path_ = SuggestedExportFolder(documents, LocalTimestamp().substr(0, 10));
        // When the folder cannot be made, the path is emptied, so the chooser shows none and the
        // destructor removes nothing.
        if (!MakeDirectory(path_)) path_.clear();
    }
    ~SuggestedFolder() {
        // Runs on every return of ExportHistory1Click after the folder was made, including a
        // cancelled chooser.
        if (!path_.empty() && !kept_) RemoveEmptyDirectory(path_);
    }
    SuggestedFolder(const SuggestedFolder&) = delete;
    SuggestedFolder& operator=(const SuggestedFolder&) = delete;

    const std::string& Path() const { return path_; }
    void Keep() { kept_ = true; }

private:
    std::string path_;
    bool kept_ = false;
};

}  // namespace

std::string SuggestedExportFolder(const std::string& parent, const std::string& date) {
    const std::string name = JoinPath(parent, "ICQ history " + date);
    std::string suggested = name;
    // If "ICQ history DATE" is taken by a file or a folder, " (2)" is tried, then " (3)", until a
    // name is free.
    for (int copy = 2; FileExists(suggested) || DirectoryExists(suggested); ++copy)
        suggested = name + " (" + std::to_string(copy) + ")";
    return suggested;
}

ExportOutcome ExportHistory1Click(ExportHistoryView& view, WindowState& window, Dialogs& dialogs, const TextDecoder& decoder) {
    ExportOutcome outcome;
    ChosenSource chosen;
    // Returning here happens before any folder is made, so the default outcome is returned and
    // nothing is created.
    if (!ChooseSource(view, dialogs, chosen)) return outcome;
    SuggestedFolder suggested(view.DocumentsFolder());
    std::string folder;
    // A cancelled chooser returns here, and the suggested folder's destructor removes it.
    if (!view.ChooseExportFolder(suggested.Path(), folder)) return outcome;
    ExportJob job;
    job.source = chosen.path;
    job.sourceIsFolder = chosen.folder;
    job.destination = folder;
    job.options.decoder = &decoder;
    try {
        // The Cancel offer, the hourglass and the busy captions are set up inside the try, so a
        // throw from any of them still reaches the catch.
        const CancelOffer offer(window, "export");
        window.SetHourglassCursor();
        EnterBusyCaptions(window, BaseCaption);
        ExportTools tools{&window.Progress(), &window.Cancel()};
        outcome = RunExport(job, tools);
    } catch (...) {
        // Any exception becomes an Unexpected end carrying the caught failure's text.
        outcome.end = ExportEnd::Unexpected;
        outcome.failure = CaughtFailureText();
    }
    // The window goes idle first, so the outcome's message box appears over an idle window.
    EnterIdleState(window, BaseCaption);
    // The paths are compared as file names, so the suggested folder is kept only when the user
    // confirmed that folder itself.
    if (outcome.Exported() && SameFileName(outcome.destination, suggested.Path())) suggested.Keep();
    if (TellExportOutcome(outcome, dialogs, true)) view.OpenPage(JoinPath(outcome.destination, "index.html"));
    return outcome;
}
