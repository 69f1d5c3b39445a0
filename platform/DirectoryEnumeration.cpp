#include "platform/DirectoryEnumeration.h"

#include "platform/CodePageNames.h"

namespace {

// The attributes a mask must name for their entries to be admitted.
const DWORD ExcludableAttributes = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | 8 /* volume label */ |
                                   FILE_ATTRIBUTE_DIRECTORY;

// The pattern's folder came from names that fit the code page, so it reads back exactly.
std::wstring WidePattern(const std::string& pattern) {
    const int length = MultiByteToWideChar(CP_ACP, 0, pattern.c_str(), -1, nullptr, 0);
    if (length <= 0) return std::wstring();
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_ACP, 0, pattern.c_str(), -1, wide.data(), length);
    wide.pop_back();
    return wide;
}

}  // namespace

DirectoryEnumeration::DirectoryEnumeration(const std::string& pattern, DWORD attributeMask)
    : excluded_(~attributeMask & ExcludableAttributes), data_(),
      search_(FindFirstFileW(WidePattern(pattern).c_str(), &data_)) {
    if (search_ && SkipExcluded()) Take();
}

bool DirectoryEnumeration::SkipExcluded() {
    while (data_.dwFileAttributes & excluded_)
        if (!FindNextFileW(search_.get(), &data_)) return false;
    return true;
}

void DirectoryEnumeration::Take() {
    entry_.nameFitsCodePage = ToAnsiName(data_.cFileName, entry_.name);
    entry_.attributes = data_.dwFileAttributes;
    entry_.size = (static_cast<std::uint64_t>(data_.nFileSizeHigh) << 32) | data_.nFileSizeLow;
    hasEntry_ = true;
}

bool DirectoryEnumeration::Next() {
    hasEntry_ = false;
    if (search_ && FindNextFileW(search_.get(), &data_) && SkipExcluded()) Take();
    return hasEntry_;
}
