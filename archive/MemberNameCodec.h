#pragma once

#include <string>

// Member names are bytes of an ANSI code page, while the file system at hand may spell
// names in another encoding. A codec converts a bare name in both directions and tells
// why when a name cannot be carried across without loss. Where no codec is given, names
// are used byte for byte (the Windows build, whose file names are ANSI already).
class MemberNameCodec {
public:
    virtual ~MemberNameCodec() = default;
    // The member name for a file's bare name on this system; false, with the reason, when
    // the name cannot be written in the archive's code page.
    virtual bool ToMemberName(const std::string& localName, std::string& memberName, std::string& problem) const = 0;
    // The bare name on this system for a member name; false, with the reason, when it has none.
    virtual bool ToLocalName(const std::string& memberName, std::string& localName, std::string& problem) const = 0;
};
