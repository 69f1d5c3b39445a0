#include "restore/UndoRestore.h"

#include "messenger/HeldFiles.h"
#include "platform/CaughtFailure.h"
#include "platform/Dialogs.h"
#include "platform/FileNames.h"
#include "platform/FolderTree.h"
#include "platform/ProgressBar.h"
#include "platform/UnexpectedError.h"
#include "restore/InstallationLock.h"
#include "restore/PlacedBytes.h"
#include "restore/ReplacedFiles.h"

#include <algorithm>
#include <optional>


namespace {

// The undo's plan: every replaced file copied back from the folder, every file the
// restore made new moved into the folder's "Removed by undo".
PlacementRun PlanUndo(const std::string& folder, const RestoreJournal& journal) {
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
    return run;
}

// The files the undo would replace that no longer hold what the restore placed there: the
// user (or the messenger) changed them since. A journal without a record of what was
// placed tells nothing, so every such file counts as changed. Reading every target takes
// a while: the bar counts it as a phase of its own.
std::vector<std::string> ChangedSinceRestore(const PlacementRun& run, const RestoreJournal& journal,
                                             const PlacedBytes& placedBytes, ProgressBar* bar) {
    std::vector<const PlannedPlacement*> compared;
    for (const PlannedPlacement& planned : run.planned)
        if (planned.placement.copy && planned.state == TargetState::Replaces) compared.push_back(&planned);
    if (bar && !compared.empty()) {
        bar->BeginPhase("Comparing", "files");
        bar->SetMax(static_cast<int>(compared.size()));
    }
    std::vector<std::string> changed;
    for (std::size_t i = 0; i < compared.size(); ++i) {
        const PlannedPlacement& planned = *compared[i];
        if (bar) {
            bar->SetPosition(static_cast<int>(i + 1));
            bar->ShowFileCount(i + 1, compared.size());
        }
        const std::string relative = BelowInstallation(planned.placement.target, journal.installation);
        const auto placed = journal.placedBytes.find(relative);
        if (placed == journal.placedBytes.end() || placedBytes.Of(planned.placement.target) != placed->second)
            changed.push_back(relative);
    }
    return changed;
}

// The journal of the undo's own folder: what it replaced (kept there), what it makes new,
// and what it places, so that it can be undone in turn.
RestoreJournal UndoJournal(const PlacementRun& run, const RestoreJournal& restore, const PlacedBytes& placedBytes) {
    RestoreJournal journal;
    journal.kind = RestoreJournal::Kind::Undo;
    journal.archive = restore.archive;
    journal.installation = restore.installation;
    for (const PlannedPlacement& planned : run.planned) {
        if (!planned.placement.copy || planned.state == TargetState::Unchanged) continue;
        const std::string relative = BelowInstallation(planned.placement.target, restore.installation);
        if (planned.state == TargetState::New) {
            journal.added.push_back(relative);
            continue;
        }
        const std::string bytes = placedBytes.Of(planned.placement.source);
        if (!bytes.empty()) journal.placedBytes[relative] = bytes;
    }
    return journal;
}

// Drops the planned placements onto these targets, each a failure of a file held open.
void GiveUp(PlacementRun& run, const std::vector<std::string>& targets) {
    for (auto it = run.planned.begin(); it != run.planned.end();) {
        if (std::none_of(targets.begin(), targets.end(),
                         [&](const std::string& target) { return SameFileName(target, it->placement.target); })) {
            ++it;
            continue;
        }
        run.failures.push_back({it->placement.source, it->placement.target, it->placement.copy, HeldOpenReason()});
        it = run.planned.erase(it);
    }
}

// Keeps the changed files in a new folder beside the restore's, with the undo's journal.
// False when the undo must stop: the user chose Abort about files held open.
bool KeepChangedFiles(PlacementRun& run, const std::string& folder, const RestoreJournal& restore,
                      std::vector<std::string> changed, const PlacedBytes& placedBytes, HeldFilesPolicy& heldFiles,
                      UndoOutcome& outcome) {
    RestoreJournal journal = UndoJournal(run, restore, placedBytes);
    outcome.changedKeptIn = NewKeepFolder(ExtractFileDir(folder), ReplacedByUndoPrefix);
    for (std::vector<std::string> held = KeepCurrentFiles(restore.installation, changed, outcome.changedKeptIn, journal.replaced);
         !held.empty();) {
        switch (heldFiles.Decide(held, "kept")) {
        case DialogAnswer::Abort:
            outcome.aborted = true;
            break;
        case DialogAnswer::Retry:
            changed.clear();
            for (const std::string& target : held) changed.push_back(BelowInstallation(target, restore.installation));
            held = KeepCurrentFiles(restore.installation, changed, outcome.changedKeptIn, journal.replaced);
            continue;
        default:
            // What could not be kept is not replaced.
            GiveUp(run, held);
        }
        break;
    }
    if (journal.replaced.empty()) {
        RemoveFolderTree(outcome.changedKeptIn);
        outcome.changedKeptIn.clear();
    } else {
        // Its copies are whole once written: an undo from it puts them back.
        journal.state = RestoreJournal::State::Complete;
        WriteJournal(outcome.changedKeptIn, journal);
    }
    return !outcome.aborted;
}

// installationLocked: the caller, a restore taking back its own placing, holds the lock.
UndoOutcome Undo(const std::string& folder, ProgressBar* bar, CancelRequest* cancel, HeldFilesPolicy& heldFiles,
                 bool installationLocked) {
    UndoOutcome outcome;
    try {
        RestoreJournal journal;
        if (!ReadJournal(folder, journal)) return outcome;
        outcome.journalRead = true;
        outcome.archive = journal.archive;
        std::optional<InstallationLock> lock;
        if (!installationLocked) lock.emplace(journal.installation, "undoing the restore kept in " + folder);
        if (lock && lock->HeldByAnother()) {
            outcome.otherRestore = lock->Holder();
            return outcome;
        }
        if (journal.state == RestoreJournal::State::Undone) {
            outcome.alreadyUndone = true;
            outcome.undoneBy = journal.undoneBy;
            return outcome;
        }
        PlacementRun run = PlanUndo(folder, journal);
        const PlacedBytes placedBytes;
        // A restore taking back its own placing has just written what it compares: it only counts the taking back.
        const std::vector<std::string> changed =
            ChangedSinceRestore(run, journal, placedBytes, installationLocked ? nullptr : bar);
        if (!changed.empty()) {
            try {
                if (!KeepChangedFiles(run, folder, journal, changed, placedBytes, heldFiles, outcome)) return outcome;
            } catch (...) {
                outcome.notKeptReason = CaughtFailureText();
                if (!outcome.changedKeptIn.empty()) RemoveFolderTree(outcome.changedKeptIn);
                outcome.changedKeptIn.clear();
                return outcome;
            }
        }
        run.bar = bar;
        run.phase = installationLocked ? "Taking back" : "Putting back";
        run.cancel = cancel;
        PlacePlanned(run);
        outcome.cancelled = run.cancelled;
        if (!run.cancelled) {
            outcome.aborted = !SettleHeldFiles(run, heldFiles, "put back");
            GiveUpHeldPlacements(run);
        }
        outcome.putBack = run.placed;
        outcome.notPutBack = run.failures;
        if (outcome.Complete()) {
            // The folders the restore made go again, the deepest first, when nothing else is in them.
            for (auto made = journal.madeFolders.rbegin(); made != journal.madeFolders.rend(); ++made)
                RemoveEmptyDirectory(journal.installation + "\\" + *made);
            journal.state = RestoreJournal::State::Undone;
            journal.undoneBy = outcome.changedKeptIn;
            WriteJournal(folder, journal);
        }
    } catch (...) {
        outcome.failed = true;
        outcome.failure = CaughtFailureText();
    }
    return outcome;
}

std::string ChangedKeptSentence(const UndoOutcome& outcome) {
    if (outcome.changedKeptIn.empty()) return std::string();
    return "\n\nThe files changed since the restore were kept in " + outcome.changedKeptIn +
           " before they were replaced; undoing this undo puts them back.";
}

}  // namespace

