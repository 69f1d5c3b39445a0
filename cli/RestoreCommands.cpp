#include "cli/RestoreCommands.h"

#include "cli/ArchiveCommands.h"
#include "cli/InstallationLookup.h"
#include "cli/Kiv.h"
#include "cli/TerminalDialogs.h"
#include "cli/TerminalProgressBar.h"
#include "messenger/Globals.h"
#include "platform/FileNames.h"
#include "platform/Processes.h"
#include "platform/WindowState.h"
#include "restore/RestoreCommand.h"

#include <ostream>

namespace {

// A terminal has no captions or cursor; only the progress shows.
class TerminalWindow : public WindowState {
public:
    explicit TerminalWindow(KivContext& context) : bar_(context.err, context.errIsTerminal) {}
    void SetHourglassCursor() override {}
    void SetDefaultCursor() override {}
    void SetCaption(const std::string&) override {}
    void SetApplicationTitle(const std::string&) override {}
    ProgressBar& Progress() override { return bar_; }

private:
    TerminalProgressBar bar_;
};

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
    std::vector<std::string> positional;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--icq-dir") {
            if (i + 1 == args.size()) return UsageError(context, "--icq-dir needs a folder");
            named = args[++i];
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
    TerminalDialogs dialogs(context.err, start ? DialogAnswer::Yes : DialogAnswer::No);
    const RestoreOutcome outcome = RestoreBackup1Click(view, window, dialogs);
    if (!outcome.unpacked || outcome.failed) return KivDamaged;
    for (const MemberProblem& problem : outcome.notExpanded)
        context.err << "kiv: not restored " << problem.name << ": " << problem.reason << '\n';
    const bool complete = outcome.notExpanded.empty() && outcome.notPlaced.empty();
    context.out << (complete ? "Restored " : "Restored with failures ") << archive << " into " << ICQDirectory << '\n';
    return complete ? KivOk : KivDamaged;
}
