#include "restore/RestoreCore.h"

#include "archive/Packer.h"
#include "backup/Manifest.h"
#include "messenger/HeldFiles.h"
#include "platform/CancelRequest.h"
#include "platform/CaughtFailure.h"
#include "platform/Dialogs.h"
#include "platform/FileError.h"
#include "platform/FileIdentity.h"
#include "platform/FileNames.h"
#include "platform/FileStream.h"
#include "platform/FolderTree.h"
#include "platform/Leftovers.h"
#include "platform/PrivateFolder.h"
#include "platform/ProgressBar.h"
#include "platform/Timestamp.h"
#include "platform/WriterLock.h"
#include "restore/CancelledRestore.h"
#include "restore/InstallationLock.h"
#include "restore/KeptFolders.h"
#include "restore/ReplacedFiles.h"
#include "restore/RestoreDialogs.h"

#include <algorithm>
#include <optional>

namespace {

// The restore expands into folders of this many files: enough to make few folders, few
// enough that looking up a new name in one stays quick.
constexpr std::size_t ExpandedFilesPerFolder = 256;

// The targets another program holds open cannot be kept, so they are not replaced: the
// user may close that program and try again, go on without them, or stop. False on Abort.
bool SettleHeldTargets(PlacementRun& run, const std::string& folder, const std::string& archive, HeldFilesPolicy& heldFiles,
                       std::string& changedKeptIn) {
    // Drops the planned placements onto these targets, each a failure of the reason.
    const auto giveUp = [&run](const std::vector<std::string>& targets, const std::string& reason) {
        for (auto it = run.planned.begin(); it != run.planned.end();) {
            if (std::find(targets.begin(), targets.end(), it->placement.target) == targets.end()) {
                ++it;
                continue;
            }
            run.failures.push_back({it->placement.source, it->placement.target, it->placement.copy,
                                    reason.empty() ? HeldOpenReason() : reason});
            it = run.planned.erase(it);
        }
    };
    for (std::vector<std::string> held = KeepReplacedFiles(run, folder, archive, changedKeptIn); !held.empty();) {
        // The archive itself is held by this restore: it is never to be replaced.
        const auto isArchive = [&run](const std::string& target) { return IdentityOf(target) == run.archive; };
        const auto archives = std::stable_partition(held.begin(), held.end(), [&](const std::string& t) { return !isArchive(t); });
        giveUp(std::vector<std::string>(archives, held.end()), ReplacesTheArchive);
        held.erase(archives, held.end());
        if (held.empty()) break;
        switch (heldFiles.Decide(held, "replaced")) {
        case DialogAnswer::Abort: return false;
        case DialogAnswer::Retry: held = KeepReplacedFiles(run, folder, archive, changedKeptIn); break;
        default:
            giveUp(held, std::string());
            held.clear();
        }
    }
    return true;
}

std::string KeepParent(const RestoreChoices& choices) {
    return choices.keepParent.empty() ? DefaultKeepParent() : choices.keepParent;
}

// Keeps the targets the plan replaces before anything is placed. False when the restore
// must stop: they could not be kept and replacing them for good was not chosen, or the
// user chose Abort about targets held open.
bool KeepWhatIsReplaced(PlacementRun& run, const RestoreChoices& choices, const std::string& archive, Dialogs& dialogs,
                        HeldFilesPolicy& heldFiles, RestoreOutcome& outcome) {
    if (!ReplacesAny(run) && choices.resumeFolder.empty()) return true;
    const bool fresh = choices.resumeFolder.empty();
    std::string folder;
    // Held while a new folder has no journal yet, so that no clean-up finishes it meanwhile.
    std::optional<WriterLock> filling;
    try {
        folder = fresh ? NewKeepFolder(KeepParent(choices)) : ExpandFileName(choices.resumeFolder);
        if (fresh) filling.emplace(folder, FillingKeptFolderWork(folder));
        if (SettleHeldTargets(run, folder, archive, heldFiles, outcome.changedKeptIn)) {
            RestoreJournal journal;
            // A folder of this restore's own that kept nothing is of no use to anyone.
            if (fresh && ReadJournal(folder, journal) && journal.replaced.empty()) RemoveFolderTree(folder);
            else outcome.keptReplacedIn = folder;
            return true;
        }
        outcome.aborted = true;
    } catch (...) {
        outcome.notKeptReason = CaughtFailureText();
    }
    // Nothing was placed: a folder of this restore's own goes again.
    if (fresh && !folder.empty()) RemoveFolderTree(folder);
    if (outcome.aborted) return false;
    switch (choices.whenNotKept) {
    case RestoreChoices::WhenNotKept::ReplaceAnyway: return true;
    case RestoreChoices::WhenNotKept::Stop: break;
    case RestoreChoices::WhenNotKept::Ask:
        if (dialogs.MessageDlg(NotKeptQuestion(outcome.notKeptReason), DialogKind::Warning, DialogButtons::YesNoDefaultNo) ==
            DialogAnswer::Yes)
            return true;
        break;
    }
    outcome.stoppedUnkept = true;
    return false;
}

// The messenger's folders a restore writes in, where a killed restore may have left files
// of ours (the temporary directory apart).
std::vector<std::string> FoldersOfTheRestore(const std::string& installation) {
    std::vector<std::string> folders;
    for (const std::string& section : RestoreSections) folders.push_back(installation + "\\" + section);
    return folders;
}

// Members expanded that no manifest entry named, in archive order.
std::vector<std::string> NotNamed(const UnpackReport& unpacked, const PlacementRun& run) {
    std::vector<std::string> names;
    for (const ExpandedMember& expanded : unpacked.expanded)
        if (!SameFileName(expanded.member, ManifestMemberName) && !run.named.count(expanded.member))
            names.push_back(expanded.member);
    return names;
}

// Entries naming a member that was in the backup but damaged are told of as damaged.
std::vector<std::string> NotInBackup(const PlacementRun& run, const std::vector<MemberProblem>& damaged) {
    std::vector<std::string> entries;
    for (const ManifestEntry& entry : run.notInBackup) {
        const bool isDamaged = std::any_of(damaged.begin(), damaged.end(),
                                           [&](const MemberProblem& problem) { return SameFileName(problem.name, entry.name); });
        if (!isDamaged) entries.push_back(entry.section + ": " + entry.name);
    }
    return entries;
}

// Expands the archive into the folder and plans the restore: false when there is
// nothing to place (the archive could not be expanded or has no manifest, or the user
// stopped the expansion), which TellNothingToPlace tells.
bool ExpandAndPlan(const RestoreJob& job, PrivateFolder& folder, ProgressBar& bar, CancelRequest* cancel,
                   UnpackReport& unpacked, PlacementRun& run, RestoreOutcome& outcome) {
    const std::string& archive = job.archive;
    outcome.installation = job.installation.folder;
    UnpackOptions expansion;
    expansion.filesPerFolder = ExpandedFilesPerFolder;
    expansion.cancel = cancel;
    // One bar for the whole expansion, which never empties between members.
    expansion.wholeArchiveOnBar = true;
    bar.BeginPhase("Expanding", "files");
    if (!KIVUnpack(archive, folder.Path() + "\\", &bar, &unpacked, expansion)) {
        outcome.notExpanded = unpacked.notExpanded;
        outcome.unpackFailure = unpacked.failure.empty() ? "it could not be opened" : unpacked.failure;
        return false;
    }
    outcome.unpacked = true;
    outcome.notExpanded = unpacked.notExpanded;
    if (unpacked.cancelled) {
        outcome.cancelled = true;
        return false;
    }

    run.sourceFolder = folder.Path();
    for (const ExpandedMember& expanded : unpacked.expanded) run.expanded.emplace(expanded.member, expanded.file);
    const auto manifestFile = run.expanded.find(ManifestMemberName);
    if (manifestFile == run.expanded.end()) {
        outcome.noManifest = true;
        return false;
    }
    run.archive = IdentityOf(archive);
    run.installation = job.installation.folder;
    run.layout = job.installation.layout;
    {
        const ManifestReader manifest(manifestFile->second);
        for (const std::string& section : RestoreSections)
            if (manifest.SectionPresent(section)) TovekMoveFile(section, manifest, run);
    }
    RemoveFile(manifestFile->second);
    outcome.halfDatabases = LeaveOutHalfDatabases(run);
    ClassifyPlanned(run);
    outcome.notNamed = NotNamed(unpacked, run);
    outcome.notInBackup = NotInBackup(run, unpacked.notExpanded);
    return true;
}

// The user stopped the restore while it placed files: what it placed is taken back, a
// folder of replaced files made for it goes when nothing needs it any more, and the
// expansion folder goes too (the archive still holds all it did).
void EndCancelledRestore(const PlacementRun& run, const RestoreChoices& choices, PrivateFolder& folder,
                         RestoreTools& tools, RestoreOutcome& outcome) {
    outcome.cancelled = true;
    outcome.changedBeforeCancel = PlacedAnyChange(run) || !choices.resumeFolder.empty();
    // With a folder of kept files the take-back is an undo, which counts its own phase.
    if (outcome.keptReplacedIn.empty()) tools.bar.BeginPhase("Taking back", "files");
    outcome.notPutBack = TakeBackPlacement(run, outcome.keptReplacedIn, tools.bar, tools.heldFiles);
    if (!outcome.keptReplacedIn.empty()) {
        if (outcome.notPutBack.empty() && choices.resumeFolder.empty()) {
            RemoveFolderTree(outcome.keptReplacedIn);
            outcome.keptReplacedIn.clear();
        } else if (tools.keptFolderMade) {
            // Undo Last Restore tries again what is still to put back.
            tools.keptFolderMade(outcome.keptReplacedIn);
        }
    }
    folder.RemoveAll();
}

}  // namespace

