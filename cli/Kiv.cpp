#include "cli/Kiv.h"

#include "cli/ArchiveCommands.h"
#include "cli/CodePageOption.h"
#ifdef _WIN32
#include "cli/MessengerCommands.h"
#include "cli/RestoreCommands.h"
#endif

#include <algorithm>
#include <ostream>

namespace {

const char* const HelpText =
    "kiv - reads and writes Brimvel backup archives (.kiv)\n"
    "\n"
    "  kiv create [--force] [--manifest FILE] ARCHIVE FILE...\n"
    "      pack the files (by their bare names); --manifest stores FILE as restore.ini;\n"
    "      @LIST reads the names of files from LIST, one a line, and - from standard input\n"
    "  kiv list [-v] ARCHIVE        member names and stored sizes; -v adds expanded sizes\n"
    "  kiv test ARCHIVE             check the framing and every member's data, writing nothing\n"
    "  kiv extract ARCHIVE FOLDER   expand every member into FOLDER\n"
    "  kiv clean [FOLDER...]        remove what killed runs of kiv or Brimvel left in the temporary\n"
    "                               folder and in each FOLDER (their private files, by name), listing it\n"
#ifdef _WIN32
    "  kiv backup [--icq-dir DIR] [--chats] [--contacts] [--bookmarks] [--force [--allow-incomplete]]\n"
    "             [--wait-for-unlock SECONDS] ARCHIVE\n"
    "      back up the chosen categories of an ICQ installation (the registry's unless --icq-dir);\n"
    "      an existing ARCHIVE is replaced (--force) only by a complete, read-back backup; one that\n"
    "      left files out is written beside it (--allow-incomplete replaces it all the same)\n"
    "  kiv restore [--icq-dir DIR] [--layout none|99b|2000a|both] [--keep-replaced DIR] [--no-keep]\n"
    "              [--wait-for-unlock SECONDS] [--start] [--dry-run] ARCHIVE\n"
    "      restore an archive into an ICQ installation; every file it replaces is kept first in\n"
    "      DIR (default: Brimvel in your documents folder); --dry-run only tells what it would do;\n"
    "      --start starts ICQ afterwards\n"
    "  kiv restore --undo FOLDER     put back the files a restore replaced, from its FOLDER\n"
    "  kiv restore --resume FOLDER   finish an interrupted restore\n"
    "  Files held open by a running ICQ are named and left out; --wait-for-unlock waits up to\n"
    "  SECONDS for them to be closed, trying again every second.\n"
#endif
    "\n"
#ifdef _WIN32
    "  --code-page N   names are in the system's code page; N, if given, must name it\n"
#else
    "  --code-page N   member names are in Windows code page N (default 1252, 1251 for Cyrillic)\n"
#endif
    "\n"
    "Exit status: 0 all went well, 1 damaged archive or files left out, 2 usage or unreadable input.\n";

}  // namespace

int UsageError(KivContext& context, const std::string& text) {
    context.err << "kiv: " << text << " (kiv --help explains the commands)\n";
    return KivUsage;
}

bool IsNotInCodePage(const KivContext& context, const std::string& arg) {
    const std::vector<std::string>& unwritable = context.argumentsNotInCodePage;
    return std::find(unwritable.begin(), unwritable.end(), arg) != unwritable.end();
}

int NameNotInCodePageError(KivContext& context, const std::string& arg) {
    context.err << "kiv: " << arg << ": no file can be opened under this name: " << ArgumentNotInCodePageReason() << '\n';
    return KivUsage;
}

int RunKiv(const std::vector<std::string>& args, std::ostream& out, std::ostream& err, bool errIsTerminal,
           std::istream* in, const std::vector<std::string>& argumentsNotInCodePage, std::uint64_t largestMember) {
    KivContext context{out, err, errIsTerminal, in};
    context.largestMember = largestMember;
    std::vector<std::string> rest = args;
    CodePageChoice codePage;
    std::string problem;
    if (!TakeCodePageOption(rest, codePage, problem)) return UsageError(context, problem);
    if (rest.empty()) {
        err << "kiv: no command given (kiv --help explains the commands)\n";
        return KivUsage;
    }
    const std::string command = rest.front();
    rest.erase(rest.begin());
    if (command == "--help" || command == "-h" || command == "help") {
        out << HelpText;
        return KivOk;
    }
    std::unique_ptr<MemberNameCodec> names;
    if (!ChooseNameCodec(codePage, names, problem)) {
        err << "kiv: " << problem << '\n';
        return KivUsage;
    }
    context.names = names.get();
    context.argumentsNotInCodePage = argumentsNotInCodePage;
    // Only create can leave a single file out; for every other name there is no going on.
    if (command != "create")
        for (const std::string& arg : rest)
            if (IsNotInCodePage(context, arg)) return NameNotInCodePageError(context, arg);
    if (command == "create") return KivCreate(rest, context);
    if (command == "list") return KivList(rest, context);
    if (command == "test") return KivTest(rest, context);
    if (command == "extract") return KivExtract(rest, context);
    if (command == "clean") return KivClean(rest, context);
#ifdef _WIN32
    if (command == "backup") return KivBackup(rest, context);
    if (command == "restore") return KivRestore(rest, context);
#endif
    err << "kiv: unknown command " << command << " (kiv --help explains the commands)\n";
    return KivUsage;
}
