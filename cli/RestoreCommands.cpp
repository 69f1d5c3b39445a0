/*
 * Runs kiv restore in one of three modes. It can undo an earlier restore from its folder, finish
 * an interrupted one named by its journal, or restore an archive afresh, the last two also as a
 * dry run. The steps run in a fixed order: read the options, choose the mode, check the archive,
 * and select the installation into the globals. Then it chooses the layout, builds the RestoreJob,
 * and either previews it or takes the installation lock. After refusing while interrupted restores
 * remain, it runs RunRestore with terminal dialogs and a progress bar, and reports.
 */
#include "cli/RestoreCommands.h"

#include "cli/ArchiveCommands.h"
#include "cli/ConsoleInterrupt.h"
#include "cli/InstallationLookup.h"
#include "cli/Kiv.h"
#include "cli/KivContext.h"
#include "cli/TerminalDialogs.h"
#include "cli/TerminalProgressBar.h"
#include "cli/WaitSeconds.h"
#include "messenger/Globals.h"
#include "messenger/Installation.h"
#include "messenger/VersionProbes.h"
#include "platform/Exception.h"
#include "platform/FileNames.h"
#include "platform/Processes.h"
#include "restore/InstallationLock.h"
#include "restore/ReplacedFiles.h"
#include "restore/RestoreCore.h"
#include "restore/RestoreDialogs.h"
#include "restore/UndoRestore.h"

#include <algorithm>
#include <chrono>
#include <iterator>
#include <optional>
#include <ostream>

namespace {

struct RestoreRequest {
    // The folder given by --icq-dir; empty means the registered one, or the journal's when
    // resuming.
    std::string named;
    bool start = false;
    bool dryRun = false;
    std::chrono::seconds waitForUnlock{0};
    // Empty means the layout the registry's markers tell.
    std::string layout;
    std::string undo;
    std::string resume;
    RestoreChoices choices;
    // The arguments that are not options: a fresh restore needs exactly one archive, the other
    // modes none.
    std::vector<std::string> positional;
};

// The only values --layout accepts, compared exactly.
const char* const LayoutNames[] = {"none", "99b", "2000a", "both"};

// The layout the registry's marker subkeys tell, by name ("both" is placed as 2000a).
std::string RegisteredLayout(Dialogs& dialogs) {
    const DatabaseLayout layout = ProbedLayout(dialogs);
    // 2000a wins when both markers are present, matching how "both" is placed.
    if (layout.is2000a) return "2000a";
    return layout.is99b ? "99b" : "none";
}

// The answers of the version probes for a layout name: "both" has both marker subkeys,
// which the probes answer as 2000a.
DatabaseLayout LayoutNamed(const std::string& name) {
    DatabaseLayout layout;
    layout.is99b = name == "99b";
    layout.is2000a = name == "2000a" || name == "both";
    return layout;
}

std::string RegisteredInstallation() {
    std::string path;
    try {
        // Empty when the key is missing, names no folder, names one without the program, or the
        // read throws. The result is used only to compare with the chosen installation.
        if (ReadMessengerPath(path) && !path.empty() && HoldsMessengerProgram(path)) return ExpandFileName(path);
    } catch (const Exception&) {
    }
    return std::string();
}

// The refusal while another restore works in the installation, on one line.
std::string OtherRestoreLine(const std::string& holder) {
    std::string line = OtherRestoreText(holder);
    // Each blank line between paragraphs becomes one space, while single line breaks stay:
    // "A\n\nB" becomes "A B".
    for (std::size_t at; (at = line.find("\n\n")) != std::string::npos;) line.replace(at, 2, " ");
    return line;
}

int Undo(const std::string& folder, const RestoreRequest& request, KivContext& context) {
    TerminalProgressBar bar(context.err, context.errIsTerminal);
    // No answers every question the undo asks.
    TerminalDialogs dialogs(context.err, DialogAnswer::No, &bar);
    WaitForUnlock heldFiles(dialogs, request.waitForUnlock);
    UndoOutcome outcome;
    {
        CommandCancel cancel(context.cancel);
        UndoTools tools{bar, cancel.Request(), heldFiles};
        outcome = RunUndo({ExpandFileName(folder)}, tools);
    }
    bar.SetPosition(0);
    bar.Finish();
    TellUndoOutcome(outcome, folder, dialogs);
    // An unreadable journal, or a folder already undone, gives the usage status. An undo that did
    // not put everything back gives 1.
    if (!outcome.journalRead || outcome.alreadyUndone) return KivUsage;
    return outcome.Complete() ? KivOk : KivDamaged;
}

// ", N files replaced, kept in FOLDER (...)" for the closing line, or ", no file replaced".
std::string ReplacedFilesNote(const std::string& keptIn) {
    RestoreJournal journal;
    // With nothing kept, or a journal that cannot be read, the note says no file was replaced.
    // Three replaced files give ", 3 file(s) replaced, kept in FOLDER (...)".
    if (keptIn.empty() || !ReadJournal(keptIn, journal)) return ", no file replaced";
    return ", " + std::to_string(journal.replaced.size()) + " file(s) replaced, kept in " + keptIn +
           " (kiv restore --undo puts them back)";
}

int DryRun(const RestoreJob& job, KivContext& context) {
    TerminalProgressBar bar(context.err, context.errIsTerminal);
    TerminalDialogs dialogs(context.err, DialogAnswer::No, &bar);
    const RestorePreview preview = PreviewRestore(job, bar);
    bar.Finish();
    // An archive that would not unpack, or has no manifest, is told once and ends with status 1,
    // before any file is listed.
    if (!preview.outcome.unpacked || preview.outcome.noManifest) {
        TellNothingToPlace(preview.outcome, job.archive, dialogs);
        return KivDamaged;
    }
    for (const RestorePreview::File& file : preview.files) {
        switch (file.state) {
        // One tab-separated line per target, which tells apart new files, unchanged ones and
        // replaced ones.
        case TargetState::New: context.out << "new\t" << file.target << " (" << file.newSize << " bytes)\n"; break;
        case TargetState::Unchanged: context.out << "unchanged\t" << file.target << '\n'; break;
        case TargetState::Replaces:
            context.out << "replaces\t" << file.target << " (" << file.oldSize << " bytes, new " << file.newSize << " bytes)\n";
            break;
        }
    }
    for (const NotRestoredFile& file : NotRestoredFiles(preview.outcome))
        context.out << "left out\t" << file.file << " (" << file.reason << ")\n";
    // bytesToKeep is the space the folder keeping the replaced files would need.
    context.out << "The files it would replace need " << preview.bytesToKeep << " bytes in the folder that keeps them.\n";
    // A restore that would leave files out would not be complete: the preview says so too.
    return NotRestoredFiles(preview.outcome).empty() ? KivOk : KivDamaged;
}

}  // namespace

