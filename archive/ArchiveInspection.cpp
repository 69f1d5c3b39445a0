/*
 * Reads an archive through ArchiveWalker without writing anything. For each member it records the
 * name and stored size, and with checkStreams it also expands the data in memory to judge it. The
 * walker's framing notes are gathered. When the walk ended normally, any bytes after the last
 * member are reported as well.
 */
#include "archive/ArchiveInspection.h"

#include "archive/ArchiveWalker.h"
#include "archive/MemberExpansion.h"
#include "platform/FileStream.h"

namespace {

// After a complete walk the stream stands just past the last separator, so any remaining bytes are
// extra; a size of 1000 at position 990 gives "10 bytes follow the last member".
std::string TrailingBytesProblem(FileStream& archive) {
    const std::uint64_t position = archive.Position();
    const std::uint64_t size = archive.Size();
    if (position >= size) return std::string();
    std::string text = std::to_string(size - position) + " bytes follow the last member";
    char start[5] = {};
    // Reads five bytes after the last member; if they match a header's opening, a member count
    // that is too low has hidden further members.
    if (archive.Read(start, sizeof start) == sizeof start && std::string(start, 5) == std::string("KIV\x01\x00", 5))
        text += "; they begin like a member's header, so the member count hides members";
    return text;
}

}  // namespace

ArchiveInspection InspectArchive(const std::string& path, bool checkStreams, std::uint64_t largestMember) {
    FileStream archive(path, FileStream::Mode::OpenRead);
    ArchiveInspection result;
    ArchiveWalker walker(archive);
    MemberExpander expander(largestMember);
    // A null codec makes the names byte for byte.
    result.failure = walker.Walk(nullptr, [&](const WalkedMember& walked) {
        InspectedMember member;
        member.name = walked.name;
        member.storedSize = walker.DataSize();
        if (checkStreams) {
            member.problem = walked.problem;
            // The sink discards the expanded bytes; only the verdict, with its size and fault, is
            // kept.
            const MemberVerdict verdict = expander.Expand(
                [&walker](void* buffer, std::size_t capacity) { return walker.ReadData(buffer, capacity); },
                [](const std::uint8_t*, std::size_t) {});
            member.expandedSize = verdict.expandedSize;
            member.tooLarge = verdict.fault == MemberFault::TooLarge;
            // A name problem found by the walk takes precedence over the stream's verdict.
            if (member.problem.empty()) member.problem = verdict.Describe();
        }
        result.members.push_back(member);
        // Always true, so every member the walker reaches is inspected.
        return true;
    });
    result.endedEarly = walker.EndedEarly();
    result.framingProblems = walker.FramingProblems();
    // Trailing bytes are checked only after a normal end. After an early end or a failure, the
    // position does not mark the end of the last member.
    if (!result.endedEarly && result.failure.empty()) {
        const std::string trailing = TrailingBytesProblem(archive);
        if (!trailing.empty()) result.framingProblems.push_back(trailing);
    }
    return result;
}
