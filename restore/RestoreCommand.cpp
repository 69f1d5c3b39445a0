#include "restore/RestoreCommand.h"

#include "archive/Packer.h"
#include "backup/Manifest.h"
#include "messenger/Globals.h"
#include "messenger/HeldFiles.h"
#include "messenger/Installation.h"
#include "platform/Dialogs.h"
#include "platform/CommandFolder.h"
#include "platform/FileError.h"
#include "platform/FileIdentity.h"
#include "platform/FileNames.h"
#include "platform/FileStream.h"
#include "platform/Leftovers.h"
#include "platform/Timestamp.h"
#include "platform/UnexpectedError.h"
#include "platform/WindowState.h"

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
    for (const MemberProblem& problem : outcome.notExpanded) lines.push_back(problem.name + " (" + problem.reason + ")");
    for (const PlacementFailure& failure : outcome.notPlaced)
        lines.push_back(failure.target + " (" + (failure.reason.empty() ? "error code " + std::to_string(failure.errorCode)
                                                                        : failure.reason) + ")");
    for (const std::string& name : outcome.notNamed) lines.push_back(name + " (the restore instructions do not name it)");
    for (const std::string& entry : outcome.notInBackup)
        lines.push_back(entry + " (named by the restore instructions, but not in the backup)");
    return lines;
}

std::string PartlyRestoredQuestion(const RestoreOutcome& outcome) {
    return "Your ICQ Backup was not completely restored to " + ICQDirectory + ". These files were not restored:\n" +
           NamedFiles(NotRestored(outcome)) + "\n\nDo you want to start ICQ ?";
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
    for (const std::string& name : unpacked.expanded)
        if (!SameFileName(name, ManifestMemberName) && !run.named.count(name)) names.push_back(name);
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

std::vector<std::string> HeldTargets(const PlacementRun& run) {
    std::vector<std::string> targets;
    for (const HeldPlacement& placement : run.held) targets.push_back(placement.target);
    return targets;
}

// One question for every file held open, asked again after each Retry that leaves some
// held. False when the user chose Abort.
bool SettleHeldFiles(PlacementRun& run, Dialogs& dialogs) {
    while (!run.held.empty()) {
        switch (AskAboutHeldFiles(dialogs, HeldTargets(run), "replaced")) {
        case DialogAnswer::Abort: return false;
        case DialogAnswer::Retry: RetryHeldPlacements(run, dialogs); break;
        default: GiveUpHeldPlacements(run); break;
        }
    }
    return true;
}

}  // namespace

RestoreOutcome RestoreBackup1Click(RestoreView& view, WindowState& window, Dialogs& dialogs) {
    RestoreOutcome outcome;
    try {
        if (ICQDirectory.empty() || !DirectoryExists(ICQDirectory)) {
            dialogs.MessageDlg("Please first select your ICQ directory !", DialogKind::Error, DialogButtons::Ok);
            view.ShowICQDirectoryPage();
            return outcome;
        }
        std::string chosen;
        if (!view.RunOpenDialog(chosen) || !FileExists(chosen)) return outcome;
        const std::string archive = ExpandFileName(chosen);

        RemoveLeftovers(FoldersOfTheRestore());
        // A folder of this restore's own: expanding into the temporary directory itself
        // would replace unrelated files there that share a member's name.
        CommandFolder folder(TempDirectory, "BVR", CommandFolder::Leftovers::Kept);
        UnpackReport unpacked;
        UnpackOptions expansion;
        expansion.filesPerFolder = ExpandedFilesPerFolder;
        if (!KIVUnpack(archive, folder.Path() + "\\", &window.Progress(), &unpacked, expansion)) {
            folder.RemoveAll();
            outcome.notExpanded = unpacked.notExpanded;
            ReportUnexpectedError(dialogs, "KIVUnpack() internal error");
            return outcome;
        }
        outcome.unpacked = true;
        outcome.notExpanded = unpacked.notExpanded;

        PlacementRun run;
        run.sourceFolder = folder.Path();
        for (std::size_t i = 0; i < unpacked.expanded.size(); ++i)
            run.expanded.emplace(unpacked.expanded[i], unpacked.expandedFiles[i]);
        const auto manifestFile = run.expanded.find(ManifestMemberName);
        if (manifestFile == run.expanded.end()) {
            folder.RemoveAll();
            outcome.noManifest = true;
            dialogs.MessageDlg("The backup " + archive + " holds no restore instructions (" + ManifestMemberName +
                                   "), so nothing was restored.",
                               DialogKind::Error, DialogButtons::Ok);
            return outcome;
        }

        // Held open while files are placed, so that no placement can replace the backup itself.
        std::optional<FileStream> heldArchive;
        try {
            heldArchive.emplace(archive, FileStream::Mode::OpenRead);
        } catch (const FileError&) {
        }
        run.archive = IdentityOf(archive);

        EnterBusyCaptions(window, BaseCaption);
        SetCurrentDirectoryA(folder.Path().c_str());
        {
            const ManifestReader manifest(manifestFile->second);
            for (const std::string& section : RestoreSections)
                if (manifest.SectionPresent(section)) TovekMoveFile(section, manifest, dialogs, &run);
        }
        outcome.aborted = !SettleHeldFiles(run, dialogs);
        GiveUpHeldPlacements(run);
        heldArchive.reset();
        outcome.placed = run.placed;
        outcome.notPlaced = run.failures;
        outcome.notNamed = NotNamed(unpacked, run);
        outcome.notInBackup = NotInBackup(run, unpacked.notExpanded);
        SetCurrentDirectoryA(ICQDirectory.c_str());
        RemoveFile(manifestFile->second);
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
                                                              ".\n\nDo you want to start ICQ ?"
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
