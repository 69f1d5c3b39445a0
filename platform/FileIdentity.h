#pragma once

#include <cstdint>
#include <string>

// Which file a path leads to, whatever name, alias or link it goes through: two paths
// name the same file exactly when their identities are equal.
struct FileIdentity {
    std::uint64_t volume = 0;
    std::uint64_t file = 0;
    bool known = false;

    bool operator==(const FileIdentity& other) const {
        return known && other.known && volume == other.volume && file == other.file;
    }
};

// The identity of the file at the path; unknown when there is none or it cannot be read.
// It can be read while the file is open without sharing.
FileIdentity IdentityOf(const std::string& path);
#ifdef _WIN32
// The same for a path in UTF-16.
FileIdentity IdentityOf(const std::wstring& path);
#endif
