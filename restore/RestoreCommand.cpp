#include "restore/RestoreCommand.h"

#include "archive/Packer.h"
#include "backup/Manifest.h"
#include "messenger/Globals.h"
#include "messenger/HeldFiles.h"
#include "messenger/Installation.h"
#include "platform/Dialogs.h"
#include "platform/FileNames.h"
#include "platform/CommandFolder.h"
#include "platform/UnexpectedError.h"
#include "platform/WindowState.h"

#include <windows.h>

namespace {

// The restore expands into folders of this many files: enough to make few folders, few
// enough that looking up a new name in one stays quick.
constexpr std::size_t ExpandedFilesPerFolder = 256;

std::string DamagedMembersText(const std::vector<MemberProblem>& problems) {
    std::string text = "These files of the backup could not be restored, because their data in the archive is damaged "
                       "or could not be written:\n";
    for (const MemberProblem& problem : problems) text += "\n" + problem.name;
    return text;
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

        EnterBusyCaptions(window, BaseCaption);
        SetCurrentDirectoryA(folder.Path().c_str());
        {
            const ManifestReader manifest(manifestFile->second);
            for (const std::string& section : RestoreSections)
                if (manifest.SectionPresent(section)) TovekMoveFile(section, manifest, dialogs, &run);
        }
        outcome.aborted = !SettleHeldFiles(run, dialogs);
        GiveUpHeldPlacements(run);
        outcome.placed = run.placed;
        outcome.notPlaced = run.failures;
        SetCurrentDirectoryA(ICQDirectory.c_str());
        RemoveFile(manifestFile->second);
        // What stayed in the numbered expansion folders goes where the user is told to look.
        folder.GatherFromSubfolders();
        if (!folder.RemoveIfEmpty()) outcome.keptFolder = folder.Path();
        EnterIdleState(window, BaseCaption);

        if (!outcome.notExpanded.empty())
            dialogs.MessageDlg(DamagedMembersText(outcome.notExpanded), DialogKind::Warning, DialogButtons::Ok);
        if (outcome.aborted) {
            std::string text = "The restore was stopped.";
            text += outcome.placed.empty() ? "\n\nNo file was restored." : "\n\nThese files were already restored:\n" + NamedFiles(outcome.placed);
            if (!outcome.keptFolder.empty()) text += "\n\nThe files not restored were kept in:\n" + outcome.keptFolder;
            dialogs.MessageDlg(text, DialogKind::Warning, DialogButtons::Ok);
            return outcome;
        }
        if (!outcome.keptFolder.empty()) dialogs.MessageDlg(KeptFolderText(outcome.keptFolder), DialogKind::Warning, DialogButtons::Ok);
        const std::string question = "Your ICQ Backup is successfully restored to " + ICQDirectory +
                                     ".\n\nDo you want to start ICQ ?";
        if (dialogs.MessageDlg(question, DialogKind::Confirm, DialogButtons::YesNo) == DialogAnswer::Yes)
            view.StartMessenger(ICQDirectory + "\\" + MessengerProgram);
    } catch (...) {
        outcome.failed = true;
        EnterIdleState(window, BaseCaption);
        ReportUnexpectedError(dialogs, CaughtFailureText());
    }
    return outcome;
}
