#include "platform/WindowsTextDecoder.h"

#include <windows.h>

namespace {

const wchar_t ReplacementCharacter = 0xFFFD;

// The UTF-16 of bytes when all of them are defined in the code page; false otherwise.
bool StrictWide(const char* bytes, int count, UINT codePage, std::wstring& wide) {
    DWORD flags = MB_ERR_INVALID_CHARS;
    int length = MultiByteToWideChar(codePage, flags, bytes, count, nullptr, 0);
    // Some code pages (the ISO 2022 ones, the symbol one) take no flags at all.
    if (length == 0 && GetLastError() == ERROR_INVALID_FLAGS) {
        flags = 0;
        length = MultiByteToWideChar(codePage, flags, bytes, count, nullptr, 0);
    }
    if (length == 0) return false;
    wide.assign(static_cast<std::size_t>(length), L'\0');
    return MultiByteToWideChar(codePage, flags, bytes, count, &wide[0], length) == length;
}

// A byte the code page does not define becomes U+FFFD, a character at a time, and the
// rest is read on.
std::wstring Wide(const std::string& bytes, UINT codePage) {
    std::wstring wide;
    if (bytes.empty() || StrictWide(bytes.data(), static_cast<int>(bytes.size()), codePage, wide)) return wide;
    wide.clear();
    for (std::size_t at = 0; at < bytes.size();) {
        const bool pair = IsDBCSLeadByteEx(codePage, static_cast<BYTE>(bytes[at])) && at + 1 < bytes.size();
        std::wstring piece;
        if (StrictWide(bytes.data() + at, pair ? 2 : 1, codePage, piece)) {
            wide += piece;
            at += pair ? 2 : 1;
        } else {
            wide += ReplacementCharacter;
            ++at;
        }
    }
    return wide;
}

std::string Utf8(const std::wstring& wide) {
    if (wide.empty()) return std::string();
    const int length = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0, nullptr, nullptr);
    std::string text(static_cast<std::size_t>(length), '\0');
    if (length > 0)
        WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), &text[0], length, nullptr, nullptr);
    return text;
}

}  // namespace

WindowsTextDecoder::WindowsTextDecoder(int defaultCodePage)
    : defaultCodePage_(defaultCodePage != 0 && IsValidCodePage(static_cast<UINT>(defaultCodePage)) ? defaultCodePage
                                                                                                   : static_cast<int>(GetACP())) {}

std::string WindowsTextDecoder::ToUtf8(const std::string& bytes, int codePage) const {
    const bool known = codePage != 0 && IsValidCodePage(static_cast<UINT>(codePage));
    return Utf8(Wide(bytes, static_cast<UINT>(known ? codePage : defaultCodePage_)));
}
