#include "restore/RestoreCommand.h"

#include "archive/Packer.h"
#include "backup/Manifest.h"
#include "messenger/Globals.h"
#include "messenger/Installation.h"
#include "platform/Dialogs.h"
#include "platform/Exception.h"
#include "platform/FileNames.h"
#include "platform/UnexpectedError.h"
#include "platform/WindowState.h"

#include <new>

#include <windows.h>

namespace {

const std::string ManifestMemberFile = ManifestMemberName;

std::string DamagedMembersText(const std::vector<MemberProblem>& problems) {
    std::string text = "These files of the backup could not be restored, because their data in the archive is damaged "
                       "or could not be written:\n";
    for (const MemberProblem& problem : problems) text += "\n" + problem.name;
    return text;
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

        // Only this archive's manifest may be acted on, never one left by an earlier run.
        RemoveFile(TempDirectory + ManifestMemberFile);
        UnpackReport unpacked;
        if (!KIVUnpack(ExpandFileName(chosen), TempDirectory, &window.Progress(), &unpacked)) {
            outcome.notExpanded = unpacked.notExpanded;
            ReportUnexpectedError(dialogs, "KIVUnpack() internal error");
            return outcome;
        }
        outcome.unpacked = true;
        outcome.notExpanded = unpacked.notExpanded;

        EnterBusyCaptions(window, BaseCaption);
        SetCurrentDirectoryA(TempDirectory.c_str());
        {
            // Only files this archive brought are placed: never an earlier run's leftovers,
            // nor other files of the temporary directory that a manifest might name.
            const MemberNames members(unpacked.expanded.begin(), unpacked.expanded.end());
            const ManifestReader manifest(TempDirectory + ManifestMemberFile);
            if (members.count(ManifestMemberFile))
                for (const std::string& section : RestoreSections)
                    if (manifest.SectionPresent(section))
                        TovekMoveFile(section, manifest, dialogs, &outcome.notPlaced, &members);
        }
        SetCurrentDirectoryA(ICQDirectory.c_str());
        EnterIdleState(window, BaseCaption);

        if (!outcome.notExpanded.empty())
            dialogs.MessageDlg(DamagedMembersText(outcome.notExpanded), DialogKind::Warning, DialogButtons::Ok);
        const std::string question = "Your ICQ Backup is successfully restored to " + ICQDirectory +
                                     ".\n\nDo you want to start ICQ ?";
        if (dialogs.MessageDlg(question, DialogKind::Confirm, DialogButtons::YesNo) == DialogAnswer::Yes)
            view.StartMessenger(ICQDirectory + "\\" + MessengerProgram);
    } catch (const Exception& error) {
        outcome.failed = true;
        EnterIdleState(window, BaseCaption);
        ReportUnexpectedError(dialogs, error.Message());
    } catch (const std::bad_alloc&) {
        outcome.failed = true;
        EnterIdleState(window, BaseCaption);
        ReportUnexpectedError(dialogs, "Out of memory");
    }
    return outcome;
}