int KivRestore(const std::vector<std::string>& args, KivContext& context) {
    RestoreRequest request;
    // By default a restore stops when it cannot keep the files it would replace; --no-keep
    // switches to replacing them anyway.
    request.choices.whenNotKept = RestoreChoices::WhenNotKept::Stop;
    // Moves i onto the value and stores it; false when the option is the last argument.
    const auto valueOf = [&](std::size_t& i, std::string& into) {
        if (i + 1 == args.size()) return false;
        into = args[++i];
        return true;
    };
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--icq-dir") {
            if (!valueOf(i, request.named)) return UsageError(context, "--icq-dir needs a folder");
        } else if (arg == "--wait-for-unlock") {
            if (i + 1 == args.size() || !ParseWaitSeconds(args[i + 1], request.waitForUnlock))
                return UsageError(context, "--wait-for-unlock needs a number of seconds");
            ++i;
        } else if (arg == "--keep-replaced") {
            if (!valueOf(i, request.choices.keepParent)) return UsageError(context, "--keep-replaced needs a folder");
        } else if (arg == "--layout") {
            // "2000", for example, is refused, as is a missing value.
            if (!valueOf(i, request.layout) || std::find(std::begin(LayoutNames), std::end(LayoutNames), request.layout) ==
                                                   std::end(LayoutNames))
                return UsageError(context, "--layout needs one of none, 99b, 2000a, both");
        } else if (arg == "--undo") {
            if (!valueOf(i, request.undo)) return UsageError(context, "--undo needs the folder of a restore's replaced files");
        } else if (arg == "--resume") {
            if (!valueOf(i, request.resume)) return UsageError(context, "--resume needs the folder of a restore's replaced files");
        } else if (arg == "--no-keep") request.choices.whenNotKept = RestoreChoices::WhenNotKept::ReplaceAnyway;
        else if (arg == "--dry-run") request.dryRun = true;
        else if (arg == "--start") request.start = true;
        else if (arg.rfind("--", 0) == 0) return UsageError(context, "unknown option " + arg);
        else request.positional.push_back(arg);
    }
    // --undo goes first. Given with an archive, --resume or --dry-run it is refused; of the other
    // options only --wait-for-unlock affects it.
    if (!request.undo.empty()) {
        if (!request.positional.empty() || !request.resume.empty() || request.dryRun)
            return UsageError(context, "--undo takes no archive and no other action");
        return Undo(request.undo, request, context);
    }

    std::string archive;
    if (!request.resume.empty()) {
        RestoreJournal journal;
        if (!request.positional.empty()) return UsageError(context, "--resume takes the archive from the folder's journal");
        // Only a journal that is still in its Placing state counts as an interrupted restore.
        if (!ReadJournal(request.resume, journal) || journal.state != RestoreJournal::State::Placing) {
            context.err << "kiv: " << request.resume << " holds no interrupted restore\n";
            return KivUsage;
        }
        archive = journal.archive;
        // An --icq-dir given on the command line wins over the installation recorded in the
        // journal.
        if (request.named.empty()) request.named = journal.installation;
        request.choices.resumeFolder = request.resume;
    } else {
        if (request.positional.size() != 1) return UsageError(context, "restore needs one archive");
        archive = request.positional[0];
    }
    // Checked in every mode that gets this far, including an archive named by a journal.
    if (!FileExists(archive)) {
        context.err << "kiv: no such archive " << archive << '\n';
        return KivUsage;
    }
    if (!SelectInstallation(request.named, context)) return KivUsage;

    // No answers any question the layout probe asks; no progress bar is shown.
    TerminalDialogs probeDialogs(context.err, DialogAnswer::No);
    const std::string registered = RegisteredInstallation();
    const std::string layout = request.layout.empty() ? RegisteredLayout(probeDialogs) : request.layout;
    // The installation as the window's globals would name it, given to the restore as values.
    const RestoreJob job{ExpandFileName(archive), {ICQDirectory, LayoutNamed(layout)}, TempDirectory, request.choices, true};
    // Only a warning: a restore into a folder other than the registered one goes on, with the
    // layout named so the user can check it.
    if (!SameFileName(registered, ICQDirectory))
        context.err << "kiv: " << ICQDirectory << " is not the registered ICQ installation"
                    << (registered.empty() ? std::string() : " (" + registered + ")") << "; its database layout is taken as "
                    << layout << (request.layout.empty() ? " (the registry's; --layout chooses another)" : "") << '\n';
    // The dry run returns before the lock and before the look for interrupted restores.
    if (request.dryRun) return DryRun(job, context);

    // Taken before the look for interrupted restores: a restore running now is not one.
    const InstallationLock lock(job.installation.folder, (request.resume.empty() ? "restoring " : "finishing the restore of ") +
                                                            job.archive + " into " + job.installation.folder);
    // Another restore holding the installation stops this one with status 1.
    if (lock.HeldByAnother()) {
        context.err << "kiv: " << OtherRestoreLine(lock.Holder()) << '\n';
        return KivDamaged;
    }
    // Only a fresh restore looks for unfinished ones, in the folder of kept files from
    // --keep-replaced or the default one; a resume is itself one.
    if (request.resume.empty()) {
        const std::string parent = request.choices.keepParent.empty() ? DefaultKeepParent() : request.choices.keepParent;
        const std::vector<std::string> interrupted = UnfinishedRestores(parent);
        if (!interrupted.empty()) {
            for (const std::string& folder : interrupted)
                context.err << "kiv: an interrupted restore left its installation half old, half new: finish it with "
                               "kiv restore --resume \"" << folder << "\", or undo it with kiv restore --undo \"" << folder
                            << "\"\n";
            return KivDamaged;
        }
    }

    // The window's messages, printed; --start is the Yes to its closing question, which
    // is not printed: the last line says what became of the restore.
    TerminalProgressBar bar(context.err, context.errIsTerminal);
    // --start answers Yes, and every other question is answered No.
    TerminalDialogs dialogs(context.err, request.start ? DialogAnswer::Yes : DialogAnswer::No, &bar);
    WaitForUnlock heldFiles(dialogs, request.waitForUnlock);
    bool placing = false;
    RestoreOutcome outcome;
    {
        CommandCancel cancel(context.cancel);
        // The callback marks that the restore has begun placing files, which decides below whether
        // the bar ends empty.
        RestoreTools tools{bar, cancel.Request(), heldFiles, dialogs, [&placing] { placing = true; }, nullptr};
        outcome = RunRestore(job, tools);
    }
    // The bar ends empty before the closing messages where the window's does.
    if (placing || outcome.cancelled || outcome.failed) bar.SetPosition(0);
    bar.Finish();
    // True when the closing question was answered Yes, which happens only with --start; the
    // program is then started from the installation.
    if (TellRestoreOutcome(outcome, job.archive, dialogs)) {
        const std::string program = job.installation.folder + "\\" + MessengerProgram;
        if (!StartProgram(program)) context.err << "kiv: could not start " << program << '\n';
    }
    // Told by the closing messages. What the closing question would tell, a terminal does
    // not print: its files not restored follow, each once.
    if (outcome.cancelled || !outcome.unpacked || outcome.noManifest || outcome.failed) return KivDamaged;
    // Stopped because the files it would replace could not be kept.
    if (outcome.stoppedUnkept) return KivDamaged;
    for (const std::string& line : NotRestoredLines(outcome)) context.err << "kiv: not restored " << line << '\n';
    if (!outcome.changedKeptIn.empty())
        context.out << "The files changed since the restore was interrupted were kept in " << outcome.changedKeptIn
                    << " before they were replaced (kiv restore --undo \"" << outcome.changedKeptIn << "\" puts them back)\n";
    // The stop itself is told by the closing messages.
    if (outcome.aborted) {
        if (!outcome.keptReplacedIn.empty())
            context.err << "kiv: the files it replaced were kept in " << outcome.keptReplacedIn
                        << " (kiv restore --undo puts them back)\n";
        return KivDamaged;
    }
    // Only a complete restore ends with status 0; otherwise the closing line says "with failures".
    const bool complete = outcome.Complete();
    context.out << (complete ? "Restored " : "Restored with failures ") << archive << " into " << job.installation.folder
                << ReplacedFilesNote(outcome.keptReplacedIn) << '\n';
    return complete ? KivOk : KivDamaged;
}
