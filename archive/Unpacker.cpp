#include "archive/Unpacker.h"

#include "archive/ArchiveWalker.h"
#include "archive/ExtractionProgress.h"
#include "archive/MemberExpansion.h"
#include "platform/CancelRequest.h"
#include "platform/CaughtFailure.h"
#include "platform/FileError.h"
#include "platform/FileIdentity.h"
#include "platform/FileNameOrder.h"
#include "platform/FileNames.h"
#include "platform/FileStream.h"
#include "platform/Leftovers.h"
#include "platform/PrivateFolder.h"
#include "platform/ProcessMark.h"
#include "platform/ProgressBar.h"
#include "platform/TempFiles.h"
#include "platform/UniqueFiles.h"

#include <algorithm>
#include <map>
#include <new>
#include <optional>

#ifdef _WIN32
#include "platform/FindHandle.h"

#include <windows.h>
#endif

std::string NewTempFileName() {
    const std::string directory = SystemTempDirectory();
    if (directory.empty()) return "0";
    const std::string path = CreateUniqueTempFile(directory, "BVK");
    return path.empty() ? "0" : path;
}

namespace {

// The long name of an existing file that the target names by its short (8.3) alias;
// empty when there is none. Windows makes such aliases only with a "~" in them.
std::string LongNameAliasedBy(const std::string& target, const std::string& name) {
#ifdef _WIN32
    if (name.find('~') == std::string::npos) return std::string();
    WIN32_FIND_DATAA entry;
    FindHandle search(FindFirstFileA(target.c_str(), &entry));
    if (!search || SameFileName(entry.cFileName, name)) return std::string();
    return entry.cFileName;
#else
    (void)target;
    (void)name;
    return std::string();
#endif
}

// Why the extraction stopped, naming the member it was expanding, if any.
std::string ExtractionFailure(const std::string& member, const std::string& cause) {
    return member.empty() ? cause : "the member " + member + " could not be expanded: " + cause;
}

std::string SystemWords(const FileError& error) { return error.SystemText().empty() ? error.Message() : error.SystemText(); }

// A private folder inside the destination for the members while they are expanded: on
// the destination's volume, so the last step is a rename, and small, so that making each
// new file does not search a folder of thousands (Wine reads the whole folder to look up
// a name it lacks). Made when first needed, removed with the owner. Its files carry the
// mark of this process too, which shows a killed run's folder to be ours (Leftovers.h).
class ExpansionFolder {
public:
    // A new name in the folder. Raises FileError when the folder cannot be made.
    std::string NextPath(const std::string& destinationFolder) {
        if (!folder_) folder_.emplace(destinationFolder.empty() ? "." : destinationFolder, "BVK");
        return folder_->Path() + PathDelimiter + MarkedName("BVK");
    }

private:
    std::optional<PrivateFolder> folder_;
};

// The folder, ending with its separator, that the file of the member at that index goes
// in: the destination itself, or its numbered subfolder of filesPerFolder members, made
// when its first member comes.
std::string TargetFolder(const std::string& destination, std::size_t index, std::size_t filesPerFolder) {
    if (filesPerFolder == 0) return destination;
    const std::string folder = destination + std::to_string(index / filesPerFolder);
    if (index % filesPerFolder == 0) MakeDirectory(folder);
    return folder + PathDelimiter;
}

// Expands the member the walker stands at into a new file in the expansion folder and
// moves it over the target once the member proved sound; a target that is new in a folder
// of the caller's own is written under its name at once. Empty when done, otherwise why
// not. A failure to read the archive is raised.
std::string ExpandOver(ArchiveWalker& walker, const std::string& target, bool newInOwnFolder, const FileIdentity& source,
                       ExpansionFolder& expansions, MemberExpander& expander, ExtractionProgress& progress) {
    // Compared as files, not names: a link or another spelling may lead to the archive too.
    if (!newInOwnFolder && IdentityOf(target) == source) return "it names the archive being read, which it would replace";
    try {
        std::string expansion = target;
        // Declared first: the file is closed before it is removed.
        RemovedUnlessKept unlessMoved;
        std::optional<FileStream> output;
        AsOutput([&] {
            if (!newInOwnFolder) expansion = expansions.NextPath(ExtractFileDir(target));
            output.emplace(expansion, FileStream::Mode::Create);
            unlessMoved.Watch(expansion);
        });

        progress.MemberStarts(walker.DataSize());
        const MemberVerdict verdict = expander.Expand(
            [&](void* buffer, std::size_t capacity) {
                const std::size_t read = walker.ReadData(buffer, capacity);
                progress.DataRead();
                return read;
            },
            [&](const std::uint8_t* data, std::size_t size) {
                AsOutput([&] { output->Write(data, size); });
                progress.Expanded(size);
            });
        progress.MemberEnds();
        if (!verdict.Sound()) return verdict.Describe();
        AsOutput([&] {
            output->Close();
            if (!newInOwnFolder) MoveFileOver(expansion, target, false);
        });
        unlessMoved.Keep();
        return std::string();
    } catch (const OutputError& error) {
        return "the file could not be written: " + SystemWords(error);
    }
}

}  // namespace

