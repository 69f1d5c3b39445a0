#pragma once

#include "platform/FindHandle.h"

#include <cstdint>
#include <string>

#include <windows.h>

// The class library's attribute mask of a directory search: read-only 1, hidden 2,
// system 4, volume label 8, directory 16, archive 32. Entries that carry the hidden,
// system, volume-label or directory attribute are passed over unless the mask names
// that attribute; the other bits admit everything. 63 admits every entry.
constexpr DWORD AnyFileAttributes = 63;

struct DirectoryEntry {
    std::string name;  // the long name in the system's ANSI code page
    DWORD attributes = 0;
    // The size its directory entry records.
    std::uint64_t size = 0;
    // False when the long name has characters the ANSI code page cannot write: name then
    // holds "?" for them, and the entry cannot be opened by that name.
    bool nameFitsCodePage = true;

    bool IsDirectory() const { return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0; }
    // A junction or symbolic link: following it may lead anywhere, back up the tree too.
    bool IsReparsePoint() const { return (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0; }
};

// Enumerates the entries that match a pattern such as "C:\folder\*.*", in the order the
// file system yields them, admitting entries by an attribute mask. Names are read as the
// file system spells them, so that one the code page cannot write is told apart rather
// than replaced by a look-alike. The search handle is closed when the enumeration is
// destroyed.
class DirectoryEnumeration {
public:
    explicit DirectoryEnumeration(const std::string& pattern, DWORD attributeMask = AnyFileAttributes);
    DirectoryEnumeration(const DirectoryEnumeration&) = delete;
    DirectoryEnumeration& operator=(const DirectoryEnumeration&) = delete;

    // False when the search could not be started (missing or unreadable folder, a path
    // too long) or found nothing the mask admits.
    bool HasEntry() const { return hasEntry_; }
    const DirectoryEntry& Entry() const { return entry_; }
    // Moves to the next admitted entry; false at the end.
    bool Next();

private:
    // Moves past the entries the mask excludes, starting at the one in data_.
    bool SkipExcluded();
    void Take();

    DWORD excluded_;
    WIN32_FIND_DATAW data_;
    FindHandle search_;
    DirectoryEntry entry_;
    bool hasEntry_ = false;
};
