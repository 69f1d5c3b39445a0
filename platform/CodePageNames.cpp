#include "platform/CodePageNames.h"

#include <windows.h>

namespace {

// WC_ERR_INVALID_CHARS, which the headers for Windows XP do not define; it is only used
// with a UTF-8 system code page, which no Windows before 10 has.
constexpr DWORD RejectInvalidCharacters = 0x80;

}  // namespace

std::wstring WideFromAnsi(const std::string& ansi) {
    const int length = MultiByteToWideChar(CP_ACP, 0, ansi.data(), static_cast<int>(ansi.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_ACP, 0, ansi.data(), static_cast<int>(ansi.size()), wide.data(), length);
    return wide;
}

bool ToAnsiName(const std::wstring& wide, std::string& ansi) {
    ansi.clear();
    if (wide.empty()) return true;
    // A UTF-8 system code page takes neither flag nor default character; its only
    // failures are unpaired surrogates.
    const bool utf8 = GetACP() == CP_UTF8;
    const DWORD flags = utf8 ? RejectInvalidCharacters : WC_NO_BEST_FIT_CHARS;
    BOOL usedDefault = FALSE;
    const auto convert = [&](char* buffer, int size) {
        return WideCharToMultiByte(CP_ACP, flags, wide.data(), static_cast<int>(wide.size()), buffer, size,
                                   utf8 ? nullptr : "?", utf8 ? nullptr : &usedDefault);
    };
    const int length = convert(nullptr, 0);
    if (length <= 0) {
        ansi.assign(wide.size(), '?');
        return false;
    }
    ansi.assign(static_cast<std::size_t>(length), '\0');
    convert(ansi.data(), length);
    // Reading the bytes back must give the very same name; this also catches the
    // double-byte code pages, whose default character is not always reported.
    return !usedDefault && WideFromAnsi(ansi) == wide;
}

std::string AnsiPathOf(const std::wstring& path) {
    // The ANSI functions take no longer path than MAX_PATH, whatever the code page.
    const auto usable = [](const std::wstring& wide, std::string& ansi) {
        return ToAnsiName(wide, ansi) && ansi.size() < MAX_PATH;
    };
    std::string ansi;
    if (usable(path, ansi)) return ansi;
    const DWORD size = GetShortPathNameW(path.c_str(), nullptr, 0);
    if (size == 0) return std::string();
    std::wstring shortPath(size, L'\0');
    const DWORD length = GetShortPathNameW(path.c_str(), shortPath.data(), size);
    if (length == 0 || length >= size) return std::string();
    shortPath.resize(length);
    return usable(shortPath, ansi) ? ansi : std::string();
}

std::string NotInSystemCodePage() {
    return "the system's code page (" + std::to_string(GetACP()) + ") lacks some of its characters";
}
