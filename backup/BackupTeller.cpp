/*
 * Turns a backup's checks and outcome into dialog messages. CheckBackupRequest runs before a
 * backup and stops it at the first check that fails. TellBackupOutcome reads the outcome flags in
 * a fixed order: unexpected, aborted, cancelled, nothing to back up, kept beside, clean success,
 * success with files left out, and failure. It shows the message for the first one that holds. The
 * helpers build the shared text: the left-out list and the renamed list, each cut off at
 * NamesShownInAMessage, and the note that the previous file was kept.
 */
#include "backup/BackupTeller.h"

#include "messenger/HeldFiles.h"
#include "platform/Dialogs.h"
#include "platform/FileNames.h"
#include "platform/UnexpectedError.h"

namespace {

std::string LeftOutWarning(const std::vector<LeftOutFile>& leftOut) {
    std::string text = "These files were left out of your ICQ backup:\n";
    bool heldOpen = false;
    for (std::size_t i = 0; i < leftOut.size(); ++i) {
        // The held-open check covers every file, including those past the cap, so the advice to
        // close ICQ is shown even if that file is not listed.
        if (leftOut[i].reason == LeftOutReason::HeldOpenInInstallation) heldOpen = true;
        if (i < NamesShownInAMessage) text += "\n" + leftOut[i].path + "\n    (" + DescribeLeftOut(leftOut[i]) + ")";
    }
    // With n files beyond the cap, the list ends in "and n more."
    if (leftOut.size() > NamesShownInAMessage)
        text += "\n\nand " + std::to_string(leftOut.size() - NamesShownInAMessage) + " more.";
    if (heldOpen) text += "\n\nIf ICQ is running, close it and start the backup again.";
    return text;
}

// The files carried under a name of their own, for the message that closes a backup.
std::string RenamedNote(const std::vector<BackupSetEntry>& renamed) {
    // Returns an empty string when nothing was renamed, so callers can always append the result.
    if (renamed.empty()) return std::string();
    std::string text = "\n\nThese files share their name with another file of the backup, so they were stored "
                       "under a name of their own, which a restore gives them:\n";
    for (std::size_t i = 0; i < renamed.size() && i < NamesShownInAMessage; ++i)
        text += "\n" + renamed[i].path + "\n    as " + renamed[i].name;
    if (renamed.size() > NamesShownInAMessage)
        text += "\n\nand " + std::to_string(renamed.size() - NamesShownInAMessage) + " more.";
    return text;
}

// The note that the file at the output name is as it was; empty when there was none.
std::string PreviousBackupKept(const BackupOutcome& outcome) {
    // No file stood at the output when the backup started, so there is nothing to say was kept.
    if (!outcome.outputExisted) return std::string();
    return "\n\nYour previous backup " + ExpandFileName(outcome.output) + " was kept as it was.";
}

}  // namespace

std::string NothingToBackUpText(const std::string& installation) {
    return "There is nothing to back up in " + installation + ": no chats, contact lists or bookmarks were found.";
}

BackupCheck CheckBackupRequest(const std::string& output, const BackupCategories& categories, Dialogs& dialogs) {
    // Only Yes allows the replacement, and the old file goes when a complete new backup
    // takes its place, not before.
    if (FileExists(output) &&
        dialogs.MessageDlg("The output filename already exists.\nDo you want to replace it?", DialogKind::Warning,
                           DialogButtons::YesNo) != DialogAnswer::Yes)
        return BackupCheck::ReplaceDeclined;
    // This counts characters of the name as typed, so "a.kiv" passes and "x.k" is refused. It runs
    // only after the replace question.
    if (output.size() < 4) {
        dialogs.MessageDlg("No filename entered !", DialogKind::Error, DialogButtons::Ok);
        return BackupCheck::NoFilename;
    }
    if (!categories.Any()) {
        dialogs.MessageDlg("No backup options selected !", DialogKind::Error, DialogButtons::Ok);
        return BackupCheck::NoCategory;
    }
    return BackupCheck::Passed;
}

void TellBackupOutcome(const BackupOutcome& outcome, Dialogs& dialogs) {
    const std::string kept = PreviousBackupKept(outcome);
    // An unexpected failure takes priority even if other flags are also set.
    if (outcome.unexpected) {
        ReportUnexpectedError(dialogs, outcome.failure + kept);
        return;
    }
    if (outcome.aborted) {
        dialogs.MessageDlg("The backup was stopped; no backup was written." + kept, DialogKind::Warning, DialogButtons::Ok);
        return;
    }
    if (outcome.cancelled) {
        dialogs.MessageDlg("The backup was cancelled; no backup was written." + kept, DialogKind::Warning,
                           DialogButtons::Ok);
        return;
    }
    if (outcome.nothingToBackUp) {
        // What was left out gets a dialog of its own, shown before the nothing-to-back-up message.
        if (!outcome.leftOut.empty()) dialogs.MessageDlg(LeftOutWarning(outcome.leftOut), DialogKind::Warning, DialogButtons::Ok);
        dialogs.MessageDlg(NothingToBackUpText(outcome.installation) + kept, DialogKind::Warning, DialogButtons::Ok);
        return;
    }
    // A non-empty incompleteKeptBeside means the output held a backup and the new archive went to
    // another name. The message therefore states that the old file was kept rather than appending
    // it.
    if (!outcome.incompleteKeptBeside.empty()) {
        dialogs.MessageDlg(LeftOutWarning(outcome.leftOut) + "\n\nSince this backup is not complete, your previous backup " +
                               ExpandFileName(outcome.output) + " was kept as it was, and this one was written to:\n" +
                               outcome.incompleteKeptBeside + RenamedNote(outcome.renamed),
                           DialogKind::Warning, DialogButtons::Ok);
        return;
    }
    const std::string keepProgram =
        "\n\nPlease make sure you also backup this program: you will need it to restore your backup !";
    // A plain success needs leftOut to be empty. Even a file left out by design, such as a linked
    // folder, leads to the warning form below.
    if (outcome.succeeded && outcome.leftOut.empty()) {
        dialogs.MessageDlg("Your ICQ backup has been successfully copied to: " + ExpandFileName(outcome.output) +
                               keepProgram + RenamedNote(outcome.renamed),
                           DialogKind::Information, DialogButtons::Ok);
        return;
    }
    // What was left out is told with the backup it was left out of, never under a plain success.
    if (outcome.succeeded) {
        dialogs.MessageDlg("Your ICQ backup has been copied to: " + ExpandFileName(outcome.output) + "\n\n" +
                               LeftOutWarning(outcome.leftOut) + keepProgram + RenamedNote(outcome.renamed),
                           DialogKind::Warning, DialogButtons::Ok);
        return;
    }
    // This is the failure path: any left-out files are named first, then PackFailureText reports
    // the cause and whether the old file is still there.
    if (!outcome.leftOut.empty()) dialogs.MessageDlg(LeftOutWarning(outcome.leftOut), DialogKind::Warning, DialogButtons::Ok);
    dialogs.ShowMessage(PackFailureText(outcome.failure, outcome.outputExisted, outcome.output));
}
