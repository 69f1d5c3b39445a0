#include "cli/PrintableName.h"

namespace {

// The length of a well-formed UTF-8 sequence of two to four bytes at the position, 0 otherwise.
std::size_t Utf8SequenceLength(const std::string& text, std::size_t at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    const std::size_t length = lead >= 0xC2 && lead <= 0xDF ? 2 : lead >= 0xE0 && lead <= 0xEF ? 3 : lead >= 0xF0 && lead <= 0xF4 ? 4 : 0;
    if (length == 0 || at + length > text.size()) return 0;
    for (std::size_t i = 1; i < length; ++i)
        if ((byte(at + i) & 0xC0) != 0x80) return 0;
    return length;
}

}  // namespace

std::string PrintableName(const std::string& name) {
    std::string shown;
    for (std::size_t at = 0; at < name.size();) {
        const std::size_t sequence = Utf8SequenceLength(name, at);
        if (sequence > 0) {
            // U+0080 to U+009F, the C1 controls, are C2 80 to C2 9F.
            const bool control = static_cast<unsigned char>(name[at]) == 0xC2 && static_cast<unsigned char>(name[at + 1]) <= 0x9F;
            shown += control ? std::string("?") : name.substr(at, sequence);
            at += sequence;
            continue;
        }
        const unsigned char c = static_cast<unsigned char>(name[at]);
        shown += c < 0x20 || (c >= 0x7F && c <= 0x9F) ? '?' : name[at];
        ++at;
    }
    return shown;
}