RestoreOutcome RunRestore(const RestoreJob& job, RestoreTools& tools) {
    RestoreOutcome outcome;
    outcome.installation = job.installation.folder;
    const std::string& archive = job.archive;
    const std::string& installation = job.installation.folder;
    const RestoreChoices& choices = job.choices;
    try {
        std::optional<InstallationLock> lock;
        if (!job.installationLocked)
            lock.emplace(installation, (choices.resumeFolder.empty() ? "restoring " : "finishing the restore of ") + archive +
                                           " into " + installation);
        if (lock && lock->HeldByAnother()) {
            outcome.otherRestore = lock->Holder();
            return outcome;
        }
        RemoveTemporaryLeftovers(job.temporaryRoot);
        RemoveLeftovers(FoldersOfTheRestore(installation));
        FinishKeptFoldersWithoutJournal(KeepParent(choices));
        // A folder of this restore's own: expanding into the temporary directory itself
        // would replace unrelated files there that share a member's name.
        PrivateFolder folder(job.temporaryRoot, "BVR", PrivateFolder::Leftovers::Kept);
        UnpackReport unpacked;
        PlacementRun run;
        if (!ExpandAndPlan(job, folder, tools.bar, &tools.cancel, unpacked, run, outcome)) {
            folder.RemoveAll();
            return outcome;
        }
        // Held open while files are placed, so that no placement can replace the backup itself.
        std::optional<FileStream> heldArchive;
        try {
            heldArchive.emplace(archive, FileStream::Mode::OpenRead);
        } catch (const FileError&) {
        }
        run.bar = &tools.bar;
        if (!KeepWhatIsReplaced(run, choices, archive, tools.dialogs, tools.heldFiles, outcome)) {
            folder.RemoveAll();
            return outcome;
        }

        // A flush before each rename keeps an old file from being lost to a power cut. Where
        // no old file is replaced, or what is replaced is kept and the journal unfinished
        // (so a power cut can be undone), the files are flushed all at once at the end, which
        // costs the disk far less, or not at all where every file is new.
        if (!outcome.keptReplacedIn.empty() || !ReplacesAny(run)) run.flush = Flush::ByCaller;
        if (tools.placingBegins) tools.placingBegins();
        run.cancel = &tools.cancel;
        PlacePlanned(run);
        if (run.cancelled) {
            heldArchive.reset();
            EndCancelledRestore(run, choices, folder, tools, outcome);
            return outcome;
        }
        outcome.aborted = !SettleHeldFiles(run, tools.heldFiles, "replaced");
        GiveUpHeldPlacements(run);
        heldArchive.reset();
        outcome.brokenDatabases = PutBackBrokenDatabases(run, outcome.keptReplacedIn);
        if (!outcome.keptReplacedIn.empty()) {
            RestoreJournal journal;
            // The journal is finished only once every placed file is on the disk.
            if (FlushPlaced(run) && ReadJournal(outcome.keptReplacedIn, journal)) {
                journal.state = RestoreJournal::State::Complete;
                WriteJournal(outcome.keptReplacedIn, journal);
            }
            if (tools.keptFolderMade) tools.keptFolderMade(outcome.keptReplacedIn);
        }
        outcome.placed = run.placed;
        outcome.notPlaced = run.failures;
        // What stayed in the numbered expansion folders goes where the user is told to look.
        folder.GatherFromSubfolders();
        if (!folder.RemoveIfEmpty()) outcome.keptFolder = folder.KeepAs("Brimvel files not restored " + LocalTimestamp());
    } catch (...) {
        outcome.failed = true;
        outcome.failure = CaughtFailureText();
    }
    return outcome;
}

