#include "platform/DirectoryEnumeration.h"

namespace {

// The attributes a mask must name for their entries to be admitted.
const DWORD ExcludableAttributes = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | 8 /* volume label */ |
                                   FILE_ATTRIBUTE_DIRECTORY;

}  // namespace

DirectoryEnumeration::DirectoryEnumeration(const std::string& pattern, DWORD attributeMask)
    : excluded_(~attributeMask & ExcludableAttributes), data_(), search_(FindFirstFileA(pattern.c_str(), &data_)) {
    if (search_ && SkipExcluded()) Take();
}

bool DirectoryEnumeration::SkipExcluded() {
    while (data_.dwFileAttributes & excluded_)
        if (!FindNextFileA(search_.get(), &data_)) return false;
    return true;
}

void DirectoryEnumeration::Take() {
    entry_.name = data_.cFileName;
    entry_.attributes = data_.dwFileAttributes;
    hasEntry_ = true;
}

bool DirectoryEnumeration::Next() {
    hasEntry_ = false;
    if (search_ && FindNextFileA(search_.get(), &data_) && SkipExcluded()) Take();
    return hasEntry_;
}
