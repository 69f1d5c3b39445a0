#pragma once

#ifdef _WIN32
#include <string>

#include <windows.h>

// A symbolic link to a folder, made for one test and removed again on every path out of
// it, so no link is left for the work folder's cleanup to follow. Windows makes it with
// CreateSymbolicLink, which some systems refuse without a privilege. Wine answers success
// there without making anything, but it reports the host's own symbolic links as reparse
// points, so under Wine the host's ln makes the link and its rm removes it. Tests that
// need a link skip when Made() is false.
class FolderLink {
public:
    FolderLink(const std::string& link, const std::string& target) : link_(link) {
        CreateSymbolicLinkA(link.c_str(), target.c_str(), SYMBOLIC_LINK_FLAG_DIRECTORY | 2 /* unprivileged create */);
        if (Made() || HostPath(link) == "") return;
        RunHost("/bin/ln", "-s \"" + HostPath(target) + "\" \"" + HostPath(link) + "\"");
        WaitUntil([this] { return Made(); });
    }
    ~FolderLink() {
        if (!Made()) return;
        // Windows removes a link to a folder as a folder; under Wine RemoveDirectory
        // follows the link to its target and fails there, so the host's rm removes it.
        if (HostPath(link_) == "") {
            RemoveDirectoryA(link_.c_str());
            return;
        }
        RunHost("/bin/rm", "\"" + HostPath(link_) + "\"");
        WaitUntil([this] { return GetFileAttributesA(link_.c_str()) == INVALID_FILE_ATTRIBUTES; });
    }
    FolderLink(const FolderLink&) = delete;
    FolderLink& operator=(const FolderLink&) = delete;

    // True when the link exists as a reparse point.
    bool Made() const {
        const DWORD attributes = GetFileAttributesA(link_.c_str());
        return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT);
    }

private:
    // The host's path of a Windows path under Wine; empty elsewhere.
    static std::string HostPath(const std::string& path) {
        using UnixFileName = char*(CDECL*)(const WCHAR*);
        const auto unixFileName = reinterpret_cast<UnixFileName>(
            reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("kernel32.dll"), "wine_get_unix_file_name")));
        if (!unixFileName) return std::string();
        std::wstring wide(path.size() + 1, L'\0');
        MultiByteToWideChar(CP_ACP, 0, path.c_str(), -1, wide.data(), static_cast<int>(wide.size()));
        char* host = unixFileName(wide.c_str());
        if (!host) return std::string();
        std::string result(host);
        HeapFree(GetProcessHeap(), 0, host);
        return result;
    }

    // A host program started under Wine runs on its own: its Windows process handle is
    // signalled at once. So the caller waits for what the program was to do, a few
    // seconds at most.
    template <class Done>
    static void WaitUntil(Done done) {
        for (int tries = 0; tries < 500 && !done(); ++tries) Sleep(10);
    }

    // Starts a host program under Wine, which starts host programs as well as its own.
    static void RunHost(const std::string& program, const std::string& arguments) {
        using DosFileName = WCHAR*(CDECL*)(const char*);
        const auto dosFileName = reinterpret_cast<DosFileName>(
            reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("kernel32.dll"), "wine_get_dos_file_name")));
        WCHAR* dos = dosFileName ? dosFileName(program.c_str()) : nullptr;
        if (!dos) return;
        std::wstring command = L"\"" + std::wstring(dos) + L"\" ";
        HeapFree(GetProcessHeap(), 0, dos);
        std::wstring wideArguments(arguments.size() + 1, L'\0');
        MultiByteToWideChar(CP_ACP, 0, arguments.c_str(), -1, wideArguments.data(), static_cast<int>(wideArguments.size()));
        command += wideArguments.c_str();
        STARTUPINFOW startup = {};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION process = {};
        if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) return;
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
    }

    std::string link_;
};
#endif
