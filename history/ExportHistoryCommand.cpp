/*
 * Runs an export from the window: it asks for a source and a destination folder, exports with the
 * window's progress bar and cancel, and tells the result in one dialog. A SuggestedFolder made in
 * the documents folder is offered as the destination and is removed again unless the export went
 * there. Every failure is caught and becomes a message, and the window returns to idle before any
 * message is shown.
 */
#include "history/ExportHistoryCommand.h"

#include "archive/MemberCompression.h"
#include "history/ExportFolder.h"
#include "messenger/Globals.h"
#include "platform/CancelRequest.h"
#include "platform/Dialogs.h"
#include "platform/Exception.h"
#include "platform/FileNames.h"
#include "platform/CaughtFailure.h"
#include "platform/Timestamp.h"
#include "platform/WindowState.h"

namespace {

std::string Lines(const std::vector<std::string>& lines) {
    std::string text;
    // Each line is preceded by a newline, so the list starts on its own line after the text it is
    // appended to.
    for (const std::string& line : lines) text += "\n" + line;
    return text;
}

std::string FinishedText(const ExportSummary& summary, const std::string& source, const std::string& folder) {
    std::string text = "The history in " + source + " was exported to " + folder + ": " +
                       std::to_string(summary.contacts) + " contacts, " + std::to_string(summary.events) + " messages and events.";
    text += "\n\n" + RecordCountsText(summary);
    // The unreadable parts are listed only when Complete() is false.
    if (!summary.Complete()) text += Lines(summary.unreadable);
    return text + "\n\nDo you want to open it now?";
}

// What the user chose to read.
struct ChosenSource {
    std::string path;
    bool folder = false;  // an installation or a database folder, not a backup
};

// Asks what to read and where it is; false when the user chose nothing.
bool ChooseSource(ExportHistoryView& view, Dialogs& dialogs, ChosenSource& chosen) {
    // Only the installation choice reads ICQDirectory; when it is empty, the user is told to set
    // it and nothing is chosen.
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
    // Setting folder before the dialog does no harm: when the user cancels, the false return means
    // chosen is not used.
    case ExportSourceKind::DatabaseFolder: chosen.folder = true; return view.ChooseDatabaseFolder(chosen.path);
    }
    return false;
}

// The suggested folder, made empty so that the folder chooser can show it chosen; it goes
// again, while empty, unless the export was written into it.
class SuggestedFolder {
public:
    explicit SuggestedFolder(const std::string& documents) {
        if (documents.empty()) return;
        // The first 10 characters of the local timestamp become the date in the folder's name.
        path_ = SuggestedExportFolder(documents, LocalTimestamp().substr(0, 10));
        // A folder that cannot be made leaves the path empty, so nothing is suggested and nothing
        // is removed later.
        if (!MakeDirectory(path_)) path_.clear();
    }
    ~SuggestedFolder() {
        // After an export committed to this path, Keep stops the destructor from touching it.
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
    // When the dated name is taken, the next tries are the name with " (2)", then " (3)", until
    // neither a file nor a folder has it.
    for (int copy = 2; FileExists(suggested) || DirectoryExists(suggested); ++copy)
        suggested = name + " (" + std::to_string(copy) + ")";
    return suggested;
}

ExportHistoryOutcome ExportHistory1Click(ExportHistoryView& view, WindowState& window, Dialogs& dialogs,
                                         const TextDecoder& decoder) {
    ExportHistoryOutcome outcome;
    ChosenSource chosen;
    // Cancelling either choice returns the default outcome, with exported false.
    if (!ChooseSource(view, dialogs, chosen)) return outcome;
    SuggestedFolder suggested(view.DocumentsFolder());
    std::string folder;
    if (!view.ChooseExportFolder(suggested.Path(), folder)) return outcome;
    const std::string from = ExpandFileName(chosen.path);
    folder = ExpandFileName(folder);
    std::string failure;
    // A stop asked for is no failure: told as a warning, as a stopped backup or restore is.
    DialogKind failureKind = DialogKind::Error;
    try {
        const CancelOffer offer(window, "export");
        window.SetHourglassCursor();
        EnterBusyCaptions(window, BaseCaption);
        ExportFolder output(folder);
        const HistorySource source =
            chosen.folder ? OpenHistoryFolder(from) : OpenHistoryBackup(from, nullptr, MaxMemberSize);
        ExportOptions options;
        options.decoder = &decoder;
        outcome.summary = ExportHistory(source, options, output, &window.Progress(), &window.Cancel());
        output.Commit();
        outcome.exported = true;
        // The suggested folder is kept only when the export was written to that very path.
        if (SameFileName(folder, suggested.Path())) suggested.Keep();
    } catch (const WorkCancelled&) {
        failure = "The export was stopped.\n\nNothing was written to " + folder + ".";
        failureKind = DialogKind::Warning;
    } catch (const ExportFolderRefused& error) {
        failure = std::string(error.what());
    } catch (const HistorySourceError& error) {
        failure = "The history could not be exported: " + std::string(error.what());
    } catch (const Exception& error) {
        failure = "The history could not be exported to " + folder + ": " + error.Message() + "\n\nNothing was written there.";
    } catch (...) {
        failure = CaughtFailureText();
    }
    // Runs on every path, success or failure, so the window is idle before any message appears.
    EnterIdleState(window, BaseCaption);
    if (!failure.empty()) {
        dialogs.MessageDlg(failure, failureKind, DialogButtons::Ok);
        return outcome;
    }
    // An incomplete summary turns the closing question into a warning; Yes opens the export's
    // index.html.
    const DialogKind kind = outcome.summary.Complete() ? DialogKind::Confirm : DialogKind::Warning;
    if (dialogs.MessageDlg(FinishedText(outcome.summary, from, folder), kind, DialogButtons::YesNo) == DialogAnswer::Yes)
        view.OpenPage(JoinPath(folder, "index.html"));
    return outcome;
}
