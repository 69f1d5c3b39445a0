#include "cli/MessengerCommands.h"

#include "backup/BackupCommand.h"
#include "cli/InstallationLookup.h"
#include "cli/Kiv.h"
#include "cli/TerminalDialogs.h"
#include "cli/TerminalWindow.h"
#include "cli/WaitSeconds.h"
#include "messenger/Globals.h"
#include "platform/FileNames.h"

#include <chrono>
#include <ostream>

namespace {

struct BackupRequest {
    std::string icqDirectory;
    bool chats = false;
    bool contactLists = false;
    bool bookmarks = false;
    bool force = false;
    bool allowIncomplete = false;
    std::chrono::seconds waitForUnlock{0};
    std::string archive;
};

// The Start page filled in from the command line; the checks of the command see what
// the user asked for, and nothing asks for the focus or a dialog.
class TerminalBackupView : public BackupView {
public:
    TerminalBackupView(const BackupRequest& request, KivContext& context)
        : request_(request), heldFiles_(context.err, request.waitForUnlock) {}
    std::string OutputFilename() const override { return request_.archive; }
    void SetOutputFilename(const std::string&) override {}
    bool ChatsChecked() const override { return request_.chats; }
    bool ContactListsChecked() const override { return request_.contactLists; }
    bool BookmarksChecked() const override { return request_.bookmarks; }
    void FocusOutputFilename() override {}
    void FocusChats() override {}
    bool RunSaveDialog(std::string&) override { return false; }
    bool AllowIncompleteReplacement() const override { return request_.allowIncomplete; }
    HeldFilesPolicy* HeldFiles() override { return &heldFiles_; }

private:
    const BackupRequest& request_;
    WaitForUnlock heldFiles_;
};

}  // namespace

int KivBackup(const std::vector<std::string>& args, KivContext& context) {
    BackupRequest request;
    std::vector<std::string> positional;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--icq-dir") {
            if (i + 1 == args.size()) return UsageError(context, "--icq-dir needs a folder");
            request.icqDirectory = args[++i];
        } else if (args[i] == "--wait-for-unlock") {
            if (i + 1 == args.size() || !ParseWaitSeconds(args[i + 1], request.waitForUnlock))
                return UsageError(context, "--wait-for-unlock needs a number of seconds");
            ++i;
        } else if (args[i] == "--chats") request.chats = true;
        else if (args[i] == "--contacts") request.contactLists = true;
        else if (args[i] == "--bookmarks") request.bookmarks = true;
        else if (args[i] == "--force") request.force = true;
        else if (args[i] == "--allow-incomplete") request.allowIncomplete = true;
        else if (args[i].rfind("--", 0) == 0) return UsageError(context, "unknown option " + args[i]);
        else positional.push_back(args[i]);
    }
    if (positional.size() != 1) return UsageError(context, "backup needs one archive name");
    if (request.allowIncomplete && !request.force) return UsageError(context, "--allow-incomplete goes with --force");
    if (!request.chats && !request.contactLists && !request.bookmarks)
        return UsageError(context, "backup needs at least one of --chats, --contacts, --bookmarks");
    request.archive = positional[0];
    if (DirectoryExists(request.archive)) {
        context.err << "kiv: " << request.archive << " is a folder\n";
        return KivUsage;
    }
    if (FileExists(request.archive) && !request.force) {
        context.err << "kiv: " << request.archive << " already exists; add --force to replace it\n";
        return KivUsage;
    }
    if (!SelectInstallation(request.icqDirectory, context)) return KivUsage;

    // The same command as the Start button; --force is the Yes to its replace question.
    TerminalBackupView view(request, context);
    TerminalWindow window(context);
    TerminalDialogs dialogs(context.err, DialogAnswer::Yes);
    const BackupOutcome outcome = StartButtonClick(view, window, dialogs);
    for (const LeftOutFile& file : outcome.leftOut)
        context.err << "kiv: left out " << file.path << ": " << DescribeLeftOut(file) << '\n';
    for (const BackupSetEntry& file : outcome.renamed)
        context.out << "Stored " << file.path << " as " << file.name << " (another file of the backup has its name)\n";
    if (!outcome.incompleteKeptBeside.empty()) {
        context.err << "kiv: the backup is not complete, so " << request.archive << " was kept as it was; the new backup was written to "
                    << outcome.incompleteKeptBeside << " (--allow-incomplete replaces it all the same)\n";
        return KivDamaged;
    }
    if (!outcome.succeeded) {
        context.err << "kiv: no backup was written to " << request.archive << '\n';
        return KivDamaged;
    }
    context.out << "Backed up " << ICQDirectory << ": " << outcome.report.members << " member(s), "
                << outcome.report.bytesIn << " bytes in, " << outcome.report.bytesOut << " bytes out, into "
                << request.archive << '\n';
    return outcome.leftOut.empty() ? KivOk : KivDamaged;
}