UndoOutcome RunUndo(const UndoJob& job, UndoTools& tools) {
    return Undo(job.folder, &tools.bar, &tools.cancel, tools.heldFiles, false);
}

UndoOutcome PutBackReplacedFiles(const std::string& folder, ProgressBar& bar, HeldFilesPolicy& heldFiles) {
    return Undo(folder, &bar, nullptr, heldFiles, true);
}

void TellUndoOutcome(const UndoOutcome& outcome, const std::string& folder, Dialogs& dialogs) {
    if (outcome.failed) {
        ReportUnexpectedError(dialogs, outcome.failure);
    } else if (!outcome.otherRestore.empty()) {
        dialogs.MessageDlg(OtherRestoreText(outcome.otherRestore), DialogKind::Error, DialogButtons::Ok);
    } else if (!outcome.journalRead) {
        dialogs.MessageDlg("The files the last restore replaced cannot be put back: " + folder +
                               " does not tell what it replaced.",
                           DialogKind::Error, DialogButtons::Ok);
    } else if (outcome.alreadyUndone) {
        std::string text = "This restore was already undone, so it is not undone again.\n\nTo have the files of its "
                           "backup again, restore " + outcome.archive + " anew.";
        if (!outcome.undoneBy.empty())
            text += "\n\nThe files its undo replaced are kept in " + outcome.undoneBy + "; undoing that undo puts them back.";
        dialogs.MessageDlg(text, DialogKind::Warning, DialogButtons::Ok);
    } else if (!outcome.notKeptReason.empty()) {
        dialogs.MessageDlg("Nothing was put back: the files changed since the restore could not be kept (" +
                               outcome.notKeptReason + ").",
                           DialogKind::Error, DialogButtons::Ok);
    } else if (outcome.cancelled || outcome.aborted) {
        dialogs.MessageDlg(std::string(outcome.cancelled ? "The undo was cancelled" : "The undo was stopped") +
                               ": some files may be put back, others not yet.\n\nChoose Undo Last Restore again to "
                               "finish it." + ChangedKeptSentence(outcome),
                           DialogKind::Warning, DialogButtons::Ok);
    } else if (outcome.Complete()) {
        dialogs.MessageDlg("The files the last restore replaced were put back." + ChangedKeptSentence(outcome),
                           DialogKind::Information, DialogButtons::Ok);
    } else {
        std::vector<std::string> targets;
        for (const PlacementFailure& failure : outcome.notPutBack)
            targets.push_back(failure.target + " (" + PlacementFailureReason(failure) + ")");
        dialogs.MessageDlg("These files were not put back:\n" + NamedFiles(targets) +
                               "\n\nChoose Undo Last Restore again to try them once more." + ChangedKeptSentence(outcome),
                           DialogKind::Warning, DialogButtons::Ok);
    }
}
