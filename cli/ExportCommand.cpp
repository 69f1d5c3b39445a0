/*
 * Runs "kiv export". ParseArguments reads the command line and KivExport checks that the source
 * exists. It then either hands the work to KivScrub or builds an ExportJob and runs it under a
 * progress bar and a cancel request. The outcome is told through terminal dialogs that answer No
 * and is then mapped to an exit status. The text decoder stays on the stack for the whole run
 * because the job holds only its address.
 */
#include "cli/ExportCommand.h"

#include "cli/ConsoleInterrupt.h"
#include "cli/ExportOptionsParsing.h"
#include "cli/Kiv.h"
#include "cli/TerminalDialogs.h"
#include "cli/TerminalProgressBar.h"
#include "history/ExportFolder.h"
#include "history/ExportTeller.h"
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
    // Options and names may come in any order; every argument that is not an option or an option's
    // value lands here.
    std::vector<std::string> names;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // hasValue guards an option that ends the line; args[++i] then consumes the value so that
        // it is not also taken as a name.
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
            // The number is checked by appending ".dat", so "--owner 12345" is accepted only when
            // "12345.dat" passes IsDatabaseFileName; the value is consumed only after that check.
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
    // Zero, one or three names all get the same message.
    if (names.size() != 2) {
        problem = "export needs a backup or folder to read and a new folder to write";
        return false;
    }
    parsed.source = names[0];
    parsed.destination = names[1];
    return true;
}

// Writes scrubbed copies of the source's databases, for a report of a database that
// cannot be read; not an export, so it speaks for itself.
int KivScrub(const ExportArguments& parsed, KivContext& context) {
    try {
        ExportFolder folder(parsed.destination);
        // A directory is read in place; anything else is opened as a backup using the context's
        // names and largestMember.
        const HistorySource source = DirectoryExists(parsed.source)
                                         ? OpenHistoryFolder(parsed.source)
                                         : OpenHistoryBackup(parsed.source, context.names, context.largestMember);
        const std::vector<std::string> unreadable = ScrubHistory(source, folder);
        // Committed before anything is reported, so the copies stay even when some databases were
        // read only in part; those are then listed and the result is KivDamaged.
        folder.Commit();
        for (const std::string& line : unreadable) context.err << "kiv: not read whole: " << line << '\n';
        context.out << "Wrote scrubbed copies of " << source.databases.size() << " database(s) into " << parsed.destination
                    << ": every text is x and every number another; look them over before you send them\n";
        return unreadable.empty() ? KivOk : KivDamaged;
    } catch (const ExportFolderRefused& error) {
        context.err << "kiv: " << error.what() << '\n';
        return KivUsage;
    } catch (const HistorySourceError& error) {
        context.err << "kiv: " << error.what() << '\n';
        return KivUsage;
    } catch (const Exception& error) {
        context.err << "kiv: the export into " << parsed.destination << " failed and left nothing there: "
                    << error.Message() << '\n';
        return KivDamaged;
    }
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
    if (parsed.scrub) return KivScrub(parsed, context);
#ifdef _WIN32
    const WindowsTextDecoder decoder;
#else
    const IconvTextDecoder decoder(static_cast<int>(context.codePage));
#endif
    ExportJob job;
    job.source = parsed.source;
    // The earlier check proved only that the source is a file or a folder; this decides which one.
    job.sourceIsFolder = DirectoryExists(parsed.source);
    job.destination = parsed.destination;
    job.options = parsed.options;
    job.options.decoder = &decoder;
    job.names = context.names;
    job.largestMember = context.largestMember;
    TerminalProgressBar bar(context.err, context.errIsTerminal);
    ExportOutcome outcome;
    {
        // This scope removes the Ctrl+C handler, which is installed when the context gives no
        // cancel request, before the bar finishes and the outcome is told.
        CommandCancel cancel(context.cancel);
        ExportTools tools{&bar, &cancel.Request()};
        outcome = RunExport(job, tools);
    }
    bar.Finish();
    // Told once, in the window's words.
    TerminalDialogs dialogs(context.err, DialogAnswer::No, &bar);
    TellExportOutcome(outcome, dialogs, false);
    switch (outcome.end) {
    case ExportEnd::Written: break;
    case ExportEnd::Refused:
    case ExportEnd::SourceUnreadable: return KivUsage;
    // Every end not named above gives KivDamaged.
    default: return KivDamaged;
    }
    // The figures of the export written, which the window's message gives in words.
    const ExportSummary& summary = outcome.summary;
    context.out << "Exported " << summary.contacts << " contact(s) and " << summary.events << " event(s) from "
                << summary.databases << " database(s) into " << parsed.destination << "; records damaged: " << summary.damaged
                << ", recovered: " << summary.recovered << ", unreadable: " << summary.unreadableRecords << '\n';
    // Even a written export returns KivDamaged when the summary's Complete() is false.
    return summary.Complete() ? KivOk : KivDamaged;
}
