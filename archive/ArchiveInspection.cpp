#include "archive/ArchiveInspection.h"

#include "archive/ArchiveWalker.h"
#include "archive/MemberName.h"
#include "archive/ZlibStreams.h"
#include "platform/Exception.h"
#include "platform/FileStream.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

std::string CheckStream(ArchiveWalker& walker, std::uint64_t& expandedSize) {
    unsigned char signature[2] = {0, 0};
    std::size_t signatureBytes = 0;
    Inflater expander([&](void* buffer, std::size_t capacity) {
        const std::size_t got = walker.ReadData(buffer, capacity);
        const std::size_t take = std::min<std::size_t>(got, 2 - signatureBytes);
        std::memcpy(signature + signatureBytes, buffer, take);
        signatureBytes += take;
        return got;
    });
    std::vector<std::uint8_t> out(64 * 1024);
    try {
        for (;;) {
            const std::size_t produced = expander.Produce(out.data(), out.size());
            if (signatureBytes == 2 && (signature[0] != 0x78 || signature[1] != 0xDA))
                return "the data is not a best-compression zlib stream (it must begin 78 DA)";
            if (produced == 0) break;
            expandedSize += produced;
        }
    } catch (const Exception& error) {
        return std::string("the data is damaged: ") + error.Message();
    }
    if (signatureBytes < 2) return "the data is missing";
    if (!expander.StreamEnded()) return "the data is cut short";
    return std::string();
}

}  // namespace

ArchiveInspection InspectArchive(const std::string& path, bool checkStreams) {
    FileStream archive(path, FileStream::Mode::OpenRead);
    ArchiveInspection result;
    ArchiveWalker walker(archive);
    for (;;) {
        const ArchiveWalker::Step step = walker.Next();
        if (step == ArchiveWalker::Step::End) break;
        if (step == ArchiveWalker::Step::NameTooLong) {
            result.failure = "a member name is longer than 260 bytes";
            break;
        }
        InspectedMember member;
        member.name = walker.Name();
        member.storedSize = walker.DataSize();
        if (checkStreams) {
            member.problem = MemberNameProblem(member.name);
            const std::string streamProblem = CheckStream(walker, member.expandedSize);
            if (member.problem.empty()) member.problem = streamProblem;
        }
        result.members.push_back(member);
    }
    result.endedEarly = walker.EndedEarly();
    return result;
}
