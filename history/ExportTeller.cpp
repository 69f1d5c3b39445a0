/*
 * Turns an ExportOutcome into one dialog. A stopped or failed export gets a warning or an error
 * whose text FailureText builds. A written export gets a message from FinishedText, with the
 * contact and event totals, the record counts in words and, when the summary is not complete, each
 * unreadable database on a line of its own. The Yes/No question is the only one that can return
 * true.
 */
#include "history/ExportTeller.h"

#include "platform/Dialogs.h"

namespace {

// Each line gets a newline before it, so the lines start on new lines after the sentence they
// follow; an empty list adds nothing.
std::string Lines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += "\n" + line;
    return text;
}

std::string FinishedText(const ExportOutcome& outcome) {
    const ExportSummary& summary = outcome.summary;
    std::string text = "The history in " + outcome.source + " was exported to " + outcome.destination + ": " +
                       std::to_string(summary.contacts) + " contacts, " + std::to_string(summary.events) +
                       " messages and events.";
    text += "\n\n" + RecordCountsText(summary);
    if (!summary.Complete()) text += Lines(summary.unreadable);
    return text;
}

std::string FailureText(const ExportOutcome& outcome) {
    switch (outcome.end) {
    case ExportEnd::Stopped: return "The export was stopped.\n\nNothing was written to " + outcome.destination + ".";
    case ExportEnd::SourceUnreadable: return "The history could not be exported: " + outcome.failure;
    case ExportEnd::Failed:
        return "The history could not be exported to " + outcome.destination + ": " + outcome.failure +
               "\n\nNothing was written there.";
    // Ends not named above show the failure text alone, with nothing added.
    default: return outcome.failure;
    }
}

}  // namespace

bool TellExportOutcome(const ExportOutcome& outcome, Dialogs& dialogs, bool offerToOpen) {
    if (outcome.end == ExportEnd::NotStarted) return false;
    if (!outcome.Exported()) {
        // A stop asked for is no failure: told as a warning, as a stopped backup or restore is.
        const DialogKind kind = outcome.end == ExportEnd::Stopped ? DialogKind::Warning : DialogKind::Error;
        dialogs.MessageDlg(FailureText(outcome), kind, DialogButtons::Ok);
        return false;
    }
    // An incomplete export is shown as a warning even when the message asks to open the folder.
    const bool complete = outcome.summary.Complete();
    if (!offerToOpen) {
        dialogs.MessageDlg(FinishedText(outcome), complete ? DialogKind::Information : DialogKind::Warning,
                           DialogButtons::Ok);
        return false;
    }
    return dialogs.MessageDlg(FinishedText(outcome) + "\n\nDo you want to open it now?",
                              complete ? DialogKind::Confirm : DialogKind::Warning,
                              DialogButtons::YesNo) == DialogAnswer::Yes;
}
