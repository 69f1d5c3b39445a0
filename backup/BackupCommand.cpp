#include "backup/BackupCommand.h"

#include "backup/BackupPacking.h"
#include "backup/BackupSet.h"
#include "backup/OutputName.h"
#include "messenger/Globals.h"
#include "messenger/HeldFiles.h"
#include "platform/CaughtFailure.h"
#include "platform/CommandFolder.h"
#include "platform/Dialogs.h"
#include "platform/FileNames.h"
#include "platform/UnexpectedError.h"
#include "platform/WindowState.h"

#include <exception>
#include <optional>
#include <set>

namespace {

std::string LeftOutWarning(const std::vector<LeftOutFile>& leftOut) {
    std::string text = "These files were left out of your ICQ backup:\n";
    bool heldOpen = false;
    for (std::size_t i = 0; i < leftOut.size(); ++i) {
        if (leftOut[i].reason == LeftOutReason::HeldOpen) heldOpen = true;
        if (i < NamesShownInAMessage) text += "\n" + leftOut[i].path + "\n    (" + DescribeLeftOut(leftOut[i]) + ")";
    }
    if (leftOut.size() > NamesShownInAMessage)
        text += "\n\nand " + std::to_string(leftOut.size() - NamesShownInAMessage) + " more.";
    if (heldOpen) text += "\n\nIf ICQ is running, close it and start the backup again.";
    return text;
}

// The files carried under a name of their own, for the message that closes a backup.
std::string RenamedNote(const std::vector<BackupSetEntry>& renamed) {
    if (renamed.empty()) return std::string();
    std::string text = "\n\nThese files share their name with another file of the backup, so they were stored "
                       "under a name of their own, which a restore gives them:\n";
    for (std::size_t i = 0; i < renamed.size() && i < NamesShownInAMessage; ++i)
        text += "\n" + renamed[i].path + "\n    as " + renamed[i].name;
    if (renamed.size() > NamesShownInAMessage)
        text += "\n\nand " + std::to_string(renamed.size() - NamesShownInAMessage) + " more.";
    return text;
}

// The files of the set carried under a name other than their bare name.
std::vector<BackupSetEntry> Renamed(const std::vector<BackupSetEntry>& entries, const std::vector<LeftOutFile>& leftOut) {
    std::set<std::string> notCarried;
    for (const LeftOutFile& file : leftOut) notCarried.insert(file.path);
    std::vector<BackupSetEntry> renamed;
    for (const BackupSetEntry& entry : entries)
        if (entry.name != ExtractFileName(entry.path) && !notCarried.count(entry.path)) renamed.push_back(entry);
    return renamed;
}

std::string PreviousBackupKept(const std::string& output) {
    return "\n\nYour previous backup " + output + " was kept as it was.";
}

bool AnyCategoryTicked(const BackupView& view) {
    return view.ChatsChecked() || view.ContactListsChecked() || view.BookmarksChecked();
}

}  // namespace

void OutputFilenameExit(BackupView& view) {
    view.SetOutputFilename(ExpandFileName(ApplyKivExtension(view.OutputFilename())));
}

void BrowseClick(BackupView& view) {
    std::string chosen;
    // The dialog yields a full path already.
    if (view.RunSaveDialog(chosen)) view.SetOutputFilename(ApplyKivExtension(chosen));
}

