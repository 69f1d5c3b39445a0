/*
 * Builds the question shown before a restore and runs the preview that feeds it.
 * AskBeforeRestoring shows the hourglass and busy captions while PreviewRestore works out the
 * plan, and returns the window to idle. It then either reports an archive that cannot be restored
 * or asks the question that RestorePreviewQuestion builds. The counts in that question come from
 * tallying each previewed file's TargetState.
 */
#include "app/RestorePreviewQuestion.h"

#include "app/RestoreCommand.h"
#include "messenger/Globals.h"
#include "messenger/HeldFiles.h"
#include "platform/Dialogs.h"
#include "platform/WindowState.h"
#include "restore/ReplacedFiles.h"
#include "restore/RestoreDialogs.h"

#include <algorithm>

namespace {

// Only a count of exactly one is singular: Files(1) gives "1 file", while Files(0) gives "0
// files".
std::string Files(std::size_t count) { return std::to_string(count) + (count == 1 ? " file" : " files"); }

// Walks every file of the preview each time, so building the question makes three passes over
// preview.files.
std::size_t CountOf(const RestorePreview& preview, TargetState state) {
    return static_cast<std::size_t>(std::count_if(preview.files.begin(), preview.files.end(),
                                                  [state](const RestorePreview::File& file) { return file.state == state; }));
}

}  // namespace

std::string RestorePreviewQuestion(const RestorePreview& preview, const std::string& archive,
                                   const std::string& installation, const std::string& keepParent) {
    const std::size_t added = CountOf(preview, TargetState::New);
    const std::size_t replaced = CountOf(preview, TargetState::Replaces);
    const std::size_t unchanged = CountOf(preview, TargetState::Unchanged);
    std::string text = "The backup " + archive + " will be restored into your ICQ folder " + installation + ":\n\n" +
                       Files(added) + " new, " + Files(replaced) + " replaced, " + Files(unchanged) + " unchanged.";
    // The paragraph about the kept folder appears only when at least one file is replaced; a
    // preview of 5 new, 0 replaced and 2 unchanged files omits it.
    if (replaced > 0)
        text += "\n\nThe files it replaces will be kept in a new folder \"" + ReplacedFolderPrefix + "...\" in " +
                keepParent + ", from where Actions > Undo Last Restore puts them back.";
    // An empty list means every file of the backup is placed, and then no left-out paragraph is
    // added.
    const std::vector<std::string> leftOut = NotRestoredLines(preview.outcome);
    if (!leftOut.empty()) text += "\n\nThese files of the backup will be left out:\n" + NamedFiles(leftOut);
    return text + "\n\nDo you want to restore it now?";
}

bool AskBeforeRestoring(const std::string& archive, const RestoreChoices& choices, WindowState& window,
                        Dialogs& dialogs) {
    window.SetHourglassCursor();
    EnterBusyCaptions(window, BaseCaption);
    // The preview runs while the window shows busy, and EnterIdleState comes before any dialog, so
    // neither message is shown under the busy captions.
    const RestorePreview preview = PreviewRestore(WindowRestoreJob(archive, choices, dialogs), window.Progress());
    EnterIdleState(window, BaseCaption);
    // An archive that did not unpack, or has no manifest, is reported and ends the command here
    // with false; no question is asked.
    if (!preview.outcome.unpacked || preview.outcome.noManifest) {
        TellNothingToPlace(preview.outcome, archive, dialogs);
        return false;
    }
    // An empty choice falls back to DefaultKeepParent, so the question always names a folder.
    const std::string keepParent = choices.keepParent.empty() ? DefaultKeepParent() : choices.keepParent;
    // Only Yes gives true; every other answer MessageDlg returns gives false.
    return dialogs.MessageDlg(RestorePreviewQuestion(preview, archive, ICQDirectory, keepParent), DialogKind::Confirm,
                              DialogButtons::YesNo) == DialogAnswer::Yes;
}
