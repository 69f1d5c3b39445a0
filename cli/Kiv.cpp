/*
 * Turns the kiv command line into one command's run. RunKiv wraps RunCommand, which removes the
 * code page option and answers --version and the help requests. It refuses the Windows-only
 * commands on other systems, builds the member-name codec the context points to, and hands the
 * remaining arguments to the command's function. The Usages table drives both the full help and
 * one command's usage. Any exception that escapes a command becomes one error line and status 2.
 */
#include "cli/Kiv.h"

#include "cli/ArchiveCommands.h"
#include "cli/CodePageOption.h"
#include "cli/ExportCommand.h"
#include "platform/CaughtFailure.h"
#ifdef _WIN32
#include "cli/KeptFolderCommand.h"
#include "cli/MessengerCommands.h"
#include "cli/RestoreCommands.h"
#endif

#include <algorithm>
#include <iterator>
#include <ostream>

namespace {

// Each command's usage: "kiv --help" lists them all, "kiv COMMAND --help" shows one.
struct CommandUsage {
    // The name UsageOf matches exactly against the command word.
    const char* command;
    // Ready-made lines, indented and ending in newlines, printed as they stand.
    const char* usage;
};

// The order here is the order of "kiv --help". The --kept line of clean exists only in the Windows
// build, and backup and restore have no entry elsewhere, so UsageOf cannot find them outside
// Windows.
const CommandUsage Usages[] = {
    {"create",
     "  kiv create [--force] [--manifest FILE] ARCHIVE FILE...\n"
     "      pack the files (by their bare names); --manifest stores FILE as restore.ini;\n"
     "      @LIST reads the names of files from LIST, one a line, and - from standard input\n"},
    {"list", "  kiv list [-v] ARCHIVE        member names and stored sizes; -v adds expanded sizes\n"},
    {"test", "  kiv test ARCHIVE             check the framing and every member's data, writing nothing\n"},
    {"extract", "  kiv extract ARCHIVE FOLDER   expand every member into FOLDER\n"},
    {"export",
     "  kiv export [--format html,txt,csv,json] [--time-offset +H[:MM]] [--recover] [--owner NUMBER]\n"
     "             SOURCE FOLDER\n"
     "      write the messages and contacts of the ICQ databases in SOURCE (a backup, an ICQ folder\n"
     "      or a database folder) into the new FOLDER as pages, text, CSV and JSON; a damaged index\n"
     "      has the data files scanned, --recover scans beside a sound one too; times are shown as\n"
     "      stored unless --time-offset; exit 0 only when every record was read whole\n"
     "  kiv export --scrub SOURCE FOLDER\n"
     "      copies of the databases with every text and number replaced, to send with a report\n"},
    {"clean",
     "  kiv clean [FOLDER...]        remove what killed runs of kiv or Brimvel left in the temporary\n"
     "                               folder and in each FOLDER (only what proves to be theirs), and\n"
     "                               rename the kept folders of restores stopped early; lists it all\n"
#ifdef _WIN32
     "  kiv clean --kept [FOLDER...] list the folders of files kept for you (what restores and undos\n"
     "                               replaced) in Brimvel in your documents folder and in each FOLDER,\n"
     "                               with date, size and state; removes nothing\n"
#endif
    },
#ifdef _WIN32
    {"backup",
     "  kiv backup [--icq-dir DIR] [--chats] [--contacts] [--bookmarks] [--force [--allow-incomplete]]\n"
     "             [--wait-for-unlock SECONDS] ARCHIVE\n"
     "      back up the chosen categories of an ICQ installation (the registry's unless --icq-dir),\n"
     "      every category when none is chosen, and writes nothing when it finds no file of them;\n"
     "      an existing ARCHIVE is replaced (--force) only by a complete, read-back backup; one that\n"
     "      left files out is written beside it (--allow-incomplete replaces it all the same)\n"},
    {"restore",
     "  kiv restore [--icq-dir DIR] [--layout none|99b|2000a|both] [--keep-replaced DIR] [--no-keep]\n"
     "              [--wait-for-unlock SECONDS] [--start] [--dry-run] ARCHIVE\n"
     "      restore an archive into an ICQ installation; every file it replaces is kept first in\n"
     "      DIR (default: Brimvel in your documents folder); --dry-run only tells what it would do;\n"
     "      --start starts ICQ afterwards\n"
     "  kiv restore --undo FOLDER     put back the files a restore replaced, from its FOLDER\n"
     "  kiv restore --resume FOLDER   finish an interrupted restore\n"},
#endif
};

#ifdef _WIN32
// What backup and restore share, after their usages.
const char* const HeldFilesText =
    "  Files held open by a running ICQ are named and left out; --wait-for-unlock waits up to\n"
    "  SECONDS for them to be closed, trying again every second.\n";
#else
// The messenger's commands need its registry: they are only in the Windows kiv.
const char* const WindowsOnlyCommands[] = {"backup", "restore"};
#endif

const char* const HelpTitle = "kiv - reads and writes Brimvel backup archives (.kiv)\n";

#ifdef _WIN32
const char* const CodePageText = "  --code-page N   names are in the system's code page; N, if given, must name it\n";
#else
const char* const CodePageText = "  --code-page N   member names are in Windows code page N (default 1252, 1251 for Cyrillic)\n";
#endif

const char* const CancelText =
    "Ctrl+C stops create, extract, export, backup and restore at the next file: create, export and\n"
    "backup write nothing, restore takes back what it placed, extract keeps the members it expanded.\n";

const char* const ExitStatusText =
    "Exit status: 0 all went well, 1 damaged archive, files left out, nothing to back up, records\n"
    "not read whole or cancelled, 2 usage or unreadable input.\n";

// "-h" is taken as "--help" wherever help is looked for, including among a command's arguments.
bool IsHelpOption(const std::string& arg) { return arg == "--help" || arg == "-h"; }

// Layout: the title and a blank line, every usage, then on Windows the held-files note, then the
// cancel, code page and exit status paragraphs, separated by blank lines.
void PrintHelp(std::ostream& out) {
    out << HelpTitle << '\n';
    for (const CommandUsage& command : Usages) out << command.usage;
#ifdef _WIN32
    out << HeldFilesText;
#endif
    out << '\n' << CancelText << '\n' << CodePageText << '\n' << ExitStatusText;
}

// A linear search of the small table; null for a name it does not hold.
const CommandUsage* UsageOf(const std::string& command) {
    for (const CommandUsage& usage : Usages)
        if (command == usage.command) return &usage;
    return nullptr;
}

// The usage of one command; false for a command kiv does not have.
bool PrintUsage(std::ostream& out, const std::string& command) {
    const CommandUsage* usage = UsageOf(command);
    if (!usage) return false;
    out << usage->usage;
#ifdef _WIN32
    // The held-files note follows only the two commands it concerns, as in the full help, where it
    // follows the whole list.
    if (command == "backup" || command == "restore") out << HeldFilesText;
#endif
    return true;
}

// On Windows no command is Windows-only; elsewhere only the names listed in WindowsOnlyCommands
// are.
bool IsWindowsOnly(const std::string& command) {
#ifdef _WIN32
    (void)command;
    return false;
#else
    return std::find(std::begin(WindowsOnlyCommands), std::end(WindowsOnlyCommands), command) != std::end(WindowsOnlyCommands);
#endif
}

// Returns the usage status so that callers can return its result directly.
int WindowsOnlyError(std::ostream& err, const std::string& command) {
    err << "kiv: " << command << " exists only in kiv.exe, the kiv for Windows (it runs under Wine too): "
        << "it works on an ICQ installation through the Windows registry\n";
    return KivUsage;
}

int UnknownCommandError(std::ostream& err, const std::string& command) {
    err << "kiv: unknown command " << command << " (kiv --help explains the commands)\n";
    return KivUsage;
}

// "kiv --help", "kiv --help COMMAND", "kiv help COMMAND" and "kiv COMMAND ... --help".
int Help(const std::string& command, std::ostream& out, std::ostream& err) {
    // An empty command is a bare "kiv --help" or "kiv help": the full help, status 0.
    if (command.empty()) {
        PrintHelp(out);
        return KivOk;
    }
    // Checked before the lookup: outside Windows these commands have no usage entry and would
    // otherwise be called unknown.
    if (IsWindowsOnly(command)) return WindowsOnlyError(err, command);
    if (!PrintUsage(out, command)) return UnknownCommandError(err, command);
    return KivOk;
}

}  // namespace