BackupOutcome StartButtonClick(BackupView& view, WindowState& window, Dialogs& dialogs) {
    BackupOutcome outcome;
    std::string kept;
    // Outside the guarded block: the report of a failure comes before the clean-up.
    std::optional<CommandFolder> staging;
    try {
        // The replace question comes first, so even a name about to be refused as too
        // short is offered for replacement. Only Yes allows the replacement, and the old
        // file goes when a complete new backup takes its place, not before.
        if (FileExists(view.OutputFilename())) {
            if (dialogs.MessageDlg("The output filename already exists.\nDo you want to replace it?",
                                   DialogKind::Warning, DialogButtons::YesNo) != DialogAnswer::Yes)
                return outcome;
            kept = PreviousBackupKept(ExpandFileName(view.OutputFilename()));
        }
        if (view.OutputFilename().size() < 4) {
            dialogs.MessageDlg("No filename entered !", DialogKind::Error, DialogButtons::Ok);
            view.FocusOutputFilename();
            return outcome;
        }
        if (!AnyCategoryTicked(view)) {
            dialogs.MessageDlg("No backup options selected !", DialogKind::Error, DialogButtons::Ok);
            view.FocusChats();
            return outcome;
        }

        outcome.started = true;
        window.SetHourglassCursor();
        const CancelOffer offer(window, "backup");
        // The manifest and the members are staged in a folder of this backup's own: two
        // backups at once must not share one manifest file, and one root holds all the
        // temporary files of this one.
        staging.emplace(TempDirectory, "BVS", CommandFolder::Leftovers::Removed);
        BackupPacking packing;
        BuildBackupSet(view.ChatsChecked(), view.ContactListsChecked(), view.BookmarksChecked(),
                       *staging / StagedManifestName, packing.list, outcome.leftOut, &packing.entries);

        EnterBusyCaptions(window, BaseCaption);
        // The name as typed: a start click does not take the focus from the edit, so the
        // extension rule and the full path have not been applied.
        const std::string output = view.OutputFilename();
        packing.output = output;
        // A backup that is not complete never takes the place of one that may be.
        if (FileExists(output) && !view.AllowIncompleteReplacement()) {
            const std::string beside = IncompleteBackupName(ExpandFileName(output));
            if (AnyFileMissing(outcome.leftOut)) packing.output = beside;
            else packing.incompleteOutput = beside;
        }
        packing.cancel = &window.Cancel();
        packing.stagingParent = staging->Path();
        AskTheUser asking(dialogs);
        HeldFilesPolicy& heldFiles = view.HeldFiles() ? *view.HeldFiles() : asking;
        packing.onHeldFiles = [&](const std::vector<std::string>& held) {
            switch (heldFiles.Decide(held, "read")) {
            case DialogAnswer::Abort: return HeldFilesChoice::Abort;
            case DialogAnswer::Retry: return HeldFilesChoice::Retry;
            default: return HeldFilesChoice::Ignore;
            }
        };
        BackupArchiveResult write = PackBackupSet(packing, window.Progress(), dialogs, outcome.leftOut);
        const bool besideOutput = write.written && write.writtenTo != output;
        if (besideOutput) outcome.incompleteKeptBeside = write.writtenTo;
        outcome.succeeded = write.written && !besideOutput;
        outcome.aborted = write.aborted;
        outcome.cancelled = write.cancelled;
        outcome.failure = write.failure;
        outcome.report = std::move(write.report);
        if (write.written) outcome.renamed = Renamed(packing.entries, outcome.leftOut);
        EnterIdleState(window, BaseCaption);

        if (outcome.aborted) {
            dialogs.MessageDlg("The backup was stopped; no backup was written." + kept, DialogKind::Warning,
                               DialogButtons::Ok);
            return outcome;
        }
        if (outcome.cancelled) {
            // No backup was written, so nothing was left out of one.
            outcome.leftOut.clear();
            dialogs.MessageDlg("The backup was cancelled; no backup was written." + kept, DialogKind::Warning,
                               DialogButtons::Ok);
            return outcome;
        }
        if (besideOutput) {
            dialogs.MessageDlg(LeftOutWarning(outcome.leftOut) + "\n\nSince this backup is not complete, your previous backup " +
                                   ExpandFileName(output) + " was kept as it was, and this one was written to:\n" +
                                   write.writtenTo + RenamedNote(outcome.renamed),
                               DialogKind::Warning, DialogButtons::Ok);
            return outcome;
        }
        if (!outcome.leftOut.empty()) dialogs.MessageDlg(LeftOutWarning(outcome.leftOut), DialogKind::Warning, DialogButtons::Ok);
        if (outcome.succeeded)
            dialogs.MessageDlg("Your ICQ backup has been successfully copied to: " + ExpandFileName(output) +
                                   "\n\nPlease make sure you also backup this program: you will need it to restore your backup !" +
                                   RenamedNote(outcome.renamed),
                               DialogKind::Information, DialogButtons::Ok);
        else if (!outcome.report.failureShown)
            // The packer shows "Error!" for what it could not write; the rest is told the same way, once.
            dialogs.ShowMessage(PackFailureText(outcome.failure, !kept.empty(), output));
    } catch (...) {
        outcome.succeeded = false;
        outcome.failure = CaughtFailureText();
        EnterIdleState(window, BaseCaption);
        ReportUnexpectedError(dialogs, outcome.failure + kept);
    }
    return outcome;
}
