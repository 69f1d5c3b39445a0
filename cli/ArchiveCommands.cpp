/*
 * Carries out the create, list, test, extract and clean commands of the kiv command line. Each
 * takes its arguments and a KivContext that supplies the output and error streams, standard input,
 * the member-name codec, the largest-member limit and the cancel source, and returns a status.
 * Create checks its inputs, stages an optional manifest copy in a private temporary folder and
 * hands the rest to KIVPack. List and test share Inspect over InspectArchive, extract wraps
 * KIVUnpack, and clean removes leftovers of ended runs and, on Windows, renames the folders kept
 * by stopped restores.
 */
#include "cli/ArchiveCommands.h"

#include "archive/ArchiveInspection.h"
#include "archive/MemberNameCodec.h"
#include "archive/Packer.h"
#include "archive/Unpacker.h"
#include "cli/CodePageOption.h"
#include "cli/ConsoleInterrupt.h"
#include "cli/Kiv.h"
#include "cli/PrintableName.h"
#include "cli/TerminalDialogs.h"
#include "cli/TerminalProgressBar.h"
#include "platform/Exception.h"
#include "platform/FileIdentity.h"
#include "platform/FileNames.h"
#include "platform/FileStream.h"
#include "platform/Leftovers.h"
#include "platform/PrivateFolder.h"
#include "platform/ProcessMark.h"
#include "platform/TempFiles.h"
#include "platform/UniqueFiles.h"

#ifdef _WIN32
#include "restore/KeptFolders.h"
#include "restore/ReplacedFiles.h"
#endif

#include <fstream>
#include <istream>
#include <memory>
#include <ostream>

namespace {

// Adds the names of a list, one a line; blank lines are passed over.
void ReadNames(std::istream& list, std::vector<std::string>& names) {
    for (std::string line; std::getline(list, line);) {
        // A trailing carriage return is dropped, so a list with CRLF line ends gives the same
        // names as one with LF.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty()) names.push_back(line);
    }
}

// A member name as this system spells it. Where names need converting and one cannot
// be, problem says why and the bytes are shown with "?" for all but printable ASCII.
std::string ShownName(const std::string& memberName, const MemberNameCodec* names, std::string& problem) {
    // Without a codec the stored bytes are shown as PrintableName renders them.
    if (!names) return PrintableName(memberName);
    std::string local;
    // A converted name holds no control character, the codec refuses those; it is shown
    // untouched, as bytes 0x80 to 0x9F may be part of its letters in the locale's encoding.
    if (names->ToLocalName(memberName, local, problem)) return local;
    // When conversion fails, every byte from 0x80 up becomes "?" before PrintableName handles the
    // rest; for example, the bytes "caf\xE9" show as "caf?".
    local = memberName;
    for (char& c : local)
        if (static_cast<unsigned char>(c) >= 0x80) c = '?';
    return PrintableName(local);
}

void CopyWholeFile(const std::string& from, const std::string& to) {
    FileStream input(from, FileStream::Mode::OpenRead);
    FileStream output(to, FileStream::Mode::Create);
    std::vector<char> buffer(64 * 1024);
    // Copies in 64 KiB blocks until Read returns 0; failures propagate to the caller, which
    // catches Exception and reports it.
    for (std::size_t got; (got = input.Read(buffer.data(), buffer.size())) > 0;) output.Write(buffer.data(), got);
}

}  // namespace

