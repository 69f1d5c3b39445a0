#pragma once

#include "cli/IconvDescriptor.h"
#include "platform/TextDecoder.h"

#include <string>

// Stored texts decoded by iconv, natively. One decoder serves one thread: iconv's
// descriptors keep state between calls.
class IconvTextDecoder final : public TextDecoder {
public:
    // The databases of the messenger were mostly written on Western European Windows.
    static constexpr int WesternCodePage = 1252;

    explicit IconvTextDecoder(int defaultCodePage = WesternCodePage);

    // A code page iconv does not know is read as the default one.
    std::string ToUtf8(const std::string& bytes, int codePage = 0) const override;
    int DefaultCodePage() const override { return defaultCodePage_; }

private:
    std::string Decode(const IconvDescriptor& descriptor, const std::string& bytes) const;

    int defaultCodePage_;
    IconvDescriptor fromDefault_;
};
