#include "archive/Unpacker.h"

#include "archive/ArchiveWalker.h"
#include "archive/MemberCompression.h"
#include "archive/MemberName.h"
#include "archive/MemberNameCodec.h"
#include "platform/Exception.h"
#include "platform/FileNames.h"
#include "platform/FileStream.h"
#include "platform/TempFiles.h"

#include <new>
#include <vector>

std::string NewTempFileName() {
    const std::string directory = SystemTempDirectory();
    if (directory.empty()) return "0";
    const std::string path = CreateUniqueTempFile(directory, "BVK");
    return path.empty() ? "0" : path;
}

namespace {

// The temporary file of one member; deleted whatever happens to the member.
class TemporaryMemberFile {
public:
    explicit TemporaryMemberFile(std::string path) : path_(std::move(path)) {}
    ~TemporaryMemberFile() { RemoveFile(path_); }
    TemporaryMemberFile(const TemporaryMemberFile&) = delete;
    TemporaryMemberFile& operator=(const TemporaryMemberFile&) = delete;
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

void CopyMemberData(ArchiveWalker& walker, const std::string& path) {
    FileStream copy(path, FileStream::Mode::Create);
    std::vector<char> buffer(64 * 1024);
    for (;;) {
        const std::size_t got = walker.ReadData(buffer.data(), buffer.size());
        if (got == 0) break;
        copy.Write(buffer.data(), got);
    }
}

}  // namespace

bool KIVUnpack(const std::string& archive, const std::string& destination, ProgressBar* bar, UnpackReport* report,
               const MemberNameCodec* names) {
    if (destination == "0" || !FileExists(archive)) return false;
    UnpackReport local;
    UnpackReport& result = report ? *report : local;
    result = UnpackReport();

    FileStream input(archive, FileStream::Mode::OpenRead);
    try {
        ArchiveWalker walker(input);
        for (;;) {
            const ArchiveWalker::Step step = walker.Next();
            if (step == ArchiveWalker::Step::End) break;
            if (step == ArchiveWalker::Step::NameTooLong) {
                result.failure = "a member name is longer than 260 bytes";
                return false;
            }
            const std::string& name = walker.Name();
            std::string problem = MemberNameProblem(name);
            std::string fileName = name;
            if (problem.empty() && names) names->ToLocalName(name, fileName, problem);
            if (!problem.empty()) {
                result.notExpanded.push_back({name, problem});
                continue;
            }
            const std::string temporaryName = NewTempFileName();
            if (temporaryName == "0") {
                result.notExpanded.push_back({name, "no temporary file could be made"});
                continue;
            }
            TemporaryMemberFile temporary(temporaryName);
            CopyMemberData(walker, temporary.path());
            walker.FinishMember();

            // An older file of this name must never pass for the member.
            const std::string target = destination + fileName;
            if (FileExists(target) && !RemoveFile(target)) {
                result.notExpanded.push_back({name, "the existing file of that name could not be replaced"});
                continue;
            }
            if (DecompressFile(temporary.path(), target, bar)) result.expanded.push_back(name);
            else result.notExpanded.push_back({name, "its data is damaged or incomplete, or the file could not be written"});
        }
        result.endedEarly = walker.EndedEarly();
        return true;
    } catch (const Exception& error) {
        result.failure = error.Message();
    } catch (const std::bad_alloc&) {
        result.failure = "out of memory";
    }
    return false;
}
