/*
 * Runs the window's restore commands and turns any exception into a reported failure, with the
 * window returned to its idle state. RestoreBackup1Click checks the ICQ directory, settles any
 * interrupted restores, asks for an archive and confirms it, then hands it to RestoreArchive.
 * RestoreArchive builds the job from the globals, runs it with Cancel offered, switches the
 * captions to busy once placing starts, and then tells the outcome.
 * OfferToFinishInterruptedRestores reads each unfinished restore's journal and either resumes it
 * through RestoreArchive or undoes it.
 */
#include "app/RestoreCommand.h"

#include "app/UndoCommand.h"
#include "messenger/Globals.h"
#include "messenger/HeldFiles.h"
#include "messenger/Installation.h"
#include "platform/CaughtFailure.h"
#include "platform/Dialogs.h"
#include "platform/FileNames.h"
#include "platform/UnexpectedError.h"
#include "platform/WindowState.h"
#include "restore/InstallationLock.h"
#include "restore/ReplacedFiles.h"
#include "restore/RestoreDialogs.h"

RestoreOutcome RestoreBackup1Click(RestoreView& view, WindowState& window, Dialogs& dialogs) {
    try {
        if (ICQDirectory.empty() || !DirectoryExists(ICQDirectory)) {
            dialogs.MessageDlg("Please first select your ICQ directory !", DialogKind::Error, DialogButtons::Ok);
            view.ShowICQDirectoryPage();
            return RestoreOutcome();
        }
        // A restore that was interrupted left the installation half old, half new: it is
        // finished or undone before another one starts.
        const std::string keepParent = view.Choices().keepParent.empty() ? DefaultKeepParent() : view.Choices().keepParent;
        if (!UnfinishedRestores(keepParent).empty()) {
            OfferToFinishInterruptedRestores(keepParent, view, window, dialogs);
            // The list is read again after the offers, because the user may have said No or an
            // undo may have left files behind.
            const std::vector<std::string> unfinished = UnfinishedRestores(keepParent);
            if (!unfinished.empty()) {
                dialogs.MessageDlg("An interrupted restore must be finished or undone before another restore. Its "
                                   "replaced files are kept in:\n" + NamedFiles(unfinished),
                                   DialogKind::Warning, DialogButtons::Ok);
                return RestoreOutcome();
            }
        }
        std::string chosen;
        // A dismissed dialog, or a name that does not exist, ends the command with an empty
        // outcome.
        if (!view.RunOpenDialog(chosen) || !FileExists(chosen)) return RestoreOutcome();
        const std::string archive = ExpandFileName(chosen);
        const RestoreChoices choices = view.Choices();
        if (!view.ConfirmRestore(archive, choices)) return RestoreOutcome();
        return RestoreArchive(archive, choices, view, window, dialogs);
    } catch (...) {
        RestoreOutcome outcome;
        outcome.failed = true;
        EnterIdleState(window, BaseCaption);
        ReportUnexpectedError(dialogs, CaughtFailureText());
        return outcome;
    }
}

RestoreJob WindowRestoreJob(const std::string& archive, const RestoreChoices& choices, Dialogs& dialogs) {
    return {archive, {ICQDirectory, ProbedLayout(dialogs)}, TempDirectory, choices};
}

RestoreOutcome RestoreArchive(const std::string& archive, const RestoreChoices& choices, RestoreView& view,
                              WindowState& window, Dialogs& dialogs) {
    RestoreOutcome outcome;
    try {
        // The tools' first callback sets this when files begin to be placed; below, it decides
        // whether the captions must be reset.
        bool placing = false;
        AskTheUser asking(dialogs);
        RestoreTools tools{window.Progress(), window.Cancel(), asking, dialogs,
                           [&] {
                               placing = true;
                               EnterBusyCaptions(window, BaseCaption);
                           },
                           [&view](const std::string& folder) { view.RememberKeptFolder(folder); }};
        {
            const CancelOffer offer(window, "restore");
            outcome = RunRestore(WindowRestoreJob(archive, choices, dialogs), tools);
            // The captions are left alone when the restore ended before placing anything,
            // unless it was stopped or failed.
            if (placing || outcome.cancelled || outcome.failed) EnterIdleState(window, BaseCaption);
            else window.WithdrawCancel();
        }
        // Only when TellRestoreOutcome returns true is the messenger started, from ICQDirectory
        // followed by a backslash and MessengerProgram.
        if (TellRestoreOutcome(outcome, archive, dialogs)) view.StartMessenger(ICQDirectory + "\\" + MessengerProgram);
    } catch (...) {
        // The failure text is kept in the outcome as well as reported, so callers can see what
        // went wrong.
        outcome.failed = true;
        outcome.failure = CaughtFailureText();
        EnterIdleState(window, BaseCaption);
        ReportUnexpectedError(dialogs, outcome.failure);
    }
    return outcome;
}

void OfferToFinishInterruptedRestores(const std::string& keepParent, RestoreView& view, WindowState& window,
                                      Dialogs& dialogs) {
    for (const std::string& folder : UnfinishedRestores(keepParent)) {
        RestoreJournal journal;
        // A folder whose journal cannot be read is skipped without asking the user anything.
        if (!ReadJournal(folder, journal)) continue;
        const std::string story = "A restore of " + journal.archive + " into " + journal.installation +
                                  " was interrupted: some of its files are in place, others not. The files it "
                                  "replaced are kept in " + folder + ".";
        // Finishing is offered only when the restore went into the current ICQ directory and its
        // archive still exists; otherwise, or after No, only undo is offered.
        if (SameFileName(journal.installation, ICQDirectory) && FileExists(journal.archive) &&
            dialogs.MessageDlg(story + "\n\nDo you want to finish it now?", DialogKind::Confirm, DialogButtons::YesNo) ==
                DialogAnswer::Yes) {
            RestoreChoices choices = view.Choices();
            choices.resumeFolder = folder;
            RestoreArchive(journal.archive, choices, view, window, dialogs);
            // Once a restore has been resumed, undo is not offered for the same folder as well.
            continue;
        }
        if (dialogs.MessageDlg(story + "\n\nDo you want to undo it, putting back the files it replaced?",
                               DialogKind::Confirm, DialogButtons::YesNo) == DialogAnswer::Yes) {
            const UndoOutcome outcome = UndoInWindow(folder, window, dialogs);
            // Another restore in the way is reported as an error. A complete undo is told only
            // when some kept file had changed. An incomplete undo warns that the user will be
            // asked again.
            if (!outcome.otherRestore.empty())
                dialogs.MessageDlg(OtherRestoreText(outcome.otherRestore), DialogKind::Error, DialogButtons::Ok);
            else if (outcome.Complete() && !outcome.changedKeptIn.empty()) TellUndoOutcome(outcome, folder, dialogs);
            else if (!outcome.Complete())
                dialogs.MessageDlg("Not every file could be put back; the restore stays interrupted and you will be "
                                   "asked again.",
                                   DialogKind::Warning, DialogButtons::Ok);
        }
    }
}
