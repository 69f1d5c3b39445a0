#pragma once

#include "archive/MemberNameCodec.h"
#include "cli/IconvDescriptor.h"

#include <memory>
#include <string>

// Converts names between the encoding of this system's locale (file names as the
// file system and the terminal take them) and a Windows code page (member names).
// Every name passes through Unicode, so that a refusal can say which side lacks which
// character; nothing is ever replaced or dropped.
class IconvNameCodec : public MemberNameCodec {
public:
    // localEncoding as nl_langinfo(CODESET) names it; codePage a Windows code page
    // number. Null, with the reason, when iconv knows one of the two encodings not.
    static std::unique_ptr<IconvNameCodec> Open(const std::string& localEncoding, unsigned codePage,
                                                std::string& problem);

    bool ToMemberName(const std::string& localName, std::string& memberName, std::string& problem) const override;
    // Refuses a name that would hold a control character or a "/" on this system.
    bool ToLocalName(const std::string& memberName, std::string& localName, std::string& problem) const override;

private:
    IconvNameCodec(const std::string& localEncoding, unsigned codePage);
    std::string Shown(const std::string& unicode, std::size_t offset) const;

    std::string localEncoding_;
    unsigned codePage_;
    IconvDescriptor localToUnicode_;
    IconvDescriptor unicodeToCodePage_;
    IconvDescriptor codePageToUnicode_;
    IconvDescriptor unicodeToLocal_;
};
