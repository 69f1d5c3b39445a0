#include "cli/ExportCommand.h"

#include "cli/ConsoleInterrupt.h"
#include "cli/ExportOptionsParsing.h"
#include "cli/Kiv.h"
#include "cli/TerminalProgressBar.h"
#include "history/ExportFolder.h"
#include "history/HistoryExport.h"
#include "history/HistorySource.h"
#include "history/ScrubExport.h"
#include "platform/Exception.h"
#include "platform/FileNames.h"

#include <memory>
#include <optional>
#include <ostream>

#ifdef _WIN32
#include "platform/WindowsTextDecoder.h"
#else
#include "cli/IconvTextDecoder.h"
#endif

namespace {

struct ExportArguments {
    ExportOptions options;
    bool scrub = false;
    std::string source;
    std::string destination;
};

// Reads the options and the two names; false, with the problem, for a command line that
// does not say what to do.
bool ParseArguments(const std::vector<std::string>& args, ExportArguments& parsed, std::string& problem) {
    std::vector<std::string> names;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const bool hasValue = i + 1 < args.size();
        if (arg == "--recover") {
            parsed.options.recover = true;
        } else if (arg == "--scrub") {
            parsed.scrub = true;
        } else if (arg == "--format") {
            if (!hasValue || !ParseExportFormats(args[++i], parsed.options.formats)) {
                problem = "--format needs a list such as html,txt,csv,json";
                return false;
            }
        } else if (arg == "--time-offset") {
            if (!hasValue || !ParseTimeOffset(args[++i], parsed.options.timeOffsetSeconds)) {
                problem = "--time-offset needs hours such as +2, -5 or +5:30 (at most 14)";
                return false;
            }
        } else if (arg == "--owner") {
            if (!hasValue || !IsDatabaseFileName(args[i + 1] + ".dat")) {
                problem = "--owner needs an account number";
                return false;
            }
            parsed.options.owner = args[++i];
        } else if (arg.rfind("--", 0) == 0) {
            problem = "unknown option " + arg;
            return false;
        } else {
            names.push_back(arg);
        }
    }
    if (names.size() != 2) {
        problem = "export needs a backup or folder to read and a new folder to write";
        return false;
    }
    parsed.source = names[0];
    parsed.destination = names[1];
    return true;
}

HistorySource OpenSource(const std::string& source, const KivContext& context) {
    if (DirectoryExists(source)) return OpenHistoryFolder(source);
    return OpenHistoryBackup(source, context.names, context.largestMember);
}

void PrintSummary(const ExportSummary& summary, const std::string& destination, KivContext& context) {
    for (const std::string& line : summary.unreadable) context.err << "kiv: not read whole: " << line << '\n';
    context.out << "Exported " << summary.contacts << " contact(s) and " << summary.events << " event(s) from " << summary.databases
                << " database(s) into " << destination << "; records damaged: " << summary.damaged
                << ", recovered: " << summary.recovered << ", unreadable: " << summary.unreadableRecords << '\n';
}

}  // namespace

int KivExport(const std::vector<std::string>& args, KivContext& context) {
    ExportArguments parsed;
    std::string problem;
    if (!ParseArguments(args, parsed, problem)) return UsageError(context, problem);
    if (!FileExists(parsed.source) && !DirectoryExists(parsed.source)) {
        context.err << "kiv: no such backup or folder " << parsed.source << '\n';
        return KivUsage;
    }
#ifdef _WIN32
    const WindowsTextDecoder decoder;
#else
    const IconvTextDecoder decoder(static_cast<int>(context.codePage));
#endif
    parsed.options.decoder = &decoder;
    TerminalProgressBar bar(context.err, context.errIsTerminal);
    try {
        ExportFolder folder(parsed.destination);
        const HistorySource source = OpenSource(parsed.source, context);
        if (parsed.scrub) {
            const std::vector<std::string> unreadable = ScrubHistory(source, folder);
            folder.Commit();
            for (const std::string& line : unreadable) context.err << "kiv: not read whole: " << line << '\n';
            context.out << "Wrote scrubbed copies of " << source.databases.size() << " database(s) into " << parsed.destination
                        << ": every text is x and every number another; look them over before you send them\n";
            return unreadable.empty() ? KivOk : KivDamaged;
        }
        CommandCancel cancel(context.cancel);
        const ExportSummary summary = ExportHistory(source, parsed.options, folder, &bar, &cancel.Request());
        folder.Commit();
        bar.Finish();
        PrintSummary(summary, parsed.destination, context);
        return summary.Complete() ? KivOk : KivDamaged;
    } catch (const ExportFolderRefused& error) {
        bar.Finish();
        context.err << "kiv: " << error.what() << '\n';
        return KivUsage;
    } catch (const HistorySourceError& error) {
        bar.Finish();
        context.err << "kiv: " << error.what() << '\n';
        return KivUsage;
    } catch (const WorkCancelled&) {
        bar.Finish();
        context.err << "kiv: export cancelled; nothing was written to " << parsed.destination << '\n';
        return KivDamaged;
    } catch (const Exception& error) {
        bar.Finish();
        context.err << "kiv: the export into " << parsed.destination << " failed and left nothing there: " << error.Message()
                    << '\n';
        return KivDamaged;
    }
}
