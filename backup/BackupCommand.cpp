#include "backup/BackupCommand.h"

#include "archive/Packer.h"
#include "backup/BackupPacking.h"
#include "backup/BackupSet.h"
#include "backup/OutputName.h"
#include "messenger/Globals.h"
#include "platform/Dialogs.h"
#include "platform/FileNames.h"
#include "platform/UnexpectedError.h"
#include "platform/WindowState.h"

#include <exception>

namespace {

// A message box has room for this many names; the rest are counted.
const std::size_t LeftOutNamesShown = 20;

std::string LeftOutWarning(const std::vector<LeftOutOfBackup>& leftOut) {
    std::string text = "These files were left out of your ICQ backup:\n";
    bool heldOpen = false;
    for (std::size_t i = 0; i < leftOut.size(); ++i) {
        if (leftOut[i].reason == DescribeLeftOutReason(LeftOutReason::HeldOpen)) heldOpen = true;
        if (i < LeftOutNamesShown) text += "\n" + leftOut[i].path + "\n    (" + leftOut[i].reason + ")";
    }
    if (leftOut.size() > LeftOutNamesShown)
        text += "\n\nand " + std::to_string(leftOut.size() - LeftOutNamesShown) + " more.";
    if (heldOpen) text += "\n\nIf ICQ is running, close it and start the backup again.";
    return text;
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
    const std::string manifestPath = TempDirectory + StagedManifestName;
    try {
        // The replace question comes first, so even a name about to be refused as too
        // short is offered for replacement.
        if (FileExists(view.OutputFilename())) {
            if (dialogs.MessageDlg("The output filename already exists.\nDo you want to replace it?",
                                   DialogKind::Warning, DialogButtons::YesNo) == DialogAnswer::No)
                return outcome;
            const std::string existing = ExpandFileName(view.OutputFilename());
            if (FileExists(existing)) RemoveFile(existing);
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
        std::vector<std::string> list;
        BuildBackupSet(view.ChatsChecked(), view.ContactListsChecked(), view.BookmarksChecked(), manifestPath, list,
                       outcome.leftOut);

        EnterBusyCaptions(window, BaseCaption);
        // The name as typed: a start click does not take the focus from the edit, so the
        // extension rule and the full path have not been applied.
        const std::string output = view.OutputFilename();
        PackReport report;
        outcome.succeeded = PackBackupSet(list, output, window.Progress(), dialogs, outcome.leftOut, report);
        EnterIdleState(window, BaseCaption);

        if (!outcome.leftOut.empty()) dialogs.MessageDlg(LeftOutWarning(outcome.leftOut), DialogKind::Warning, DialogButtons::Ok);
        if (outcome.succeeded)
            dialogs.MessageDlg("Your ICQ backup has been successfully copied to: " + ExpandFileName(output) +
                                   "\n\nPlease make sure you also backup this program: you will need it to restore your backup !",
                               DialogKind::Information, DialogButtons::Ok);
        else
            dialogs.MessageDlg("Your ICQ backup could not be written to: " + ExpandFileName(output),
                               DialogKind::Error, DialogButtons::Ok);
    } catch (const std::exception& error) {
        outcome.succeeded = false;
        EnterIdleState(window, BaseCaption);
        ReportUnexpectedError(dialogs, error.what());
        // After the report, which shows the error code the failure left: a manifest the
        // failure cut short is of no use to anyone.
        RemoveFile(manifestPath);
    }
    return outcome;
}
