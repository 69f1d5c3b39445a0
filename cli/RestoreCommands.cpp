#include "cli/RestoreCommands.h"

#include "cli/ArchiveCommands.h"
#include "cli/InstallationLookup.h"
#include "cli/Kiv.h"
#include "cli/TerminalDialogs.h"
#include "cli/TerminalWindow.h"
#include "cli/WaitSeconds.h"
#include "messenger/Globals.h"
#include "platform/FileNames.h"
#include "platform/Processes.h"
#include "restore/RestoreCommand.h"

#include <chrono>
#include <ostream>

namespace {

// The archive is named on the command line; the messenger starts only with --start.
class TerminalRestoreView : public RestoreView {
public:
    TerminalRestoreView(std::string archive, KivContext& context) : archive_(std::move(archive)), context_(context) {}
    void ShowICQDirectoryPage() override {}
    bool RunOpenDialog(std::string& chosen) override {
        chosen = archive_;
        return true;
    }
    void StartMessenger(const std::string& program) override {
        if (!StartProgram(program)) context_.err << "kiv: could not start " << program << '\n';
    }

private:
    std::string archive_;
    KivContext& context_;
};

}  // namespace

int KivRestore(const std::vector<std::string>& args, KivContext& context) {
    std::string named;
    bool start = false;
    std::chrono::seconds waitForUnlock(0);
    std::vector<std::string> positional;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--icq-dir") {
            if (i + 1 == args.size()) return UsageError(context, "--icq-dir needs a folder");
            named = args[++i];
        } else if (args[i] == "--wait-for-unlock") {
            if (i + 1 == args.size() || !ParseWaitSeconds(args[i + 1], waitForUnlock))
                return UsageError(context, "--wait-for-unlock needs a number of seconds");
            ++i;
        } else if (args[i] == "--start") start = true;
        else if (args[i].rfind("--", 0) == 0) return UsageError(context, "unknown option " + args[i]);
        else positional.push_back(args[i]);
    }
    if (positional.size() != 1) return UsageError(context, "restore needs one archive");
    const std::string& archive = positional[0];
    if (!FileExists(archive)) {
        context.err << "kiv: no such archive " << archive << '\n';
        return KivUsage;
    }
    if (!SelectInstallation(named, context)) return KivUsage;

    TerminalRestoreView view(archive, context);
    TerminalWindow window(context);
    TerminalDialogs dialogs(context.err, start ? DialogAnswer::Yes : DialogAnswer::No, waitForUnlock);
    const RestoreOutcome outcome = RestoreBackup1Click(view, window, dialogs);
    if (!outcome.unpacked || outcome.noManifest || outcome.failed) return KivDamaged;
    for (const MemberProblem& problem : outcome.notExpanded)
        context.err << "kiv: not restored " << problem.name << ": " << problem.reason << '\n';
    for (const PlacementFailure& failure : outcome.notPlaced)
        context.err << "kiv: not restored " << failure.target << ": "
                    << (failure.reason.empty() ? "error code " + std::to_string(failure.errorCode) : failure.reason) << '\n';
    for (const std::string& name : outcome.notNamed)
        context.err << "kiv: not restored " << name << ": the restore instructions do not name it\n";
    for (const std::string& entry : outcome.notInBackup)
        context.err << "kiv: not restored " << entry << ": named by the restore instructions, but not in the backup\n";
    if (outcome.aborted) {
        context.err << "kiv: the restore of " << archive << " was stopped\n";
        return KivDamaged;
    }
    const bool complete = outcome.Complete();
    context.out << (complete ? "Restored " : "Restored with failures ") << archive << " into " << ICQDirectory << '\n';
    return complete ? KivOk : KivDamaged;
}
