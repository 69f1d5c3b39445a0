#pragma once

#include "archive/KIVHeader.h"

#include <cstdint>
#include <string>

class FileStream;

// Walks the members of an open archive in order. The count of members is taken from
// the header read most recently; the framing bytes are never compared. The walk ends
// at the end of the file, so a damaged count or length cannot make it run on.
class ArchiveWalker {
public:
    static constexpr std::uint32_t MaxNameLength = 260;

    enum class Step { Member, End, NameTooLong };

    explicit ArchiveWalker(FileStream& archive);

    // Reads the next header and name and stands at the member's data.
    Step Next();
    const std::string& Name() const { return name_; }
    std::uint32_t DataSize() const { return header_.DataSize; }
    // Reads the member's data in order; 0 at its end or at the end of the file.
    std::size_t ReadData(void* buffer, std::size_t capacity);
    // Passes over what is left of the data and the separator after it.
    void FinishMember();
    // True when the archive ended before all its members were complete.
    bool EndedEarly() const { return endedEarly_; }

private:
    FileStream& archive_;
    std::uint64_t size_;
    KIVHeader header_;
    std::uint32_t index_ = 0;
    std::uint32_t dataLeft_ = 0;
    bool inMember_ = false;
    bool endedEarly_ = false;
    std::string name_;
};
