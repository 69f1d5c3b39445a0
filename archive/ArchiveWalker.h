#pragma once

#include "archive/KIVHeader.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class InputStream;
class MemberNameCodec;

// A member as the walk hands it on.
struct WalkedMember {
    std::string name;      // as stored
    std::string fileName;  // the bare file name this system gives it
    // Why the name cannot serve as a file name here; empty when it can.
    std::string problem;
};

// Walks the members of an open archive, or of its bytes in memory, in order. The count
// of members is taken from the header read most recently; the framing bytes never change
// the walk, but what differs from the framing the packer writes is noted for "kiv test".
// The walk ends at the end of the file, so a damaged count or length cannot make it run on.
class ArchiveWalker {
public:
    static constexpr std::uint32_t MaxNameLength = 260;

    enum class Step { Member, End, NameTooLong };

    explicit ArchiveWalker(InputStream& archive);

    // The one walk of the extraction, "kiv test" and the export: each member in order is
    // handed to take, the walker standing at its data, which take may read or leave; false
    // from take stops the walk. names (null: byte for byte) gives the file names. Returns
    // why the walk could not go on, or empty when it reached the end.
    std::string Walk(const MemberNameCodec* names, const std::function<bool(const WalkedMember&)>& take);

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
