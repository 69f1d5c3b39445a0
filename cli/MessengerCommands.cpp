#include "cli/MessengerCommands.h"

#include "archive/Packer.h"
#include "backup/BackupPacking.h"
#include "backup/BackupSet.h"
#include "cli/ArchiveCommands.h"
#include "cli/InstallationLookup.h"
#include "cli/Kiv.h"
#include "cli/TerminalDialogs.h"
#include "cli/TerminalProgressBar.h"
#include "messenger/Globals.h"
#include "platform/Exception.h"
#include "platform/FileNames.h"

#include <ostream>

namespace {

struct BackupRequest {
    std::string icqDirectory;
    bool chats = false;
    bool contactLists = false;
    bool bookmarks = false;
    bool force = false;
    std::string archive;
};

}  // namespace

int KivBackup(const std::vector<std::string>& args, KivContext& context) {
    BackupRequest request;
    std::vector<std::string> positional;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--icq-dir") {
            if (i + 1 == args.size()) return UsageError(context, "--icq-dir needs a folder");
            request.icqDirectory = args[++i];
        } else if (args[i] == "--chats") request.chats = true;
        else if (args[i] == "--contacts") request.contactLists = true;
        else if (args[i] == "--bookmarks") request.bookmarks = true;
        else if (args[i] == "--force") request.force = true;
        else if (args[i].rfind("--", 0) == 0) return UsageError(context, "unknown option " + args[i]);
        else positional.push_back(args[i]);
    }
    if (positional.size() != 1) return UsageError(context, "backup needs one archive name");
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
    // Replaced only now that the backup can start, as the Start page does after its question.
    if (FileExists(request.archive)) RemoveFile(request.archive);

    std::vector<LeftOutOfBackup> leftOut;
    const std::string manifest = TempDirectory + StagedManifestName;
    std::vector<std::string> list;
    try {
        BuildBackupSet(request.chats, request.contactLists, request.bookmarks, manifest, list, leftOut);
    } catch (const Exception& error) {
        RemoveFile(manifest);
        context.err << "kiv: " << error.Message() << "; no backup was made\n";
        return KivDamaged;
    }

    TerminalProgressBar bar(context.err, context.errIsTerminal);
    TerminalDialogs dialogs(context.err, DialogAnswer::No);
    PackReport report;
    const bool complete = PackBackupSet(list, request.archive, bar, dialogs, leftOut, report);
    for (const LeftOutOfBackup& file : leftOut) context.err << "kiv: left out " << file.path << ": " << file.reason << '\n';
    if (!complete) {
        context.err << "kiv: no complete backup was written to " << request.archive << '\n';
        return KivDamaged;
    }
    context.out << "Backed up " << ICQDirectory << ": " << report.members << " member(s), " << report.bytesIn
                << " bytes in, " << report.bytesOut << " bytes out, into " << request.archive << '\n';
    return leftOut.empty() ? KivOk : KivDamaged;
}
