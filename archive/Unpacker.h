#pragma once

#include <string>
#include <vector>

class MemberNameCodec;
class ProgressBar;

struct MemberProblem {
    std::string name;
    std::string reason;
};

struct UnpackReport {
    std::vector<std::string> expanded;
    std::vector<MemberProblem> notExpanded;
    // The file ended before all the members its headers announce.
    bool endedEarly = false;
    // Set when the call failed as a whole (result false after the archive was opened).
    std::string failure;
};

// Expands every member of the archive into the destination directory, whose text must
// end with its separator. False when refused at the start or when the walk fails;
// members that could not be expanded are listed in the report. An archive that exists
// but cannot be opened raises Exception. Member names are converted to file names by
// names when given, and used byte for byte otherwise.
bool KIVUnpack(const std::string& archive, const std::string& destination, ProgressBar* bar,
               UnpackReport* report = nullptr, const MemberNameCodec* names = nullptr);
// A new empty file "BVK..." in the system temporary directory; "0" when none can be made.
std::string NewTempFileName();
