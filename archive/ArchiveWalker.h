#pragma once

#include "archive/KIVHeader.h"

#include <cstdint>
#include <string>
#include <vector>

class InputStream;

// Walks the members of an open archive, or of its bytes in memory, in order. The count
// of members is taken from the header read most recently; the framing bytes never change
// the walk, but what differs from the framing the packer writes is noted for "kiv test".
// The walk ends at the end of the file, so a damaged count or length cannot make it run on.
class ArchiveWalker {
public:
    static constexpr std::uint32_t MaxNameLength = 260;

    enum class Step { Member, End, NameTooLong };

    explicit ArchiveWalker(InputStream& archive);

    // Reads the next header and name and stands at the member's data.
    Step Next();
    const std::string& Name() const { return name_; }
    std::uint32_t DataSize() const { return header_.DataSize; }
    // The count of members the header read most recently announces.
    std::uint32_t MemberCount() const { return header_.MemberCount; }
    // Reads the member's data in order; 0 at its end or at the end of the file.
    std::size_t ReadData(void* buffer, std::size_t capacity);
    // Passes over what is left of the data and the separator after it.
    void FinishMember();
    // True when the archive ended before all its members were complete.
    bool EndedEarly() const { return endedEarly_; }
    // Where the framing differs from what the packer writes: magic, version, reserved
    // byte, separators, and the same member count in every header.
    const std::vector<std::string>& FramingProblems() const { return framingProblems_; }

private:
    void CheckHeader(const KIVHeaderBytes& bytes);
    // Reads a separator, noting bytes other than 00 00.
    void PassSeparator(const char* where, std::uint32_t member);
    void NoteFraming(const std::string& problem);

    InputStream& archive_;
    std::uint64_t size_;
    KIVHeader header_;
    std::uint32_t firstCount_ = 0;
    std::uint32_t index_ = 0;
    std::uint32_t dataLeft_ = 0;
    bool inMember_ = false;
    bool endedEarly_ = false;
    std::string name_;
    std::vector<std::string> framingProblems_;
};
