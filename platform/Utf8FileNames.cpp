/*
 * Converts file names between UTF-8 and the system's spelling. On Windows the name passes through
 * UTF-16: bytes that are no UTF-8 are refused, and ToAnsiName judges whether the code page can
 * spell the result. Elsewhere the bytes pass through unchanged.
 */
#include "platform/Utf8FileNames.h"

#ifdef _WIN32
#include "platform/CodePageNames.h"

#include <windows.h>

namespace {

// False for bytes that are no UTF-8.
bool WideFromUtf8(const std::string& utf8, std::wstring& wide) {
    wide.clear();
    // Empty text is a valid, empty name, and MultiByteToWideChar would report 0 for it, which
    // reads as failure.
    if (utf8.empty()) return true;
    const int count = static_cast<int>(utf8.size());
    // The first call only measures. With MB_ERR_INVALID_CHARS, a bad byte makes the call fail with
    // 0 instead of becoming U+FFFD.
    const int length = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), count, nullptr, 0);
    if (length <= 0) return false;
    wide.assign(static_cast<std::size_t>(length), L'\0');
    return MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), count, wide.data(), length) == length;
}

}  // namespace

bool SystemFileName(const std::string& utf8, std::string& name) {
    std::wstring wide;
    return WideFromUtf8(utf8, wide) && ToAnsiName(wide, name);
}

std::string Utf8FileName(const std::string& name) {
    const std::wstring wide = WideFromAnsi(name);
    if (wide.empty()) return std::string();
    const int count = static_cast<int>(wide.size());
    const int length = WideCharToMultiByte(CP_UTF8, 0, wide.data(), count, nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(length > 0 ? length : 0), '\0');
    if (length > 0) WideCharToMultiByte(CP_UTF8, 0, wide.data(), count, utf8.data(), length, nullptr, nullptr);
    return utf8;
}

#else

bool SystemFileName(const std::string& utf8, std::string& name) {
    name = utf8;
    return true;
}

std::string Utf8FileName(const std::string& name) { return name; }

#endif

bool CanNameFile(const std::string& utf8) {
    std::string name;
    return SystemFileName(utf8, name);
}
