/*
 * Checks, encodes and cleans UTF-8 text for the outputs, with no state shared between the three
 * routines. IsValidUtf8 walks the bytes one sequence at a time, picking the length from the lead
 * byte and rebuilding the code point from the continuation bytes. AppendUtf8 does the reverse,
 * writing one to four bytes per code point. ShownText works on the bytes as given and rewrites
 * only line ends and ASCII control bytes.
 */
#include "history/Utf8Text.h"

bool IsValidUtf8(const std::string& text) {
    const std::size_t size = text.size();
    for (std::size_t i = 0; i < size;) {
        const unsigned char lead = static_cast<unsigned char>(text[i]);
        if (lead < 0x80) {
            ++i;
            continue;
        }
        std::size_t length = 0;
        char32_t value = 0, least = 0;
        // Leads 0xC0 and 0xC1 are left out because they could only start overlong two-byte forms.
        // Leads past 0xF4 could only give values beyond U+10FFFF, so they fall to the rejecting
        // branch.
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            value = lead & 0x1F;
            least = 0x80;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            value = lead & 0x0F;
            least = 0x800;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            value = lead & 0x07;
            least = 0x10000;
        } else {
            return false;
        }
        // A sequence that the lead says runs past the end of the text is rejected before any
        // continuation byte is read.
        if (size - i < length) return false;
        for (std::size_t k = 1; k < length; ++k) {
            const unsigned char next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) return false;
            value = (value << 6) | (next & 0x3F);
        }
        // least catches the overlong three- and four-byte forms. For example, E0 80 80 decodes to
        // 0, which is below 0x800, so it is rejected.
        if (value < least || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return false;
        i += length;
    }
    return true;
}

void AppendUtf8(std::string& text, char32_t c) {
    // Such values get U+FFFD instead of bytes, so the output always passes IsValidUtf8.
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
        text += ReplacementCharacter;
    } else if (c < 0x80) {
        text += static_cast<char>(c);
    } else if (c < 0x800) {
        text += static_cast<char>(0xC0 | (c >> 6));
        text += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        // Worked example: U+20AC gives E2, then 0x80|0x02 = 82, then 0x80|0x2C = AC.
        text += static_cast<char>(0xE0 | (c >> 12));
        text += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        text += static_cast<char>(0xF0 | (c >> 18));
        text += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        text += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (c & 0x3F));
    }
}

std::string ShownText(const std::string& utf8) {
    std::string shown;
    shown.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const char c = utf8[i];
        if (c == '\r') {
            shown += '\n';
            // The line feed of a "\r\n" pair is skipped, so the pair yields one "\n", as a lone
            // "\r" does.
            if (i + 1 < utf8.size() && utf8[i + 1] == '\n') ++i;
        } else if ((static_cast<unsigned char>(c) < 0x20 && c != '\n' && c != '\t') || c == 0x7F) {
            shown += ReplacementCharacter;
        } else {
            shown += c;
        }
    }
    return shown;
}
