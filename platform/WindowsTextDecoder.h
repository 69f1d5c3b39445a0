#pragma once

#include "platform/TextDecoder.h"

#include <string>

// Stored texts decoded by Windows itself (MultiByteToWideChar, then UTF-8), in the code
// pages this system knows.
class WindowsTextDecoder final : public TextDecoder {
public:
    // 0: the system's ANSI code page, which wrote the databases of this machine.
    explicit WindowsTextDecoder(int defaultCodePage = 0);

    // A code page this system does not know is read as the default one.
    std::string ToUtf8(const std::string& bytes, int codePage = 0) const override;
    int DefaultCodePage() const override { return defaultCodePage_; }

private:
    int defaultCodePage_;
};
