#pragma once

#include <string>

// Small routines over UTF-8 text, which every output writes.

// True when the bytes are well-formed UTF-8 (no overlong forms, surrogates or values
// past U+10FFFF).
bool IsValidUtf8(const std::string& text);

// Appends the UTF-8 of a code point; a surrogate or a value past U+10FFFF appends U+FFFD.
void AppendUtf8(std::string& text, char32_t codePoint);

// The replacement character, for what could not be read.
inline constexpr const char* ReplacementCharacter = "\xEF\xBF\xBD";

// Text as the outputs show it: "\r\n" and a lone "\r" become "\n", and the control
// characters no page or file should carry (all below U+0020 but tab and line feed, and
// U+007F) become U+FFFD, so that nothing disappears unseen.
std::string ShownText(const std::string& utf8);
