/*
 * Carries out the Start page's three actions against a view interface, so the main window or a
 * test supplies the controls. StartButtonClick builds a job from the view and the globals, checks
 * it, runs it and reports every outcome, expected or not, through the dialogs.
 */
#include "app/BackupCommand.h"

#include "backup/BackupTeller.h"
#include "backup/OutputName.h"
#include "messenger/Globals.h"
#include "messenger/HeldFiles.h"
#include "platform/CaughtFailure.h"
#include "platform/FileNames.h"
#include "platform/WindowState.h"

void OutputFilenameExit(BackupView& view) {
    // Tabbing through an empty field names no file called ".kiv".
    const std::string typed = view.OutputFilename();
    if (!typed.empty()) view.SetOutputFilename(ExpandFileName(ApplyKivExtension(typed)));
}

void BrowseClick(BackupView& view) {
    std::string chosen;
    // The dialog yields a full path already.
    if (view.RunSaveDialog(chosen)) view.SetOutputFilename(ApplyKivExtension(chosen));
}

BackupOutcome StartButtonClick(BackupView& view, WindowState& window, Dialogs& dialogs) {
    BackupOutcome outcome;
    try {
        const BackupJob job{ICQDirectory, {view.ChatsChecked(), view.ContactListsChecked(), view.BookmarksChecked()},
                            view.OutputFilename(), false, TempDirectory};
        switch (CheckBackupRequest(job.output, job.categories, dialogs)) {
        case BackupCheck::Passed: break;
        // A refused request returns the outcome as default-constructed, without touching the
        // window state.
        case BackupCheck::NoFilename: view.FocusOutputFilename(); return outcome;
        case BackupCheck::NoCategory: view.FocusChats(); return outcome;
        case BackupCheck::ReplaceDeclined: return outcome;
        }
        window.SetHourglassCursor();
        const CancelOffer offer(window, "backup");
        AskTheUser asking(dialogs);
        // The callback captures the window by reference, which holds because the tools are used
        // only within this call.
        BackupTools tools{window.Progress(), window.Cancel(), asking, [&window] { EnterBusyCaptions(window, BaseCaption); }};
        outcome = RunBackup(job, tools);
        EnterIdleState(window, BaseCaption);
        TellBackupOutcome(outcome, dialogs);
    } catch (...) {
        outcome.succeeded = false;
        outcome.unexpected = true;
        // Called inside the handler, while the caught exception is still current.
        outcome.failure = CaughtFailureText();
        EnterIdleState(window, BaseCaption);
        TellBackupOutcome(outcome, dialogs);
    }
    return outcome;
}
