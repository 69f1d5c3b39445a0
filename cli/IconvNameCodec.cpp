/*
 * Implements the native member name codec with four iconv conversions, all passing through
 * UTF-32LE. ToMemberName goes from the locale to Unicode to the code page, and ToLocalName goes
 * back the other way. Open refuses the codec when any descriptor failed and says which side iconv
 * lacks. Fixed four-byte characters let a failing byte offset be rounded to its character, which
 * the problem texts print with its code point.
 */
#include "cli/IconvNameCodec.h"

#include <cstdio>

namespace {

// Names pass through Unicode as UTF-32 little-endian, four bytes a character.
const char* const UnicodeEncoding = "UTF-32LE";

// Code page 1251 becomes "CP1251"; whether iconv knows that name decides whether Open succeeds.
std::string CodePageEncoding(unsigned codePage) { return "CP" + std::to_string(codePage); }

std::string CodePoint(char32_t c) {
    char text[16];
    std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(c));
    return text;
}

char32_t CharacterAt(const std::string& unicode, std::size_t offset) {
    // Rounds the offset down to its character: offset 9 reads bytes 8 to 11, with byte 11 as the
    // most significant, as UTF-32LE stores it.
    const std::size_t start = offset / 4 * 4;
    char32_t c = 0;
    for (std::size_t i = 4; i-- > 0;) c = (c << 8) | static_cast<unsigned char>(unicode[start + i]);
    return c;
}

// C0 controls, DEL and the C1 range all count as control characters.
bool IsControl(char32_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }

// Only these three spellings count as UTF-8; any other encoding name gets the hint about a UTF-8
// locale.
bool IsUtf8(const std::string& encoding) { return encoding == "UTF-8" || encoding == "utf8" || encoding == "UTF8"; }

}  // namespace

IconvNameCodec::IconvNameCodec(const std::string& localEncoding, unsigned codePage)
    : localEncoding_(localEncoding), codePage_(codePage), localToUnicode_(UnicodeEncoding, localEncoding),
      unicodeToCodePage_(CodePageEncoding(codePage), UnicodeEncoding),
      codePageToUnicode_(UnicodeEncoding, CodePageEncoding(codePage)), unicodeToLocal_(localEncoding, UnicodeEncoding) {}

std::unique_ptr<IconvNameCodec> IconvNameCodec::Open(const std::string& localEncoding, unsigned codePage,
                                                     std::string& problem) {
    // The constructor cannot fail; each descriptor keeps its own iconv_open result, which the
    // checks below read.
    std::unique_ptr<IconvNameCodec> codec(new IconvNameCodec(localEncoding, codePage));
    if (!codec->localToUnicode_ || !codec->unicodeToLocal_) {
        problem = "this system cannot convert names from and to the locale's encoding " + localEncoding;
        return nullptr;
    }
    if (!codec->unicodeToCodePage_ || !codec->codePageToUnicode_) {
        problem = "this system does not know code page " + std::to_string(codePage);
        return nullptr;
    }
    return codec;
}

bool IconvNameCodec::ToMemberName(const std::string& localName, std::string& memberName, std::string& problem) const {
    std::string unicode;
    std::size_t failedAt = 0;
    // Said after the packer's own words for a name left out, so it names only the cause.
    if (!localToUnicode_.Convert(localName, unicode, failedAt)) {
        problem = "it is not valid text in the locale's encoding " + localEncoding_ +
                  (IsUtf8(localEncoding_) ? std::string() : " (a UTF-8 locale such as C.UTF-8 may read it)");
        return false;
    }
    // Here failedAt is a byte offset into the UTF-32 text, which Shown rounds to its character;
    // npos means iconv changed a character without saying where.
    if (!unicodeToCodePage_.Convert(unicode, memberName, failedAt)) {
        problem = "code page " + std::to_string(codePage_) +
                  (failedAt != std::string::npos ? " lacks " + Shown(unicode, failedAt) : " cannot hold all of it") +
                  "; another --code-page may hold it";
        return false;
    }
    return true;
}

// A character of a name, as the terminal can show it, with its code point.
std::string IconvNameCodec::Shown(const std::string& unicode, std::size_t offset) const {
    const std::size_t start = offset / 4 * 4;
    std::string text;
    std::size_t unused = 0;
    const std::string codePoint = CodePoint(CharacterAt(unicode, start));
    // Falls back to the bare code point when the locale cannot write the character or when it is a
    // control character.
    if (!unicodeToLocal_.Convert(unicode.substr(start, 4), text, unused) || IsControl(CharacterAt(unicode, start)))
        return codePoint;
    return "\"" + text + "\" (" + codePoint + ")";
}

bool IconvNameCodec::ToLocalName(const std::string& memberName, std::string& localName, std::string& problem) const {
    std::string unicode;
    std::size_t failedAt = 0;
    if (!codePageToUnicode_.Convert(memberName, unicode, failedAt)) {
        problem = "its name cannot be read in code page " + std::to_string(codePage_);
        // Here failedAt indexes the member name's own bytes, so the byte can be printed; a value
        // equal to the size means the name ended mid-character, and npos adds nothing.
        if (failedAt < memberName.size()) {
            char byte[8];
            std::snprintf(byte, sizeof byte, "0x%02X", static_cast<unsigned char>(memberName[failedAt]));
            problem += ": it holds the byte " + std::string(byte) + ", which the code page does not define";
        } else if (failedAt == memberName.size()) {
            problem += ": it ends in the middle of a character";
        }
        problem += "; another --code-page may read it";
        return false;
    }
    // Checked in Unicode, before the local conversion, so a control character or "/" is refused
    // whatever the locale's encoding.
    for (std::size_t offset = 0; offset < unicode.size(); offset += 4) {
        const char32_t c = CharacterAt(unicode, offset);
        if (IsControl(c)) {
            problem = "its name holds the control character " + CodePoint(c);
            return false;
        }
        if (c == '/') {
            problem = "its name holds \"/\", which separates folders on this system";
            return false;
        }
    }
    if (!unicodeToLocal_.Convert(unicode, localName, failedAt)) {
        problem = "its name cannot be written in the locale's encoding " + localEncoding_;
        // failedAt is an offset into the UTF-32 text here, so CharacterAt finds the character the
        // locale lacks.
        if (failedAt != std::string::npos) problem += ": it lacks " + CodePoint(CharacterAt(unicode, failedAt));
        if (!IsUtf8(localEncoding_)) problem += " (a UTF-8 locale such as C.UTF-8 can write it)";
        return false;
    }
    return true;
}
