/*
 * Runs kiv backup. It reads the options into BackupArguments, checks the archive path, and selects
 * the installation into the globals. It then drives the backup steps the window uses (the request
 * check, RunBackup and the outcome report) through the terminal's progress bar and dialogs. The
 * status is 0 only for a complete backup with nothing left out, 1 when files were left out or
 * nothing was written, and 2 for a command line or installation that cannot be used.
 */
#include "cli/MessengerCommands.h"

#include "backup/BackupTeller.h"
#include "cli/ConsoleInterrupt.h"
#include "cli/InstallationLookup.h"
#include "cli/Kiv.h"
#include "cli/KivContext.h"
#include "cli/TerminalDialogs.h"
#include "cli/TerminalProgressBar.h"
#include "cli/WaitSeconds.h"
#include "messenger/Globals.h"
#include "platform/FileNames.h"

#include <chrono>
#include <ostream>

namespace {

// What the command line asks of a backup.
struct BackupArguments {
    std::string icqDirectory;
    // Set by the category flags; when none is given, all three are chosen below.
    BackupCategories categories;
    bool force = false;
    bool allowIncomplete = false;
    // Filled in only from --wait-for-unlock, through ParseWaitSeconds.
    std::chrono::seconds waitForUnlock{0};
    std::string archive;
};

}  // namespace

int KivBackup(const std::vector<std::string>& args, KivContext& context) {
    BackupArguments request;
    std::vector<std::string> positional;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--icq-dir") {
            // An option given as the last argument has no value to take.
            if (i + 1 == args.size()) return UsageError(context, "--icq-dir needs a folder");
            request.icqDirectory = args[++i];
        } else if (args[i] == "--wait-for-unlock") {
            // The value is parsed before it is consumed, so a value that does not parse, such as
            // "abc", is a usage error. The ++i below skips the value.
            if (i + 1 == args.size() || !ParseWaitSeconds(args[i + 1], request.waitForUnlock))
                return UsageError(context, "--wait-for-unlock needs a number of seconds");
            ++i;
        } else if (args[i] == "--chats") request.categories.chats = true;
        else if (args[i] == "--contacts") request.categories.contactLists = true;
        else if (args[i] == "--bookmarks") request.categories.bookmarks = true;
        else if (args[i] == "--force") request.force = true;
        else if (args[i] == "--allow-incomplete") request.allowIncomplete = true;
        else if (args[i].rfind("--", 0) == 0) return UsageError(context, "unknown option " + args[i]);
        else positional.push_back(args[i]);
    }
    // Exactly one name: none, or two, are both usage errors.
    if (positional.size() != 1) return UsageError(context, "backup needs one archive name");
    // Replacing an archive with an incomplete one only makes sense when replacing at all.
    if (request.allowIncomplete && !request.force) return UsageError(context, "--allow-incomplete goes with --force");
    // No category named is every category, as the window's three boxes ticked.
    if (!request.categories.Any()) request.categories = {true, true, true};
    request.archive = positional[0];
    // The folder check comes first so that a folder gets its own message. An existing file without
    // --force is refused before the registry is read.
    if (DirectoryExists(request.archive)) {
        context.err << "kiv: " << request.archive << " is a folder\n";
        return KivUsage;
    }
    if (FileExists(request.archive) && !request.force) {
        context.err << "kiv: " << request.archive << " already exists; add --force to replace it\n";
        return KivUsage;
    }
    // Fills ICQDirectory and TempDirectory, which the RunBackup call below reads.
    if (!SelectInstallation(request.icqDirectory, context)) return KivUsage;

    // The window's checks and messages, printed; --force is the Yes to its replace question.
    TerminalProgressBar bar(context.err, context.errIsTerminal);
    TerminalDialogs dialogs(context.err, DialogAnswer::Yes, &bar);
    // Any result other than Passed has already been told through the dialogs; the command ends
    // with status 1 and writes nothing.
    if (CheckBackupRequest(request.archive, request.categories, dialogs) != BackupCheck::Passed) return KivDamaged;
    BackupOutcome outcome;
    {
        // The block ends the waiting and the cancel handling as soon as RunBackup returns, before
        // the bar is finished and the outcome told.
        WaitForUnlock heldFiles(dialogs, request.waitForUnlock);
        CommandCancel cancel(context.cancel);
        BackupTools tools{bar, cancel.Request(), heldFiles, nullptr};
        outcome = RunBackup({ICQDirectory, request.categories, request.archive, request.allowIncomplete, TempDirectory}, tools);
    }
    bar.Finish();
    // Told once, in the window's words: what was left out, renamed or kept, and why
    // nothing was written.
    TellBackupOutcome(outcome, dialogs);
    // Something was written when the backup succeeded, or when an incomplete backup was kept
    // beside an existing archive.
    const bool written = outcome.succeeded || !outcome.incompleteKeptBeside.empty();
    if (!written) return KivDamaged;
    // The figures of the archive written, which the window does not show.
    context.out << "Backed up " << ICQDirectory << ": " << outcome.report.members << " member(s), "
                << outcome.report.bytesIn << " bytes in, " << outcome.report.bytesOut << " bytes out, into "
                << outcome.report.writtenTo << '\n';
    // A backup written beside the old archive, or one with files left out, prints its figures but
    // still ends with status 1.
    return outcome.succeeded && outcome.leftOut.empty() ? KivOk : KivDamaged;
}
