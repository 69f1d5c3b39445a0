/*
 * Turns a RestoreOutcome into the messages and closing question shown through Dialogs.
 * TellRestoreOutcome checks the outcome's cases in a fixed order: another restore at work, an
 * unexpected failure, a cancel, nothing to place, files that could not be kept, and a stop. Each
 * of these shows one message and returns false. Only an outcome that passes all of them reaches
 * the kept-folder warning and the Yes/No question about starting ICQ. The file-local helpers build
 * the pieces of text that these messages share.
 */
#include "restore/RestoreDialogs.h"

#include "archive/Packer.h"
#include "messenger/HeldFiles.h"
#include "platform/Dialogs.h"
#include "platform/FileNames.h"
#include "platform/UnexpectedError.h"
#include "restore/InstallationLock.h"

#include <algorithm>

// Lists first the files NotRestoredFiles reports, then each file of a broken database that was put
// back, naming the first file of that database that could not be placed. For example, notPlaced
// {"...\\a.idx"} with putBack {"...\\a.dat"} gives "...\\a.dat (put back as it was: a.idx, which
// belongs with it, could not be restored)". It relies on notPlaced holding at least one file.
std::vector<std::string> NotRestoredLines(const RestoreOutcome& outcome) {
    std::vector<std::string> lines;
    for (const NotRestoredFile& file : NotRestoredFiles(outcome)) lines.push_back(file.file + " (" + file.reason + ")");
    for (const BrokenDatabase& database : outcome.brokenDatabases)
        for (const std::string& file : database.putBack)
            lines.push_back(file + " (put back as it was: " + ExtractFileName(database.notPlaced.front()) +
                            ", which belongs with it, could not be restored)");
    return lines;
}

namespace {

// The text with a full stop at its end, unless it has one.
std::string Sentence(const std::string& text) { return !text.empty() && text.back() == '.' ? text : text + "."; }

// The sentence the closing question gains when files were replaced.
std::string KeptSentence(const RestoreOutcome& outcome) {
    std::string text;
    // Each sentence ends in a blank line so that the question can follow it directly; the result
    // is empty when neither folder was used.
    if (!outcome.keptReplacedIn.empty()) text = "The files it replaced were kept in " + outcome.keptReplacedIn + ".\n\n";
    if (!outcome.changedKeptIn.empty())
        text += "The files changed since the restore was interrupted were kept in " + outcome.changedKeptIn +
                " before they were replaced.\n\n";
    return text;
}

// Used for an outcome that is not Complete(), with the same closing question as a full success.
std::string PartlyRestoredQuestion(const RestoreOutcome& outcome) {
    return "Your ICQ Backup was not completely restored to " + outcome.installation + ". These files were not restored:\n" +
           NamedFiles(NotRestoredLines(outcome)) + "\n\n" + KeptSentence(outcome) + "Do you want to start ICQ ?";
}

std::string KeptFolderText(const std::string& folder) {
    return "Some files of the backup were not put in place. They were kept in:\n" + folder +
           "\n\nYou can copy them into your ICQ folder by hand.";
}

// Files that could not be put back outweigh everything else; otherwise changed tells whether the
// cancel came after some file had already been placed and then taken away.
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

}  // namespace

std::string NotKeptQuestion(const std::string& reason) {
    return "The files this restore would replace could not be kept: " + Sentence(reason) +
           " Restore anyway, replacing them for good?";
}

// Shows nothing when the archive was expanded and brought its manifest. A manifest member found
// among notExpanded means it was present but failed, and its reason is shown; otherwise the
// archive never held one.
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

// The order of the checks decides which message wins. For example, a cancelled run is reported as
// a cancel even if nothing was unpacked. Only the final question can return true.
bool TellRestoreOutcome(const RestoreOutcome& outcome, const std::string& archive, Dialogs& dialogs) {
    if (!outcome.otherRestore.empty()) {
        dialogs.MessageDlg(OtherRestoreText(outcome.otherRestore), DialogKind::Error, DialogButtons::Ok);
        return false;
    }
    if (outcome.failed) {
        ReportUnexpectedError(dialogs, outcome.failure);
        return false;
    }
    if (outcome.cancelled) {
        dialogs.MessageDlg(CancelledText(outcome, outcome.changedBeforeCancel), DialogKind::Warning, DialogButtons::Ok);
        return false;
    }
    if (!outcome.unpacked || outcome.noManifest) {
        TellNothingToPlace(outcome, archive, dialogs);
        return false;
    }
    if (outcome.stoppedUnkept) {
        dialogs.MessageDlg("Nothing was restored: the files this restore would replace could not be kept (" +
                               outcome.notKeptReason + ").",
                           DialogKind::Error, DialogButtons::Ok);
        return false;
    }
    if (outcome.aborted) {
        std::string text = "The restore was stopped.";
        // A stop lists the files placed before it, so the user knows the folder is partly
        // restored.
        text += outcome.placed.empty() ? "\n\nNo file was restored." : "\n\nThese files were already restored:\n" + NamedFiles(outcome.placed);
        if (!outcome.keptFolder.empty()) text += "\n\nThe files not restored were kept in:\n" + outcome.keptFolder;
        dialogs.MessageDlg(text, DialogKind::Warning, DialogButtons::Ok);
        return false;
    }
    // This warning is a separate message shown before the question, whether or not the restore was
    // complete.
    if (!outcome.keptFolder.empty()) dialogs.MessageDlg(KeptFolderText(outcome.keptFolder), DialogKind::Warning, DialogButtons::Ok);
    const std::string question = outcome.Complete() ? "Your ICQ Backup is successfully restored to " + outcome.installation +
                                                          ".\n\n" + KeptSentence(outcome) + "Do you want to start ICQ ?"
                                                    : PartlyRestoredQuestion(outcome);
    return dialogs.MessageDlg(question, DialogKind::Confirm, DialogButtons::YesNo) == DialogAnswer::Yes;
}
