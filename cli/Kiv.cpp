#include "cli/Kiv.h"

#include "cli/ArchiveCommands.h"
#ifdef _WIN32
#include "cli/MessengerCommands.h"
#include "cli/RestoreCommands.h"
#endif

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
#ifdef _WIN32
    "  kiv backup [--icq-dir DIR] [--chats] [--contacts] [--bookmarks] [--force]\n"
    "             [--wait-for-unlock SECONDS] ARCHIVE\n"
    "      back up the chosen categories of an ICQ installation (the registry's unless --icq-dir);\n"
    "      an existing ARCHIVE is replaced (--force) only by a complete, read-back backup\n"
    "  kiv restore [--icq-dir DIR] [--wait-for-unlock SECONDS] [--start] ARCHIVE\n"
    "      restore an archive into an ICQ installation; --start starts ICQ afterwards\n"
    "  Files held open by a running ICQ are named and left out; --wait-for-unlock waits up to\n"
    "  SECONDS for them to be closed, trying again every second.\n"
#endif
    "\n"
    "Exit status: 0 all went well, 1 damaged archive or files left out, 2 usage or unreadable input.\n";

}  // namespace

int UsageError(KivContext& context, const std::string& text) {
    context.err << "kiv: " << text << " (kiv --help explains the commands)\n";
    return KivUsage;
}

int RunKiv(const std::vector<std::string>& args, std::ostream& out, std::ostream& err, bool errIsTerminal,
           std::istream* in) {
    if (args.empty()) {
        err << "kiv: no command given (kiv --help explains the commands)\n";
        return KivUsage;
    }
    const std::string& command = args[0];
    if (command == "--help" || command == "-h" || command == "help") {
        out << HelpText;
        return KivOk;
    }
    const std::vector<std::string> rest(args.begin() + 1, args.end());
    KivContext context{out, err, errIsTerminal, in};
    if (command == "create") return KivCreate(rest, context);
    if (command == "list") return KivList(rest, context);
    if (command == "test") return KivTest(rest, context);
    if (command == "extract") return KivExtract(rest, context);
#ifdef _WIN32
    if (command == "backup") return KivBackup(rest, context);
    if (command == "restore") return KivRestore(rest, context);
#endif
    err << "kiv: unknown command " << command << " (kiv --help explains the commands)\n";
    return KivUsage;
}