int KivCreate(const std::vector<std::string>& args, KivContext& context) {
    bool force = false;
    std::string manifest;
    std::vector<std::string> positional;
    // Options and names may come in any order; "--manifest" takes the next argument, and a later
    // one replaces an earlier one. A final "--manifest" with nothing after it falls through to the
    // unknown-option branch.
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--force") force = true;
        else if (args[i] == "--manifest" && i + 1 < args.size()) manifest = args[++i];
        else if (args[i].rfind("--", 0) == 0) return UsageError(context, "unknown option " + args[i]);
        else positional.push_back(args[i]);
    }
    // At least the archive and one input are needed, except that an archive with --manifest alone
    // is accepted, as in "create a.kiv --manifest m.ini".
    if (positional.size() < 2 && !(positional.size() == 1 && !manifest.empty()))
        return UsageError(context, "create needs an archive name and at least one file");
    const std::string archive = positional[0];
    if (IsNotInCodePage(context, archive)) return NameNotInCodePageError(context, archive);
    if (!manifest.empty() && IsNotInCodePage(context, manifest)) return NameNotInCodePageError(context, manifest);
    if (FileExists(archive) && !force) {
        context.err << "kiv: " << archive << " already exists; add --force to replace it\n";
        return KivUsage;
    }
    if (DirectoryExists(archive)) {
        context.err << "kiv: " << archive << " is a folder\n";
        return KivUsage;
    }

    // Compared as files, not names: a link or another spelling may lead to the archive too.
    const FileIdentity archiveIdentity = IdentityOf(archive);
    // The archive's identity is taken once, before anything is written, and every manifest, list
    // and input path is compared against it.
    const auto isTheArchive = [&](const std::string& path) { return IdentityOf(path) == archiveIdentity; };
    if (!manifest.empty() && isTheArchive(manifest)) {
        context.err << "kiv: the manifest " << manifest << " is the archive being written\n";
        return KivUsage;
    }

    // The inputs: names, "@LIST" for the names in a file, "-" for those on standard input
    // (a list has no length limit, unlike a command line).
    std::vector<std::string> inputs;
    // Names read from a list are appended at the point where the list stood, so inputs keep the
    // order of the arguments.
    for (std::size_t i = 1; i < positional.size(); ++i) {
        const std::string& input = positional[i];
        if (input == "-") {
            if (!context.in) return UsageError(context, "there is no standard input to read the list from");
            ReadNames(*context.in, inputs);
        } else if (input.size() > 1 && input[0] == '@') {
            if (IsNotInCodePage(context, input)) return NameNotInCodePageError(context, input.substr(1));
            if (isTheArchive(input.substr(1))) {
                context.err << "kiv: the list " << input.substr(1) << " is the archive being written\n";
                return KivUsage;
            }
            std::ifstream list(input.substr(1));
            if (!list) {
                context.err << "kiv: cannot read the list " << input.substr(1) << '\n';
                return KivUsage;
            }
            ReadNames(list, inputs);
        } else {
            inputs.push_back(input);
        }
    }

    std::vector<std::string> files;
    std::vector<LeftOutFile> refused;
    // Each input falls into the first refusal that matches, tested in the order code page,
    // manifest name, the archive itself and then a private name. Refusals do not stop the command;
    // they are reported later as left-out files.
    for (const std::string& input : inputs) {
        if (IsNotInCodePage(context, input)) {
            refused.push_back({input, LeftOutReason::NameNotRepresentable, ArgumentNotInCodePageReason()});
        } else if (ExtractFileName(input) == StagedManifestName) {
            // The packer deletes a file of the manifest's name once it is staged: kiv never
            // hands it the user's own file under that name.
            refused.push_back({input, LeftOutReason::ManifestName});
        } else if (isTheArchive(input)) {
            refused.push_back({input, LeftOutReason::IsTheArchive});
        } else if (IsPrivateName(ExtractFileName(input))) {
            refused.push_back({input, LeftOutReason::OwnWorkFile});
        } else {
            files.push_back(input);
        }
    }

    // scratch stays in scope until the function returns, past the KIVPack call that reads the copy
    // inside it.
    std::unique_ptr<PrivateFolder> scratch;
    if (!manifest.empty()) {
        if (!FileExists(manifest)) {
            context.err << "kiv: cannot read the manifest " << manifest << '\n';
            return KivUsage;
        }
        const std::string temp = SystemTempDirectory();
        try {
            // An empty temporary path is turned into an Exception, so it gets the same message as
            // a failed folder creation.
            if (temp.empty()) throw Exception("the system gives no directory for temporary files");
            scratch = std::make_unique<PrivateFolder>(temp, "KIV");
        } catch (const Exception& error) {
            context.err << "kiv: no temporary folder for a copy of the manifest " << manifest << ": " << error.Message() << '\n';
            return KivUsage;
        }
        const std::string copy = *scratch / StagedManifestName;
        try {
            CopyWholeFile(manifest, copy);
        } catch (const Exception& error) {
            context.err << "kiv: cannot copy the manifest " << manifest << ": " << error.Message() << '\n';
            return KivUsage;
        }
        // The copy goes last among the files under StagedManifestName, the name the refusal above
        // keeps free of user files.
        files.push_back(copy);
    }
    // With only refused inputs the packer is not run, and the refusals are still reported below.
    if (files.empty() && refused.empty()) return UsageError(context, "nothing to pack");

    PackReport report;
    if (!files.empty()) {
        // The bar, the cancel hook and the options exist only for the pack call inside this block.
        TerminalProgressBar bar(context.err, context.errIsTerminal);
        CommandCancel cancel(context.cancel);
        PackOptions options;
        options.names = context.names;
        options.cancel = &cancel.Request();
        options.temporaryDirectory = SystemTempDirectory();
        KIVPack(&files, archive, &bar, &report, options);
        if (WriteFailed(report))
            TerminalDialogs(context.err, DialogAnswer::No, &bar)
                .ShowMessage(PackFailureText(report.failure, report.existingKept, archive));
    }
    // A cancelled run returns before any left-out file is listed.
    if (report.cancelled) {
        context.err << "kiv: cancelled; no archive was written to " << archive
                    << (report.existingKept ? ", which was kept as it was" : "") << '\n';
        return KivDamaged;
    }

    // Refusals are put first, so they print in input order ahead of the files the packer left out.
    report.leftOut.insert(report.leftOut.begin(), refused.begin(), refused.end());
    for (const LeftOutFile& file : report.leftOut)
        context.err << "kiv: left out " << file.path << ": " << DescribeLeftOut(file) << '\n';
    if (!report.archiveWritten) {
        context.err << "kiv: no archive was written to " << archive
                    << (report.outputBusy ? ": " + report.failure : std::string()) << '\n';
        return KivDamaged;
    }
    context.out << "Packed " << report.members << " member(s), " << report.bytesIn << " bytes in, "
                << report.bytesOut << " bytes out, into " << archive << '\n';
    // The summary is printed in any case, but a file left out, whether refused or by the packer,
    // makes the status KivDamaged.
    return report.leftOut.empty() ? KivOk : KivDamaged;
}

