#pragma once

#include "archive/MemberCompression.h"
#include "archive/ZlibStreams.h"

#include <cstdint>
#include <memory>
#include <string>

// Why a member's data does not make a sound member.
enum class MemberFault {
    None,
    NotBestCompression,  // it does not begin 78 DA
    Missing,             // fewer than two bytes
    Damaged,             // invalid deflate data or an Adler-32 that does not match
    CutShort,            // the data ended before the stream did
    TooLarge,            // it expands to more bytes than a member can hold
};

struct MemberVerdict {
    MemberFault fault = MemberFault::None;
    // zlib's own words for damaged data.
    std::string detail;
    // The bytes handed to the sink: for TooLarge the most a member can hold.
    std::uint64_t expandedSize = 0;

    bool Sound() const { return fault == MemberFault::None; }
    // A sentence for the user; empty for a sound member.
    std::string Describe() const;
};

// The one judge of a member's data, for the read-back after writing, for "kiv test" and
// for extraction: the data is expanded and handed to the sink as it comes, and it is
// sound only when it begins 78 DA and its zlib stream ended with a matching Adler-32
// within MaxMemberSize bytes. The archive stores no expanded size, so a few megabytes
// could expand to terabytes: expansion stops at the first byte past that size, and
// nothing past it reaches the sink. Nothing reaches the sink from data that does not
// begin 78 DA. What the sink raises (a full disk) is raised to the caller.
MemberVerdict ExpandMember(const ByteSource& data, const ByteSink& sink);

// ExpandMember for one member after another, with one zlib stream and one output block
// for all of them: setting those up for each member costs more than expanding a chat
// file. One thread at a time.
class MemberExpander {
public:
    // A smaller largest size lets the tests and the fuzzer reach it with small data.
    explicit MemberExpander(std::uint64_t largestSize = MaxMemberSize);
    MemberVerdict Expand(const ByteSource& data, const ByteSink& sink);

private:
    std::uint64_t largestSize_;
    Inflater inflater_;
    std::unique_ptr<std::uint8_t[]> block_;
};
