#include "history/ExportHistoryCommand.h"

#include "archive/MemberCompression.h"
#include "history/ExportFolder.h"
#include "messenger/Globals.h"
#include "platform/CancelRequest.h"
#include "platform/Dialogs.h"
#include "platform/Exception.h"
#include "platform/FileNames.h"
#include "platform/CaughtFailure.h"
#include "platform/WindowState.h"

namespace {

std::string Lines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += "\n" + line;
    return text;
}

std::string FinishedText(const ExportSummary& summary, const std::string& backup, const std::string& folder) {
    std::string text = "The history in " + backup + " was exported to " + folder + ": " +
                       std::to_string(summary.contacts) + " contacts, " + std::to_string(summary.events) + " messages and events.";
    text += "\n\n" + RecordCountsText(summary);
    if (!summary.Complete()) text += Lines(summary.unreadable);
    return text + "\n\nDo you want to open it now?";
}

}  // namespace

ExportHistoryOutcome ExportHistory1Click(ExportHistoryView& view, WindowState& window, Dialogs& dialogs,
                                         const TextDecoder& decoder) {
    ExportHistoryOutcome outcome;
    std::string backup;
    std::string folder;
    if (!view.ChooseBackup(backup) || !view.ChooseNewFolder(folder)) return outcome;
    backup = ExpandFileName(backup);
    folder = ExpandFileName(folder);
    std::string failure;
    try {
        const CancelOffer offer(window, "export");
        window.SetHourglassCursor();
        EnterBusyCaptions(window, BaseCaption);
        ExportFolder output(folder);
        const HistorySource source = OpenHistoryBackup(backup, nullptr, MaxMemberSize);
        ExportOptions options;
        options.decoder = &decoder;
        outcome.summary = ExportHistory(source, options, output, &window.Progress(), &window.Cancel());
        output.Commit();
        outcome.exported = true;
    } catch (const WorkCancelled&) {
        failure = "The export was stopped.\n\nNothing was written to " + folder + ".";
    } catch (const ExportFolderRefused& error) {
        failure = std::string(error.what());
    } catch (const HistorySourceError& error) {
        failure = "The history could not be exported: " + std::string(error.what());
    } catch (const Exception& error) {
        failure = "The history could not be exported to " + folder + ": " + error.Message() + "\n\nNothing was written there.";
    } catch (...) {
        failure = CaughtFailureText();
    }
    EnterIdleState(window, BaseCaption);
    if (!failure.empty()) {
        dialogs.MessageDlg(failure, DialogKind::Error, DialogButtons::Ok);
        return outcome;
    }
    const DialogKind kind = outcome.summary.Complete() ? DialogKind::Confirm : DialogKind::Warning;
    if (dialogs.MessageDlg(FinishedText(outcome.summary, backup, folder), kind, DialogButtons::YesNo) == DialogAnswer::Yes)
        view.OpenPage(JoinPath(folder, "index.html"));
    return outcome;
}
