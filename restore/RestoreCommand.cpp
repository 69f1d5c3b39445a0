#include "restore/RestoreCommand.h"

#include "archive/Packer.h"
#include "backup/Manifest.h"
#include "messenger/Globals.h"
#include "messenger/HeldFiles.h"
#include "messenger/Installation.h"
#include "platform/CancelRequest.h"
#include "platform/CaughtFailure.h"
#include "platform/CommandFolder.h"
#include "platform/Dialogs.h"
#include "platform/FileError.h"
#include "platform/FileIdentity.h"
#include "platform/FileNames.h"
#include "platform/FileStream.h"
#include "platform/FolderTree.h"
#include "platform/Leftovers.h"
#include "platform/Timestamp.h"
#include "platform/UnexpectedError.h"
#include "platform/WindowState.h"
#include "restore/CancelledRestore.h"
#include "restore/ReplacedFiles.h"
#include "restore/UndoRestore.h"

#include <algorithm>
#include <optional>

#include <windows.h>

namespace {

// The restore expands into folders of this many files: enough to make few folders, few
// enough that looking up a new name in one stays quick.
constexpr std::size_t ExpandedFilesPerFolder = 256;

// Every file of the backup that did not reach its place, with why.
std::vector<std::string> NotRestored(const RestoreOutcome& outcome) {
    std::vector<std::string> lines;
    for (const NotRestoredFile& file : NotRestoredFiles(outcome)) lines.push_back(file.file + " (" + file.reason + ")");
    for (const BrokenDatabase& database : outcome.brokenDatabases)
        for (const std::string& file : database.putBack)
            lines.push_back(file + " (put back as it was: " + ExtractFileName(database.notPlaced.front()) +
                            ", which belongs with it, could not be restored)");
    return lines;
}

// The text with a full stop at its end, unless it has one.
std::string Sentence(const std::string& text) { return !text.empty() && text.back() == '.' ? text : text + "."; }

// The sentence the closing question gains when files were replaced.
std::string KeptSentence(const RestoreOutcome& outcome) {
    if (outcome.keptReplacedIn.empty()) return std::string();
    return "The files it replaced were kept in " + outcome.keptReplacedIn + ".\n\n";
}

std::string PartlyRestoredQuestion(const RestoreOutcome& outcome) {
    return "Your ICQ Backup was not completely restored to " + ICQDirectory + ". These files were not restored:\n" +
           NamedFiles(NotRestored(outcome)) + "\n\n" + KeptSentence(outcome) + "Do you want to start ICQ ?";
}

// The targets another program holds open cannot be kept, so they are not replaced: the
// user may close that program and try again, go on without them, or stop. False on Abort.
bool SettleHeldTargets(PlacementRun& run, const std::string& folder, const std::string& archive, HeldFilesPolicy& heldFiles) {
    // Drops the planned placements onto these targets, each a failure of the reason.
    const auto giveUp = [&run](const std::vector<std::string>& targets, const std::string& reason) {
        for (auto it = run.planned.begin(); it != run.planned.end();) {
            if (std::find(targets.begin(), targets.end(), it->placement.target) == targets.end()) {
                ++it;
                continue;
            }
            run.failures.push_back({it->placement.source, it->placement.target, ERROR_SHARING_VIOLATION, reason});
            it = run.planned.erase(it);
        }
    };
    for (std::vector<std::string> held = KeepReplacedFiles(run, folder, archive); !held.empty();) {
        // The archive itself is held by this restore: it is never to be replaced.
        const auto isArchive = [&run](const std::string& target) { return IdentityOf(target) == run.archive; };
        const auto archives = std::stable_partition(held.begin(), held.end(), [&](const std::string& t) { return !isArchive(t); });
        giveUp(std::vector<std::string>(archives, held.end()), ReplacesTheArchive);
        held.erase(archives, held.end());
        if (held.empty()) break;
        switch (heldFiles.Decide(held, "replaced")) {
        case DialogAnswer::Abort: return false;
        case DialogAnswer::Retry: held = KeepReplacedFiles(run, folder, archive); break;
        default:
            giveUp(held, std::string());
            held.clear();
        }
    }
    return true;
}

// Keeps the targets the plan replaces before anything is placed. False when the restore
// must stop: they could not be kept and replacing them for good was not chosen, or the
// user chose Abort about targets held open.
bool KeepWhatIsReplaced(PlacementRun& run, const RestoreChoices& choices, const std::string& archive, Dialogs& dialogs,
                        HeldFilesPolicy& heldFiles, RestoreOutcome& outcome) {
    if (!ReplacesAny(run) && choices.resumeFolder.empty()) return true;
    const bool fresh = choices.resumeFolder.empty();
    std::string folder;
    try {
        folder = fresh ? NewKeepFolder(choices.keepParent.empty() ? DefaultKeepParent() : choices.keepParent)
                       : ExpandFileName(choices.resumeFolder);
        if (SettleHeldTargets(run, folder, archive, heldFiles)) {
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
        if (dialogs.MessageDlg("The files this restore would replace could not be kept: " + Sentence(outcome.notKeptReason) +
                                   " Restore anyway, replacing them for good?",
                               DialogKind::Warning, DialogButtons::YesNoDefaultNo) == DialogAnswer::Yes)
            return true;
        break;
    }
    outcome.stoppedUnkept = true;
    return false;
}

// The folders a restore writes in, where a killed restore may have left files of ours.
std::vector<std::string> FoldersOfTheRestore() {
    std::vector<std::string> folders{TempDirectory};
    for (const std::string& section : RestoreSections) folders.push_back(ICQDirectory + "\\" + section);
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

std::string KeptFolderText(const std::string& folder) {
    return "Some files of the backup were not put in place. They were kept in:\n" + folder +
           "\n\nYou can copy them into your ICQ folder by hand.";
}

// Expands the archive into the folder and plans the restore: false when there is
// nothing to place (the archive could not be expanded or has no manifest, or the user
// stopped the expansion), which TellNothingToPlace then tells.
bool ExpandAndPlan(const std::string& archive, const RestoreChoices& choices, CommandFolder& folder, ProgressBar& bar,
                   CancelRequest* cancel, Dialogs& dialogs, UnpackReport& unpacked, PlacementRun& run,
                   RestoreOutcome& outcome) {
    UnpackOptions expansion;
    expansion.filesPerFolder = ExpandedFilesPerFolder;
    expansion.cancel = cancel;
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
    run.layout = choices.layout;
    {
        const ManifestReader manifest(manifestFile->second);
        for (const std::string& section : RestoreSections)
            if (manifest.SectionPresent(section)) TovekMoveFile(section, manifest, dialogs, &run);
    }
    RemoveFile(manifestFile->second);
    ClassifyPlanned(run);
    outcome.notNamed = NotNamed(unpacked, run);
    outcome.notInBackup = NotInBackup(run, unpacked.notExpanded);
    return true;
}

// Why ExpandAndPlan left nothing to place, unless the user stopped it.
void TellNothingToPlace(const RestoreOutcome& outcome, const std::string& archive, Dialogs& dialogs) {
    if (!outcome.unpacked) {
        dialogs.MessageDlg("The backup " + archive + " could not be expanded, so nothing was restored: " +
                               Sentence(outcome.unpackFailure),
                           DialogKind::Error, DialogButtons::Ok);
        return;
    }
    if (!outcome.noManifest) return;
    const auto manifest = std::find_if(outcome.notExpanded.begin(), outcome.notExpanded.end(),
                                       [](const MemberProblem& problem) { return SameFileName(problem.name, ManifestMemberName); });
    if (manifest != outcome.notExpanded.end())
        dialogs.MessageDlg("The restore instructions (" + std::string(ManifestMemberName) + ") of the backup " + archive +
                               " could not be expanded, so nothing was restored: " + Sentence(manifest->reason),
                           DialogKind::Error, DialogButtons::Ok);
    else
        dialogs.MessageDlg("The backup " + archive + " holds no restore instructions (" + ManifestMemberName +
                               "), so nothing was restored.",
                           DialogKind::Error, DialogButtons::Ok);
}

std::string CancelledText(const RestoreOutcome& outcome, bool changed) {
    if (!outcome.notPutBack.empty()) {
        std::string text = "The restore was cancelled, but these files could not be put back as they were:\n" +
                           NamedFiles(outcome.notPutBack);
        if (!outcome.keptReplacedIn.empty()) text += "\n\nThe files it replaced are kept in " + outcome.keptReplacedIn + ".";
        return text;
    }
    if (!changed) return "The restore was cancelled.\n\nNo file was restored.";
    return "The restore was cancelled.\n\nThe files it had restored were taken away again and the files they replaced "
           "were put back: your ICQ folder is as it was.";
}

// The user stopped the restore while it placed files: what it placed is taken back, a
// folder of replaced files made for it goes when nothing needs it any more, and the
// expansion folder goes too (the archive still holds all it did).
void EndCancelledRestore(const PlacementRun& run, const RestoreChoices& choices, CommandFolder& folder,
                         RestoreView& view, WindowState& window, Dialogs& dialogs, RestoreOutcome& outcome) {
    outcome.cancelled = true;
    const bool changed = PlacedAnyChange(run) || !choices.resumeFolder.empty();
    outcome.notPutBack = TakeBackPlacement(run, outcome.keptReplacedIn, dialogs);
    if (!outcome.keptReplacedIn.empty()) {
        if (outcome.notPutBack.empty() && choices.resumeFolder.empty()) {
            RemoveFolderTree(outcome.keptReplacedIn);
            outcome.keptReplacedIn.clear();
        } else {
            // Undo Last Restore tries again what is still to put back.
            view.RememberKeptFolder(outcome.keptReplacedIn);
        }
    }
    SetCurrentDirectoryA(ICQDirectory.c_str());
    folder.RemoveAll();
    EnterIdleState(window, BaseCaption);
    dialogs.MessageDlg(CancelledText(outcome, changed), DialogKind::Warning, DialogButtons::Ok);
}

}  // namespace

std::vector<NotRestoredFile> NotRestoredFiles(const RestoreOutcome& outcome) {
    std::vector<NotRestoredFile> files;
    for (const MemberProblem& problem : outcome.notExpanded) files.push_back({problem.name, problem.reason});
    for (const PlacementFailure& failure : outcome.notPlaced)
        files.push_back({failure.target,
                         failure.reason.empty() ? "error code " + std::to_string(failure.errorCode) : failure.reason});
    for (const std::string& name : outcome.notNamed) files.push_back({name, "the restore instructions do not name it"});
    for (const std::string& entry : outcome.notInBackup)
        files.push_back({entry, "named by the restore instructions, but not in the backup"});
    return files;
}

RestoreOutcome RestoreBackup1Click(RestoreView& view, WindowState& window, Dialogs& dialogs) {
    try {
        if (ICQDirectory.empty() || !DirectoryExists(ICQDirectory)) {
            dialogs.MessageDlg("Please first select your ICQ directory !", DialogKind::Error, DialogButtons::Ok);
            view.ShowICQDirectoryPage();
            return RestoreOutcome();
        }
        std::string chosen;
        if (!view.RunOpenDialog(chosen) || !FileExists(chosen)) return RestoreOutcome();
        return RestoreArchive(ExpandFileName(chosen), view.Choices(), view, window, dialogs);
    } catch (...) {
        RestoreOutcome outcome;
        outcome.failed = true;
        EnterIdleState(window, BaseCaption);
        ReportUnexpectedError(dialogs, CaughtFailureText());
        return outcome;
    }
}

RestoreOutcome RestoreArchive(const std::string& archive, const RestoreChoices& choices, RestoreView& view,
                              WindowState& window, Dialogs& dialogs) {
    RestoreOutcome outcome;
    try {
        const CancelOffer offer(window, "restore");
        RemoveLeftovers(FoldersOfTheRestore());
        // A folder of this restore's own: expanding into the temporary directory itself
        // would replace unrelated files there that share a member's name.
        CommandFolder folder(TempDirectory, "BVR", CommandFolder::Leftovers::Kept);
        UnpackReport unpacked;
        PlacementRun run;
        if (!ExpandAndPlan(archive, choices, folder, window.Progress(), &window.Cancel(), dialogs, unpacked, run, outcome)) {
            if (outcome.cancelled) {
                folder.RemoveAll();
                EnterIdleState(window, BaseCaption);
                dialogs.MessageDlg(CancelledText(outcome, false), DialogKind::Warning, DialogButtons::Ok);
                return outcome;
            }
            window.WithdrawCancel();
            TellNothingToPlace(outcome, archive, dialogs);
            folder.RemoveAll();
            return outcome;
        }
        // Held open while files are placed, so that no placement can replace the backup itself.
        std::optional<FileStream> heldArchive;
        try {
            heldArchive.emplace(archive, FileStream::Mode::OpenRead);
        } catch (const FileError&) {
        }
        AskTheUser asking(dialogs);
        HeldFilesPolicy& heldFiles = choices.heldFiles ? *choices.heldFiles : asking;
        if (!KeepWhatIsReplaced(run, choices, archive, dialogs, heldFiles, outcome)) {
            window.WithdrawCancel();
            folder.RemoveAll();
            if (outcome.aborted) dialogs.MessageDlg("The restore was stopped.\n\nNo file was restored.", DialogKind::Warning, DialogButtons::Ok);
            else dialogs.MessageDlg("Nothing was restored: the files this restore would replace could not be kept (" +
                                        outcome.notKeptReason + ").",
                                    DialogKind::Error, DialogButtons::Ok);
            return outcome;
        }

        // A flush before each rename keeps an old file from being lost to a power cut. Where
        // no old file is replaced, or what is replaced is kept and the journal unfinished
        // (so a power cut can be undone), the files are flushed all at once at the end, which
        // costs the disk far less, or not at all where every file is new.
        if (!outcome.keptReplacedIn.empty() || !ReplacesAny(run)) run.flush = Flush::ByCaller;
        EnterBusyCaptions(window, BaseCaption);
        SetCurrentDirectoryA(folder.Path().c_str());
        run.cancel = &window.Cancel();
        run.bar = &window.Progress();
        PlacePlanned(run, dialogs);
        if (run.cancelled) {
            heldArchive.reset();
            EndCancelledRestore(run, choices, folder, view, window, dialogs, outcome);
            return outcome;
        }
        outcome.aborted = !SettleHeldFiles(run, dialogs, heldFiles, "replaced");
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
            view.RememberKeptFolder(outcome.keptReplacedIn);
        }
        outcome.placed = run.placed;
        outcome.notPlaced = run.failures;
        SetCurrentDirectoryA(ICQDirectory.c_str());
        // What stayed in the numbered expansion folders goes where the user is told to look.
        folder.GatherFromSubfolders();
        if (!folder.RemoveIfEmpty()) outcome.keptFolder = folder.KeepAs("Brimvel files not restored " + LocalTimestamp());
        EnterIdleState(window, BaseCaption);

        if (outcome.aborted) {
            std::string text = "The restore was stopped.";
            text += outcome.placed.empty() ? "\n\nNo file was restored." : "\n\nThese files were already restored:\n" + NamedFiles(outcome.placed);
            if (!outcome.keptFolder.empty()) text += "\n\nThe files not restored were kept in:\n" + outcome.keptFolder;
            dialogs.MessageDlg(text, DialogKind::Warning, DialogButtons::Ok);
            return outcome;
        }
        if (!outcome.keptFolder.empty()) dialogs.MessageDlg(KeptFolderText(outcome.keptFolder), DialogKind::Warning, DialogButtons::Ok);
        const std::string question = outcome.Complete() ? "Your ICQ Backup is successfully restored to " + ICQDirectory +
                                                              ".\n\n" + KeptSentence(outcome) + "Do you want to start ICQ ?"
                                                        : PartlyRestoredQuestion(outcome);
        if (dialogs.MessageDlg(question, DialogKind::Confirm, DialogButtons::YesNo) == DialogAnswer::Yes)
            view.StartMessenger(ICQDirectory + "\\" + MessengerProgram);
    } catch (...) {
        outcome.failed = true;
        EnterIdleState(window, BaseCaption);
        ReportUnexpectedError(dialogs, CaughtFailureText());
    }
    return outcome;
}

RestorePreview PreviewRestore(const std::string& archive, const RestoreChoices& choices, ProgressBar& bar,
                              Dialogs& dialogs) {
    RestorePreview preview;
    CommandFolder folder(TempDirectory, "BVR", CommandFolder::Leftovers::Removed);
    UnpackReport unpacked;
    PlacementRun run;
    if (!ExpandAndPlan(archive, choices, folder, bar, nullptr, dialogs, unpacked, run, preview.outcome)) {
        TellNothingToPlace(preview.outcome, archive, dialogs);
        return preview;
    }
    for (const PlannedPlacement& planned : run.planned) {
        const std::int64_t oldSize = FileSize(planned.placement.target);
        const std::int64_t newSize = FileSize(planned.placement.source);
        preview.files.push_back({planned.placement.target, planned.state, oldSize < 0 ? 0u : static_cast<std::uint64_t>(oldSize),
                                 newSize < 0 ? 0u : static_cast<std::uint64_t>(newSize)});
    }
    preview.bytesToKeep = BytesToKeep(run);
    return preview;
}

void OfferToFinishInterruptedRestores(const std::string& keepParent, RestoreView& view, WindowState& window,
                                      Dialogs& dialogs) {
    for (const std::string& folder : InterruptedRestores(keepParent)) {
        RestoreJournal journal;
        if (!ReadJournal(folder, journal)) continue;
        const std::string story = "A restore of " + journal.archive + " into " + journal.installation +
                                  " was interrupted: some of its files are in place, others not. The files it "
                                  "replaced are kept in " + folder + ".";
        if (SameFileName(journal.installation, ICQDirectory) && FileExists(journal.archive) &&
            dialogs.MessageDlg(story + "\n\nDo you want to finish it now?", DialogKind::Confirm, DialogButtons::YesNo) ==
                DialogAnswer::Yes) {
            RestoreChoices choices = view.Choices();
            choices.resumeFolder = folder;
            RestoreArchive(journal.archive, choices, view, window, dialogs);
            continue;
        }
        if (dialogs.MessageDlg(story + "\n\nDo you want to undo it, putting back the files it replaced?",
                               DialogKind::Confirm, DialogButtons::YesNo) == DialogAnswer::Yes) {
            EnterBusyCaptions(window, BaseCaption);
            const UndoOutcome outcome = PutBackReplacedFiles(folder, dialogs);
            EnterIdleState(window, BaseCaption);
            if (!outcome.Complete())
                dialogs.MessageDlg("Not every file could be put back; the restore stays interrupted and you will be "
                                   "asked again.",
                                   DialogKind::Warning, DialogButtons::Ok);
        }
    }
}
