#include "restore/UndoRestore.h"

#include "messenger/Globals.h"
#include "messenger/HeldFiles.h"
#include "platform/Dialogs.h"
#include "platform/FileNames.h"
#include "platform/WindowState.h"
#include "restore/InstallationLock.h"
#include "restore/ReplacedFiles.h"

#include <optional>

UndoOutcome PutBackReplacedFiles(const std::string& folder, Dialogs& dialogs, HeldFilesPolicy* heldFiles,
                                 bool installationLocked) {
    UndoOutcome outcome;
    RestoreJournal journal;
    if (!ReadJournal(folder, journal)) return outcome;
    outcome.journalRead = true;
    std::optional<InstallationLock> lock;
    if (!installationLocked) lock.emplace(journal.installation, "undoing the restore kept in " + folder);
    if (lock && lock->HeldByAnother()) {
        outcome.otherRestore = lock->Holder();
        return outcome;
    }

    PlacementRun run;
    run.removeSourcesAfter = false;
    for (const std::string& relative : journal.replaced)
        run.planned.push_back({{folder + "\\" + relative, journal.installation + "\\" + relative, true}, std::string()});
    const std::string removed = folder + "\\" + RemovedByUndoFolder;
    for (const std::string& relative : journal.added) {
        const std::string target = journal.installation + "\\" + relative;
        if (!FileExists(target)) continue;
        const std::string away = removed + "\\" + relative;
        run.plannedFolders.insert(removed);
        run.plannedFolders.insert(ExtractFileDir(away));
        run.planned.push_back({{target, away, false}, std::string()});
    }
    ClassifyPlanned(run);
    PlacePlanned(run, dialogs);
    AskTheUser asking(dialogs);
    outcome.aborted = !SettleHeldFiles(run, dialogs, heldFiles ? *heldFiles : asking, "put back");
    GiveUpHeldPlacements(run);
    outcome.putBack = run.placed;
    outcome.notPutBack = run.failures;
    if (outcome.Complete()) {
        journal.state = RestoreJournal::State::Undone;
        WriteJournal(folder, journal);
    }
    return outcome;
}

UndoOutcome UndoLastRestore1Click(const std::string& folder, WindowState& window, Dialogs& dialogs) {
    if (dialogs.MessageDlg("Do you want to undo the last restore?\n\nThe files it replaced are put back from " + folder +
                               ", and the files it added are moved there.",
                           DialogKind::Confirm, DialogButtons::YesNoDefaultNo) != DialogAnswer::Yes)
        return UndoOutcome();
    EnterBusyCaptions(window, BaseCaption);
    const UndoOutcome outcome = PutBackReplacedFiles(folder, dialogs);
    EnterIdleState(window, BaseCaption);
    if (outcome.Complete()) {
        dialogs.MessageDlg("The files the last restore replaced were put back.", DialogKind::Information, DialogButtons::Ok);
    } else if (!outcome.otherRestore.empty()) {
        dialogs.MessageDlg(OtherRestoreText(outcome.otherRestore), DialogKind::Error, DialogButtons::Ok);
    } else if (!outcome.journalRead) {
        dialogs.MessageDlg("The files the last restore replaced cannot be put back: " + folder +
                               " does not tell what it replaced.",
                           DialogKind::Error, DialogButtons::Ok);
    } else {
        std::vector<std::string> targets;
        for (const PlacementFailure& failure : outcome.notPutBack) targets.push_back(failure.target);
        dialogs.MessageDlg("These files were not put back:\n" + NamedFiles(targets) +
                               "\n\nChoose Undo Last Restore again to try them once more.",
                           DialogKind::Warning, DialogButtons::Ok);
    }
    return outcome;
}