int UsageError(KivContext& context, const std::string& text) {
    context.err << "kiv: " << text << " (kiv --help explains the commands)\n";
    return KivUsage;
}

// The argument must equal a listed one exactly, as args spells it.
bool IsNotInCodePage(const KivContext& context, const std::string& arg) {
    const std::vector<std::string>& unwritable = context.argumentsNotInCodePage;
    return std::find(unwritable.begin(), unwritable.end(), arg) != unwritable.end();
}

// The reason text comes from ArgumentNotInCodePageReason, so every refusal of such a name gives
// the same explanation.
int NameNotInCodePageError(KivContext& context, const std::string& arg) {
    context.err << "kiv: " << arg << ": no file can be opened under this name: " << ArgumentNotInCodePageReason() << '\n';
    return KivUsage;
}

namespace {

// Does the work of RunKiv, leaving the catching of unexpected failures to it.
int RunCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err, bool errIsTerminal,
               std::istream* in, const std::vector<std::string>& argumentsNotInCodePage, CancelRequest* cancel,
               std::uint64_t largestMember) {
    // The context first gets only the streams. The name codec, code page and unwritable arguments
    // are filled in after the options are read.
    KivContext context{out, err, errIsTerminal, in};
    context.cancel = cancel;
    context.largestMember = largestMember;
    std::vector<std::string> rest = args;
    CodePageChoice codePage;
    std::string problem;
    // TakeCodePageOption removes the code page option and its value from rest. When it fails,
    // problem holds the text to report.
    if (!TakeCodePageOption(rest, codePage, problem)) return UsageError(context, problem);
    if (rest.empty()) {
        err << "kiv: no command given (kiv --help explains the commands)\n";
        return KivUsage;
    }
    const std::string command = rest.front();
    // The first remaining argument is the command word; rest keeps only that command's arguments.
    rest.erase(rest.begin());
    if (command == "--version") {
        out << "kiv " << BRIMVEL_VERSION << '\n';
        return KivOk;
    }
    // "kiv help" alone gives the full help, while "kiv --help list" gives the usage of list.
    // Arguments after the first one are ignored.
    if (IsHelpOption(command) || command == "help") return Help(rest.empty() ? std::string() : rest.front(), out, err);
    // A --help anywhere among a command's arguments shows its usage instead of running it; "kiv
    // create a.kiv --help" creates nothing.
    if (std::any_of(rest.begin(), rest.end(), IsHelpOption)) return Help(command, out, err);
    // Needed again because a Windows-only command can arrive here without any help option.
    if (IsWindowsOnly(command)) return WindowsOnlyError(err, command);
    std::unique_ptr<MemberNameCodec> names;
    // names owns the codec until RunCommand returns, which keeps context.names valid for the whole
    // command. It may stay null where member names are the system's bytes.
    if (!ChooseNameCodec(codePage, names, problem)) {
        err << "kiv: " << problem << '\n';
        return KivUsage;
    }
    context.names = names.get();
    context.codePage = codePage.codePage;
    context.argumentsNotInCodePage = argumentsNotInCodePage;
    // Only create can leave a single file out; for every other name there is no going on.
    if (command != "create")
        for (const std::string& arg : rest)
            if (IsNotInCodePage(context, arg)) return NameNotInCodePageError(context, arg);
    // Each command function receives only its own arguments and returns its exit status directly.
    if (command == "create") return KivCreate(rest, context);
    if (command == "list") return KivList(rest, context);
    if (command == "test") return KivTest(rest, context);
    if (command == "extract") return KivExtract(rest, context);
#ifdef _WIN32
    // On Windows a clean with "--kept" anywhere in its arguments lists the kept folders instead.
    // Elsewhere KivClean receives the "--kept" along with the rest.
    if (command == "clean" && std::find(rest.begin(), rest.end(), "--kept") != rest.end()) return KivCleanKept(rest, context);
#endif
    if (command == "clean") return KivClean(rest, context);
    if (command == "export") return KivExport(rest, context);
#ifdef _WIN32
    if (command == "backup") return KivBackup(rest, context);
    if (command == "restore") return KivRestore(rest, context);
#endif
    // Reached by any command word not dispatched above, including misspellings.
    return UnknownCommandError(err, command);
}

}  // namespace

// Every argument is forwarded unchanged, and the defaults are declared in the header.
int RunKiv(const std::vector<std::string>& args, std::ostream& out, std::ostream& err, bool errIsTerminal,
           std::istream* in, const std::vector<std::string>& argumentsNotInCodePage, CancelRequest* cancel,
           std::uint64_t largestMember) {
    // The one place a failure no command expected is told: kiv says what it was and ends.
    try {
        return RunCommand(args, out, err, errIsTerminal, in, argumentsNotInCodePage, cancel, largestMember);
    } catch (...) {
        // CaughtFailureText describes the exception being handled; the run ends with the usage
        // status.
        err << "kiv: " << CaughtFailureText() << '\n';
        return KivUsage;
    }
}
