#include "cli/IconvTextDecoder.h"

#include "history/Utf8Text.h"

namespace {

std::string CodePageEncoding(int codePage) { return "CP" + std::to_string(codePage); }

}  // namespace

IconvTextDecoder::IconvTextDecoder(int defaultCodePage)
    : defaultCodePage_(defaultCodePage), fromDefault_("UTF-8", CodePageEncoding(defaultCodePage)) {}

std::string IconvTextDecoder::ToUtf8(const std::string& bytes, int codePage) const {
    if (codePage == 0 || codePage == defaultCodePage_ || bytes.empty()) return Decode(fromDefault_, bytes);
    const IconvDescriptor other("UTF-8", CodePageEncoding(codePage));
    return Decode(other ? other : fromDefault_, bytes);
}

// iconv stops at a byte the code page does not define: it becomes U+FFFD and the rest is
// converted on.
std::string IconvTextDecoder::Decode(const IconvDescriptor& descriptor, const std::string& bytes) const {
    std::string text;
    const char* in = bytes.data();
    std::size_t left = bytes.size();
    while (!descriptor.ConvertSome(in, left, text)) {
        AppendUtf8(text, 0xFFFD);
        ++in;
        --left;
    }
    return text;
}
