#include "cli/ArchiveCommands.h"

#include "archive/ArchiveInspection.h"
#include "archive/MemberNameCodec.h"
#include "archive/Packer.h"
#include "archive/Unpacker.h"
#include "cli/CodePageOption.h"
#include "cli/Kiv.h"
#include "cli/TerminalDialogs.h"
#include "cli/TerminalProgressBar.h"
#include "platform/Exception.h"
#include "platform/FileNames.h"
#include "platform/FileStream.h"
#include "platform/TempFiles.h"

#include <ostream>

namespace {

// Member names come from the archive: control bytes are shown as "?" so that a hostile
// name cannot drive the terminal.
std::string Printable(std::string name) {
    for (char& c : name)
        if (static_cast<unsigned char>(c) < 32 || c == 127) c = '?';
    return name;
}

// A member name as this system spells it. Where names need converting and one cannot
// be, problem says why and the bytes are shown with "?" for all but printable ASCII.
std::string ShownName(const std::string& memberName, const MemberNameCodec* names, std::string& problem) {
    if (!names) return Printable(memberName);
    std::string local;
    // A converted name holds no control character: the codec refuses those.
    if (names->ToLocalName(memberName, local, problem)) return local;
    local = memberName;
    for (char& c : local)
        if (static_cast<unsigned char>(c) >= 0x80) c = '?';
    return Printable(local);
}

// Why a file's bare name cannot become a member name; empty when it can.
std::string InputNameProblem(const std::string& path, const KivContext& context) {
    if (IsNotInCodePage(context, path)) return ArgumentNotInCodePageReason();
    std::string memberName, problem;
    if (context.names) context.names->ToMemberName(ExtractFileName(path), memberName, problem);
    return problem;
}

struct RefusedInput {
    std::string path;
    std::string reason;
};

// A private folder in the temporary directory, removed with what it holds.
class ScratchFolder {
public:
    ScratchFolder() {
        const std::string directory = SystemTempDirectory();
        if (directory.empty()) return;
        const std::string unique = CreateUniqueTempFile(directory, "KIV");
        if (unique.empty()) return;
        RemoveFile(unique);
        if (MakeDirectory(unique)) path_ = unique;
    }
    ~ScratchFolder() {
        if (path_.empty()) return;
        for (const std::string& file : files_) RemoveFile(file);
        RemoveEmptyDirectory(path_);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    bool IsReady() const { return !path_.empty(); }
    std::string Add(const std::string& name) {
        files_.push_back(path_ + PathDelimiter + name);
        return files_.back();
    }

private:
    std::string path_;
    std::vector<std::string> files_;
};

void CopyWholeFile(const std::string& from, const std::string& to) {
    FileStream input(from, FileStream::Mode::OpenRead);
    FileStream output(to, FileStream::Mode::Create);
    std::vector<char> buffer(64 * 1024);
    for (std::size_t got; (got = input.Read(buffer.data(), buffer.size())) > 0;) output.Write(buffer.data(), got);
}

}  // namespace

int KivCreate(const std::vector<std::string>& args, KivContext& context) {
    bool force = false;
    std::string manifest;
    std::vector<std::string> positional;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--force") force = true;
        else if (args[i] == "--manifest" && i + 1 < args.size()) manifest = args[++i];
        else if (args[i].rfind("--", 0) == 0) return UsageError(context, "unknown option " + args[i]);
        else positional.push_back(args[i]);
    }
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

    std::vector<std::string> files;
    std::vector<RefusedInput> refused;
    for (std::size_t i = 1; i < positional.size(); ++i) {
        const std::string& input = positional[i];
        // The packer deletes a file of the manifest's name once it is staged: kiv never
        // hands it the user's own file under that name.
        std::string problem = ExtractFileName(input) == StagedManifestName ? DescribeLeftOutReason(LeftOutReason::ManifestName)
                                                                           : InputNameProblem(input, context);
        if (problem.empty()) files.push_back(input);
        else refused.push_back({input, std::move(problem)});
    }
    for (const RefusedInput& input : refused) context.err << "kiv: left out " << input.path << ": " << input.reason << '\n';

