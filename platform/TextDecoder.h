#pragma once

#include <string>

// Turns stored text, written in a Windows code page, into UTF-8 for every output.
class TextDecoder {
public:
    virtual ~TextDecoder() = default;
    // The UTF-8 of bytes written in codePage (0: DefaultCodePage()). A byte the code page
    // does not define becomes U+FFFD; nothing is dropped silently.
    virtual std::string ToUtf8(const std::string& bytes, int codePage = 0) const = 0;
    virtual int DefaultCodePage() const = 0;
};
