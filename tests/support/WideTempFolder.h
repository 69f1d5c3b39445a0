#pragma once

#ifdef _WIN32
#include "platform/CodePageNames.h"
#include "platform/FindHandle.h"

#include <cwchar>
#include <string>
#include <vector>

#include <windows.h>

// Letters the system's ANSI code page cannot write: Cyrillic (a Russian user name on a
// Western system), else Greek, else Japanese; empty when it writes them all, as a UTF-8
// code page does.
inline std::wstring LettersOutsideCodePage() {
    for (const wchar_t* letters : {L"\u0418\u0432\u0430\u043D", L"\u0393\u03B9\u03AC\u03BD\u03BD\u03B7\u03C2",
                                   L"\u65E5\u672C"}) {
        std::string ansi;
        if (!ToAnsiName(letters, ansi)) return letters;
    }
    return std::wstring();
}

// Points TMP and TEMP at a folder named in UTF-16 while it lives, as a user's profile
// does; their values before are put back afterwards, in UTF-16 too.
class TempVariablesAt {
public:
    explicit TempVariablesAt(const std::wstring& folder) {
        for (const wchar_t* name : {L"TMP", L"TEMP"}) {
            Saved saved{name, false, std::wstring()};
            const DWORD size = GetEnvironmentVariableW(name, nullptr, 0);
            if (size != 0) {
                saved.value.assign(size, L'\0');
                const DWORD length = GetEnvironmentVariableW(name, saved.value.data(), size);
                saved.value.resize(length < size ? length : 0);
                saved.set = true;
            }
            saved_.push_back(saved);
            SetEnvironmentVariableW(name, folder.c_str());
        }
    }
    ~TempVariablesAt() {
        for (const Saved& saved : saved_) SetEnvironmentVariableW(saved.name, saved.set ? saved.value.c_str() : nullptr);
    }
    TempVariablesAt(const TempVariablesAt&) = delete;
    TempVariablesAt& operator=(const TempVariablesAt&) = delete;

private:
    struct Saved {
        const wchar_t* name;
        bool set;
        std::wstring value;
    };
    std::vector<Saved> saved_;
};

// The long UTF-16 path of an existing file or folder named in ANSI; empty when there is none.
inline std::wstring LongWidePath(const std::string& ansi) {
    const std::wstring wide = WideFromAnsi(ansi);
    const DWORD size = GetLongPathNameW(wide.c_str(), nullptr, 0);
    if (size == 0) return std::wstring();
    std::wstring path(size, L'\0');
    const DWORD length = GetLongPathNameW(wide.c_str(), path.data(), size);
    path.resize(length < size ? length : 0);
    return path;
}

// The names of the entries in a folder named in UTF-16.
inline std::vector<std::wstring> WideEntries(const std::wstring& folder) {
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW entry;
    FindHandle search(FindFirstFileW((folder + L"\\*").c_str(), &entry));
    if (!search) return names;
    do {
        if (std::wcscmp(entry.cFileName, L".") != 0 && std::wcscmp(entry.cFileName, L"..") != 0)
            names.push_back(entry.cFileName);
    } while (FindNextFileW(search.get(), &entry));
    return names;
}
#endif