bool KIVUnpack(const std::string& archive, const std::string& destination, ProgressBar* bar, UnpackReport* report,
               const UnpackOptions& options) {
    if (destination == "0" || !FileExists(archive)) return false;
    UnpackReport local;
    UnpackReport& result = report ? *report : local;
    result = UnpackReport();

    RemoveLeftovers(destination);
    const FileIdentity source = IdentityOf(archive);
    FileStream input(archive, FileStream::Mode::OpenRead);
    // The member being expanded, named in a failure that ends the extraction.
    std::string expanding;
    try {
        ArchiveWalker walker(input);
        // Without a bar no member is expanded: each is reported instead.
        std::optional<ExtractionProgress> progress;
        if (bar) progress.emplace(*bar, input, options.wholeArchiveOnBar);
        ExpansionFolder expansions;
        MemberExpander expander(options.largestMember);
        // The files this extraction made (member name and path), keyed as the file system
        // tells names apart.
        std::map<std::string, std::pair<std::string, std::string>, FileNameLess> placed;
        std::size_t members = 0;
        // One member: expanded, or told as not expanded.
        const auto expand = [&](const WalkedMember& member) {
            const std::string& name = member.name;
            const std::string& fileName = member.fileName;
            std::string problem = member.problem;
            if (problem.empty() && !bar) problem = "there is no progress bar to show its expansion on";
            const std::string target = TargetFolder(destination, members++, options.filesPerFolder) + fileName;
            if (problem.empty()) {
                const std::string aliased = LongNameAliasedBy(target, fileName);
                if (!aliased.empty()) problem = "the name is the short name of the existing file " + aliased + ", which it would replace";
            }
            // In folders of the caller's own only a name taken already needs a sibling.
            const bool newInOwnFolder = options.filesPerFolder > 0 && !placed.count(fileName);
            if (problem.empty())
                problem = ExpandOver(walker, target, newInOwnFolder, source, expansions, expander, *progress);
            if (!problem.empty()) {
                result.notExpanded.push_back({name, problem});
                return;
            }
            const auto earlier = placed.find(fileName);
            if (earlier != placed.end()) {
                const std::string earlierName = earlier->second.first;
                const std::string earlierFile = earlier->second.second;
                result.expanded.erase(std::find_if(result.expanded.begin(), result.expanded.end(),
                                                   [&](const ExpandedMember& expanded) { return expanded.file == earlierFile; }));
                // In another folder the earlier file was not replaced by the move.
                if (!SameFileName(earlierFile, target)) RemoveFile(earlierFile);
                // Named as this system spells it: the member name's bytes may be controls to a terminal here.
                result.notExpanded.push_back(
                    {earlierName, "replaced by the later member " + fileName + ", which names the same file here"});
                placed.erase(earlier);
            }
            placed.emplace(fileName, std::make_pair(name, target));
            result.expanded.push_back({name, target});
        };
        result.failure = walker.Walk(options.names, [&](const WalkedMember& member) {
            if (CancelRequested(options.cancel)) {
                result.cancelled = true;
                return false;
            }
            if (bar) bar->ShowFileCount(members + 1, walker.MemberCount());
            expanding = member.name;
            expand(member);
            expanding.clear();
            return true;
        });
        if (result.cancelled) return true;
        if (!result.failure.empty()) return false;
        result.endedEarly = walker.EndedEarly();
        if (progress) progress->Finished();
        return true;
    } catch (const Exception&) {
        result.failure = ExtractionFailure(expanding, CaughtFailureText());
    } catch (const std::bad_alloc&) {
        result.failure = ExtractionFailure(expanding, CaughtFailureText());
    }
    return false;
}
