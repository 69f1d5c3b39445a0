// libFuzzer target, all in memory: any bytes as an archive, walked by ArchiveWalker with
// every member judged by a MemberExpander as extraction judges it. The walk must find
// the members, their data and the archive's early end exactly where a walk of our own
// over the bytes finds them, and never read past a member's data; each verdict must
// agree with zlib's own expansion of that data. The largest member is small here, so
// that inputs of a few KB pass it.
#include "archive/ArchiveWalker.h"
#include "archive/MemberExpansion.h"
#include "platform/MemoryInput.h"
#include "ZlibExpansion.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr std::size_t LargestMember = 64 * 1024;

void Require(bool condition) {
    if (!condition) std::abort();
}

struct OwnMember {
    std::string name;
    std::uint32_t dataSize = 0;
    // What of the data the bytes hold.
    std::string data;
};

struct OwnWalk {
    std::vector<OwnMember> members;
    bool nameTooLong = false;
    bool endedEarly = false;
};

// The framing as the packer writes it, walked as the format is read: each header counts
// the members, and the count of the header read last says whether another follows. A
// first header the bytes cut short reads as zeros; a member needs its whole name and at
// least one byte after it; its data and the separators after it may be cut short.
OwnWalk WalkOurselves(const std::uint8_t* bytes, std::size_t size) {
    const auto uint32At = [&](std::uint64_t at) {
        std::uint32_t value = 0;
        for (int i = 3; i >= 0; --i) value = value << 8 | (at + i < size ? bytes[at + i] : 0u);
        return value;
    };
    OwnWalk walk;
    std::uint64_t at = 0;
    std::uint32_t count = uint32At(5);
    for (std::uint32_t k = 0; k < count; ++k) {
        if (k > 0) {
            if (at + 17 > size) {
                walk.endedEarly = true;
                break;
            }
            count = uint32At(at + 5);
        }
        const std::uint32_t dataSize = uint32At(at + 9), nameLength = uint32At(at + 13);
        if (nameLength > ArchiveWalker::MaxNameLength) {
            walk.nameTooLong = true;
            break;
        }
        const std::uint64_t name = at + 17, dataAt = name + nameLength + 2, dataEnd = dataAt + dataSize;
        if (name + nameLength >= size) {
            walk.endedEarly = true;
            break;
        }
        OwnMember member;
        member.name.assign(reinterpret_cast<const char*>(bytes + name), nameLength);
        member.dataSize = dataSize;
        if (dataAt < size) member.data.assign(reinterpret_cast<const char*>(bytes + dataAt), std::min<std::uint64_t>(dataEnd, size) - dataAt);
        if (dataEnd > size) walk.endedEarly = true;
        walk.members.push_back(member);
        at = dataEnd + 2;
    }
    return walk;
}

bool BeginsWith(const std::string& text, const std::string& start) { return text.compare(0, start.size(), start) == 0; }

// The verdict on the data, and the bytes handed out, as zlib's own expansion has them.
void CheckVerdict(const std::string& data, const MemberVerdict& verdict, const std::string& handed) {
    Require(verdict.expandedSize == handed.size());
    Require(verdict.Sound() == verdict.Describe().empty());
    if (data.size() < 2) {
        Require(verdict.fault == MemberFault::Missing && handed.empty());
        return;
    }
    if (data[0] != '\x78' || data[1] != '\xDA') {
        Require(verdict.fault == MemberFault::NotBestCompression && handed.empty());
        return;
    }
    std::string expanded;
    switch (ExpandZlibStreamUpTo(data, LargestMember, expanded)) {
    case ZlibEnd::Complete:
        Require(verdict.fault == MemberFault::None && handed == expanded);
        break;
    case ZlibEnd::CutShort:
        Require(verdict.fault == MemberFault::CutShort && handed == expanded);
        break;
    case ZlibEnd::Damaged:
        // What came out in the step that met the damage is never handed on.
        Require(verdict.fault == MemberFault::Damaged && !verdict.detail.empty() && BeginsWith(expanded, handed));
        break;
    case ZlibEnd::PastMost:
        Require(verdict.fault == MemberFault::TooLarge && handed == expanded.substr(0, LargestMember));
        break;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const OwnWalk expected = WalkOurselves(data, size);
    MemoryInput input(data, size);
    ArchiveWalker walker(input);
    MemberExpander expander(LargestMember);
    std::size_t k = 0;
    ArchiveWalker::Step step;
    for (; (step = walker.Next()) == ArchiveWalker::Step::Member; ++k) {
        Require(k < expected.members.size());
        const OwnMember& member = expected.members[k];
        Require(walker.Name() == member.name && walker.DataSize() == member.dataSize);
        std::string read, handed;
        const MemberVerdict verdict = expander.Expand(
            [&](void* buffer, std::size_t capacity) {
                const std::size_t got = walker.ReadData(buffer, capacity);
                read.append(static_cast<const char*>(buffer), got);
                return got;
            },
            [&](const std::uint8_t* bytes, std::size_t count) { handed.append(reinterpret_cast<const char*>(bytes), count); });
        CheckVerdict(member.data, verdict, handed);
        // Every other member is read to the end of its data; the rest are passed over
        // where the judge stopped, as extraction does.
        if (k % 2 == 0) {
            char buffer[512];
            for (std::size_t got; (got = walker.ReadData(buffer, sizeof buffer)) > 0;) read.append(buffer, got);
            Require(read == member.data);
        } else {
            Require(BeginsWith(member.data, read));
        }
    }
    Require(k == expected.members.size());
    Require((step == ArchiveWalker::Step::NameTooLong) == expected.nameTooLong);
    Require(walker.EndedEarly() == expected.endedEarly);
    return 0;
}