    ScratchFolder scratch;
    if (!manifest.empty()) {
        if (!FileExists(manifest)) {
            context.err << "kiv: cannot read the manifest " << manifest << '\n';
            return KivUsage;
        }
        if (!scratch.IsReady()) {
            context.err << "kiv: no temporary folder for a copy of the manifest " << manifest << '\n';
            return KivUsage;
        }
        const std::string copy = scratch.Add(StagedManifestName);
        try {
            CopyWholeFile(manifest, copy);
        } catch (const Exception& error) {
            context.err << "kiv: cannot copy the manifest " << manifest << ": " << error.Message() << '\n';
            return KivUsage;
        }
        files.push_back(copy);
    }
    if (files.empty() && refused.empty()) return UsageError(context, "nothing to pack");
    if (files.empty()) {
        context.err << "kiv: no archive was written to " << archive << '\n';
        return KivDamaged;
    }

    TerminalProgressBar bar(context.err, context.errIsTerminal);
    TerminalDialogs dialogs(context.err, DialogAnswer::No);
    PackReport report;
    KIVPack(&files, archive, &bar, dialogs, &report, context.names);

    for (const LeftOutFile& file : report.leftOut)
        context.err << "kiv: left out " << file.path << ": " << DescribeLeftOutReason(file.reason) << '\n';
    if (!report.archiveWritten) {
        context.err << "kiv: no archive was written to " << archive << '\n';
        return KivDamaged;
    }
    context.out << "Packed " << report.members << " member(s), " << report.bytesIn << " bytes in, "
                << report.bytesOut << " bytes out, into " << archive << '\n';
    return refused.empty() && report.leftOut.empty() ? KivOk : KivDamaged;
}

namespace {

int Inspect(const std::vector<std::string>& args, KivContext& context, bool checkStreams) {
    if (args.size() != 1) return UsageError(context, checkStreams ? "test needs one archive" : "list needs one archive");
    const std::string& archive = args[0];
    if (!FileExists(archive)) {
        context.err << "kiv: no such archive " << archive << '\n';
        return KivUsage;
    }
    ArchiveInspection inspection;
    try {
        inspection = InspectArchive(archive, checkStreams);
    } catch (const Exception& error) {
        context.err << "kiv: cannot read " << archive << ": " << error.Message() << '\n';
        return KivUsage;
    }
    int status = KivOk;
    for (const InspectedMember& member : inspection.members) {
        std::string nameProblem;
        const std::string name = ShownName(member.name, context.names, nameProblem);
        // A name this system cannot spell is reported; test counts it, as extract would
        // leave the member out.
        const std::string& problem = checkStreams && !member.problem.empty() ? member.problem : nameProblem;
        if (!checkStreams) context.out << member.storedSize << '\t' << name << '\n';
        else context.out << (problem.empty() ? "OK\t" : "BAD\t") << name << '\n';
        if (!problem.empty()) context.err << "kiv: " << archive << ": member " << name << ": " << problem << '\n';
        if (checkStreams && !problem.empty()) status = KivDamaged;
    }
    if (inspection.endedEarly) {
        context.err << "kiv: " << archive << " ends before its last member is complete\n";
        status = KivDamaged;
    }
    if (!inspection.failure.empty()) {
        context.err << "kiv: " << archive << ": " << inspection.failure << '\n';
        status = KivDamaged;
    }
    return status;
}

}  // namespace

int KivList(const std::vector<std::string>& args, KivContext& context) { return Inspect(args, context, false); }

int KivTest(const std::vector<std::string>& args, KivContext& context) { return Inspect(args, context, true); }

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
    if (!IsPathDelimiter(folder.back())) folder += PathDelimiter;

    TerminalProgressBar bar(context.err, context.errIsTerminal);
    UnpackReport report;
    bool unpacked;
    try {
        unpacked = KIVUnpack(archive, folder, &bar, &report, context.names);
    } catch (const Exception& error) {
        context.err << "kiv: cannot read " << archive << ": " << error.Message() << '\n';
        return KivUsage;
    }
    for (const MemberProblem& problem : report.notExpanded) {
        std::string unused;
        context.err << "kiv: not expanded " << ShownName(problem.name, context.names, unused) << ": " << problem.reason << '\n';
    }
    if (report.endedEarly) context.err << "kiv: " << archive << " ends before its last member is complete\n";
    if (!unpacked) {
        context.err << "kiv: extraction of " << archive << " stopped: " << report.failure << '\n';
        return KivDamaged;
    }
    context.out << "Expanded " << report.expanded.size() << " member(s) into " << folder << '\n';
    return report.notExpanded.empty() && !report.endedEarly ? KivOk : KivDamaged;
}
