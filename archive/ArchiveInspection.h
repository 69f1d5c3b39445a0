#pragma once

#include "archive/MemberCompression.h"

#include <cstdint>
#include <string>
#include <vector>

struct InspectedMember {
    std::string name;
    std::uint32_t storedSize = 0;
    // Filled when the streams are checked: empty for a sound member.
    std::string problem;
    std::uint64_t expandedSize = 0;
    // The data expands past the largest member; expandedSize is then that size.
    bool tooLarge = false;
};

struct ArchiveInspection {
    std::vector<InspectedMember> members;
    bool endedEarly = false;
    // Set when the walk could not go on (a header it cannot hold).
    std::string failure;
    // Where the framing differs from what the packer writes, bytes after the last member
    // included. Extraction reads such archives all the same.
    std::vector<std::string> framingProblems;
};

// Reads an archive without writing anything. With checkStreams every member's stream
// is expanded in memory and its end and Adler-32 checked. Raises Exception when the
// archive cannot be opened. A smaller largest member size lets the tests reach it with
// small data.
ArchiveInspection InspectArchive(const std::string& path, bool checkStreams, std::uint64_t largestMember = MaxMemberSize);