std::vector<NotRestoredFile> NotRestoredFiles(const RestoreOutcome& outcome) {
    std::vector<NotRestoredFile> files;
    for (const MemberProblem& problem : outcome.notExpanded) files.push_back({problem.name, problem.reason});
    for (const PlacementFailure& failure : outcome.notPlaced)
        files.push_back({failure.target, PlacementFailureReason(failure)});
    for (const std::string& name : outcome.notNamed) files.push_back({name, "the restore instructions do not name it"});
    for (const std::string& entry : outcome.notInBackup)
        files.push_back({entry, "named by the restore instructions, but not in the backup"});
    for (const HalfDatabase& half : outcome.halfDatabases)
        files.push_back({half.entry, "the backup does not hold " + half.partner +
                                         ", the other file of its database, and a database is of use only whole"});
    return files;
}

RestorePreview PreviewRestore(const RestoreJob& job, ProgressBar& bar) {
    RestorePreview preview;
    PrivateFolder folder(job.temporaryRoot, "BVR", PrivateFolder::Leftovers::Removed);
    UnpackReport unpacked;
    PlacementRun run;
    if (!ExpandAndPlan(job, folder, bar, nullptr, unpacked, run, preview.outcome)) return preview;
    for (const PlannedPlacement& planned : run.planned) {
        // A new target is not looked up again: under Wine that would read its whole folder.
        const std::int64_t oldSize = planned.state == TargetState::New ? 0 : FileSize(planned.placement.target);
        const std::int64_t newSize = FileSize(planned.placement.source);
        preview.files.push_back({planned.placement.target, planned.state, oldSize < 0 ? 0u : static_cast<std::uint64_t>(oldSize),
                                 newSize < 0 ? 0u : static_cast<std::uint64_t>(newSize)});
    }
    preview.bytesToKeep = BytesToKeep(run);
    return preview;
}