namespace {

enum class Inspection { List, ListVerbose, Test };

int Inspect(const std::vector<std::string>& args, KivContext& context, Inspection kind) {
    std::vector<std::string> names = args;
    // "-v" counts only as the first argument of list; test never strips it, so "test -v a.kiv"
    // holds two names and is a usage error.
    if (kind == Inspection::List && !names.empty() && names[0] == "-v") {
        kind = Inspection::ListVerbose;
        names.erase(names.begin());
    }
    if (names.size() != 1) return UsageError(context, kind == Inspection::Test ? "test needs one archive" : "list needs one archive");
    const std::string& archive = names[0];
    if (!FileExists(archive)) {
        context.err << "kiv: no such archive " << archive << '\n';
        return KivUsage;
    }
    ArchiveInspection inspection;
    try {
        // Every kind except plain list expands the members, with context.largestMember passed as
        // the limit on their size.
        inspection = InspectArchive(archive, kind != Inspection::List, context.largestMember);
    } catch (const Exception& error) {
        context.err << "kiv: cannot read " << archive << ": " << error.Message() << '\n';
        return KivUsage;
    }
    int status = KivOk;
    for (const InspectedMember& member : inspection.members) {
        std::string nameProblem;
        const std::string name = ShownName(member.name, context.names, nameProblem);
        // A name this system cannot spell is reported; test counts it, as extract would
        // leave the member out. Where the data was expanded, its faults are reported too.
        const std::string& problem = kind != Inspection::List && !member.problem.empty() ? member.problem : nameProblem;
        if (kind == Inspection::List) {
            context.out << member.storedSize << '\t' << name << '\n';
        } else if (kind == Inspection::ListVerbose) {
            context.out << member.storedSize << '\t';
            // Expansion stopped at the largest size: the true size is unknown, only that it is more.
            if (member.tooLarge) context.out << '>' << member.expandedSize;
            else if (member.problem.empty()) context.out << member.expandedSize;
            else context.out << '-';
            context.out << '\t' << name << '\n';
        } else {
            // Test prints one OK or BAD line for each member, decided by the same problem that
            // goes to the error stream.
            context.out << (problem.empty() ? "OK\t" : "BAD\t") << name << '\n';
        }
        // Every kind reports a member's problem on the error stream, but only test lets it change
        // the status; a listing of a damaged member still ends with KivOk unless the archive as a
        // whole fails below.
        if (!problem.empty()) context.err << "kiv: " << archive << ": member " << name << ": " << problem << '\n';
        if (kind == Inspection::Test && !problem.empty()) status = KivDamaged;
    }
    // An archive that is cut short, or that has a failure of its own, fails every kind, list
    // included.
    if (inspection.endedEarly) {
        context.err << "kiv: " << archive << " ends before its last member is complete\n";
        status = KivDamaged;
    }
    if (!inspection.failure.empty()) {
        context.err << "kiv: " << archive << ": " << inspection.failure << '\n';
        status = KivDamaged;
    }
    // Extraction reads such archives all the same; a test says what the packer would not have written.
    if (kind == Inspection::Test) {
        for (const std::string& problem : inspection.framingProblems) {
            context.err << "kiv: " << archive << ": " << problem << '\n';
            status = KivDamaged;
        }
    }
    return status;
}

}  // namespace

int KivList(const std::vector<std::string>& args, KivContext& context) { return Inspect(args, context, Inspection::List); }

int KivTest(const std::vector<std::string>& args, KivContext& context) { return Inspect(args, context, Inspection::Test); }

