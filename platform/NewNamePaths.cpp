#include "platform/NewNamePaths.h"

#include "platform/CodePageNames.h"
#include "platform/FileIdentity.h"
#include "platform/FileNames.h"

#include <memory>

#include <windows.h>

namespace {

// Wine's own export, in no Windows: the Unix path of a Windows path, from the process heap.
using UnixFileNameOf = char*(CDECL*)(const wchar_t*);

struct HeapText {
    void operator()(char* text) const { HeapFree(GetProcessHeap(), 0, text); }
};

// "\\?\unix\..." for the folder (its separator at the end); empty when not under Wine or
// when the Unix path cannot be spelt in UTF-16 here.
std::wstring UnixFormOf(const std::wstring& folder) {
    const HMODULE kernel = GetModuleHandleA("kernel32.dll");
    const auto unixFileName =
        kernel ? reinterpret_cast<UnixFileNameOf>(reinterpret_cast<void*>(GetProcAddress(kernel, "wine_get_unix_file_name")))
               : nullptr;
    if (!unixFileName) return std::wstring();
    const std::unique_ptr<char, HeapText> unixPath(unixFileName(folder.c_str()));
    if (!unixPath || unixPath.get()[0] != '/') return std::wstring();
    const int length = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, unixPath.get(), -1, nullptr, 0);
    if (length <= 1) return std::wstring();
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, unixPath.get(), -1, wide.data(), length);
    wide.pop_back();
    for (wchar_t& c : wide)
        if (c == L'/') c = L'\\';
    if (wide.back() != L'\\') wide += L'\\';
    return L"\\\\?\\unix" + wide;
}

}  // namespace

NewNamePaths::NewNamePaths(const std::string& folder)
    : folder_(UnixFormOf(WideFromAnsi(folder))), ordinary_(WideFromAnsi(JoinPath(folder, std::string()))) {
    // Only a form that leads to this very folder is used: the Unix side's character set
    // may spell some names otherwise.
    spelt_ = !folder_.empty() && IdentityOf(folder_) == IdentityOf(folder);
    if (!spelt_) folder_ = ordinary_;
}

std::wstring NewNamePaths::PathOf(const std::string& name) const {
    // Windows drops a trailing dot or blank from an ordinary path, the Unix namespace
    // would not: such a name goes the ordinary way.
    const bool asSpelt = spelt_ && !name.empty() && name.back() != '.' && name.back() != ' ';
    return (asSpelt ? folder_ : ordinary_) + WideFromAnsi(name);
}

bool RenameToNewName(const std::string& from, const NewNamePaths& folder, const std::string& name) {
    // Without MOVEFILE_REPLACE_EXISTING: a name that turned up meanwhile is left to the
    // caller's ordinary way, which knows how to replace it.
    return MoveFileExW(WideFromAnsi(from).c_str(), folder.PathOf(name).c_str(), 0) != 0;
}
