#pragma once

#include "archive/MemberCompression.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class CancelRequest;
class MemberNameCodec;
class ProgressBar;

struct MemberProblem {
    std::string name;
    std::string reason;
};

// A member now in the destination, and the path of its file.
struct ExpandedMember {
    std::string member;
    std::string file;
};

struct UnpackReport {
    // The members now in the destination, in archive order.
    std::vector<ExpandedMember> expanded;
    std::vector<MemberProblem> notExpanded;
    // The file ended before all the members its headers announce.
    bool endedEarly = false;
    // The user asked the extraction to stop: the members after those expanded were not looked at.
    bool cancelled = false;
    // Set when the call failed as a whole (result false after the archive was opened):
    // the member it was expanding, if any, and the cause in the system's words.
    std::string failure;
};

struct UnpackOptions {
    // Makes file names from member names; without one they are taken byte for byte.
    const MemberNameCodec* names = nullptr;
    // Spreads the files over numbered subfolders of the destination, this many members to
    // a folder; 0 puts all of them in the destination itself. Only for an empty folder of
    // the caller's own: each member is then written under its name at once (removed again
    // when it proves damaged) rather than beside it first, except one whose name an earlier
    // member took. Under Wine making a file reads the whole folder it goes in, so
    // thousands of files in one folder take time growing with the square of their number.
    std::size_t filesPerFolder = 0;
    // Asked before each member: a request stops the extraction there (cancelled).
    CancelRequest* cancel = nullptr;
    // The most bytes a member may expand to; a smaller size lets the tests reach it with
    // small data.
    std::uint64_t largestMember = MaxMemberSize;
    // The bar shows the whole extraction, by the bytes of the archive read, and ends full;
    // otherwise each member from 0 by its own bytes (the window's way).
    bool wholeArchiveOnBar = false;
};

// Expands every member of the archive into the destination directory, whose text must
// end with its separator. Each member is expanded into a new, uniquely named file in a
// private folder made there (removed when done) and moved over its name only once its
// stream ended with a matching Adler-32, so a file
// of that name stays as it was when the member is damaged, refused or cannot be written,
// and a link of that name is replaced, never followed. A member whose file would be the
// archive itself is not expanded. What killed runs left in the destination is removed
// first. False when refused at the start
// or when the walk fails; members that could not be expanded are listed in the report.
// An archive that exists but cannot be opened raises Exception. The bar shows which
// member of how many is being expanded. Stopped at a request, it keeps the members
// expanded before and leaves nothing of the others.
bool KIVUnpack(const std::string& archive, const std::string& destination, ProgressBar* bar,
               UnpackReport* report = nullptr, const UnpackOptions& options = {});
// A new empty file "BVK..." in the system temporary directory; "0" when none can be made.
std::string NewTempFileName();