int KivExtract(const std::vector<std::string>& args, KivContext& context) {
    if (args.size() != 2) return UsageError(context, "extract needs an archive and a folder");
    const std::string& archive = args[0];
    std::string folder = args[1];
    if (!FileExists(archive)) {
        context.err << "kiv: no such archive " << archive << '\n';
        return KivUsage;
    }
    if (!DirectoryExists(folder)) {
        context.err << "kiv: no such folder " << folder << '\n';
        return KivUsage;
    }
    // A delimiter is added only when the folder does not already end in one, so "out" becomes
    // "out" followed by the delimiter.
    if (!IsPathDelimiter(folder.back())) folder += PathDelimiter;

    // One bar for the whole extraction, ended on its own line before anything else is said.
    TerminalProgressBar bar(context.err, context.errIsTerminal);
    UnpackReport report;
    bool unpacked;
    try {
        // The cancel hook lives only for the KIVUnpack call inside the try.
        CommandCancel cancel(context.cancel);
        UnpackOptions options;
        options.names = context.names;
        options.cancel = &cancel.Request();
        options.largestMember = context.largestMember;
        options.wholeArchiveOnBar = true;
        unpacked = KIVUnpack(archive, folder, &bar, &report, options);
    } catch (const Exception& error) {
        bar.Finish();
        context.err << "kiv: cannot read " << archive << ": " << error.Message() << '\n';
        return KivUsage;
    }
    bar.Finish();
    // Members that were not expanded are listed before the status is decided, so they are shown
    // even when the run was cancelled or stopped.
    for (const MemberProblem& problem : report.notExpanded) {
        std::string unused;
        context.err << "kiv: not expanded " << ShownName(problem.name, context.names, unused) << ": " << problem.reason << '\n';
    }
    if (report.endedEarly) context.err << "kiv: " << archive << " ends before its last member is complete\n";
    // Cancellation is checked before the failure result, so a cancelled run reports how many
    // members got out rather than report.failure.
    if (report.cancelled) {
        context.err << "kiv: extraction of " << archive << " cancelled; " << report.expanded.size()
                    << " member(s) had been expanded into " << folder << '\n';
        return KivDamaged;
    }
    if (!unpacked) {
        context.err << "kiv: extraction of " << archive << " stopped: " << report.failure << '\n';
        return KivDamaged;
    }
    context.out << "Expanded " << report.expanded.size() << " member(s) into " << folder << '\n';
    // A run that completes is still KivDamaged when any member was not expanded or the archive
    // ended early, although the count is printed.
    return report.notExpanded.empty() && !report.endedEarly ? KivOk : KivDamaged;
}

int KivClean(const std::vector<std::string>& args, KivContext& context) {
    std::vector<std::string> folders;
    for (const std::string& folder : args) {
        // Every argument must be an existing folder; the first bad one stops the command before
        // anything is removed.
        if (folder.rfind("--", 0) == 0) return UsageError(context, "unknown option " + folder);
        if (!DirectoryExists(folder)) {
            context.err << "kiv: no such folder " << folder << '\n';
            return KivUsage;
        }
        folders.push_back(folder);
    }
    // Leftovers in the system's temporary folder are always looked for; the named folders are
    // searched for the other leftovers.
    std::vector<std::string> removed = RemoveTemporaryLeftovers(SystemTempDirectory());
    const std::vector<std::string> beside = RemoveLeftovers(folders);
    removed.insert(removed.end(), beside.begin(), beside.end());
    for (const std::string& path : removed) context.out << "Removed " << path << '\n';
    context.out << "Removed " << removed.size() << " leftover(s) of ended runs\n";
#ifdef _WIN32
    // Kept folders are looked for where restores keep them by default and in the folders named.
    folders.insert(folders.begin(), DefaultKeepParent());
    int status = KivOk;
    for (const std::string& parent : folders) {
        // A folder that cannot be renamed is reported and makes the status KivDamaged, but the
        // remaining folders are still handled.
        for (const FinishedKeptFolder& folder : FinishKeptFoldersWithoutJournal(parent)) {
            if (!folder.failure.empty()) {
                context.err << "kiv: " << folder.from << " holds the files of a restore that was stopped before it changed "
                            << "anything, but could not be renamed: " << folder.failure << '\n';
                status = KivDamaged;
                continue;
            }
            context.out << "Renamed " << folder.from << " to " << folder.to
                        << ": a restore was stopped while it kept these files, before it changed anything; "
                           "nothing in it was removed\n";
        }
    }
    return status;
#else
    // On other systems clean ends after the leftovers, with KivOk.
    return KivOk;
#endif
}
