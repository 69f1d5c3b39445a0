#include "restore/FilePlacement.h"

#include "platform/FileNames.h"

#include <windows.h>

void ApplyAttributeRule(const std::string& path) {
    const DWORD attributes = GetFileAttributesA(path.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY))
        SetFileAttributesA(path.c_str(), attributes & FILE_ATTRIBUTE_ARCHIVE);
}

namespace {

// A fresh, uniquely named file in the target's folder: on the target's volume, so the
// last step of a replacement is a rename.
std::string SiblingOf(const std::string& target, DWORD& error) {
    char name[MAX_PATH];
    if (GetTempFileNameA(ExtractFileDir(target).c_str(), "BVN", 0, name) == 0) {
        error = GetLastError();
        return std::string();
    }
    return name;
}

// Swaps the prepared sibling in for the target; on failure the sibling is gone and the
// target untouched.
DWORD SwapIn(const std::string& sibling, const std::string& target) {
    if (MoveFileExA(sibling.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING)) return 0;
    return GetLastError();
}

}  // namespace

unsigned long MoveIntoPlace(const std::string& source, const std::string& target) {
    if (!FileExists(target)) return MoveFileA(source.c_str(), target.c_str()) ? 0 : GetLastError();
    ApplyAttributeRule(target);
    DWORD error = 0;
    const std::string sibling = SiblingOf(target, error);
    if (sibling.empty()) return error;
    if (!MoveFileExA(source.c_str(), sibling.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_COPY_ALLOWED)) {
        error = GetLastError();
        DeleteFileA(sibling.c_str());
        return error;
    }
    error = SwapIn(sibling, target);
    if (error != 0) {
        // Give the new file back to where it came from, so nothing of it is lost.
        MoveFileExA(sibling.c_str(), source.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_COPY_ALLOWED);
        DeleteFileA(sibling.c_str());
    }
    return error;
}

unsigned long CopyIntoPlace(const std::string& source, const std::string& target) {
    if (!FileExists(target)) return CopyFileA(source.c_str(), target.c_str(), FALSE) ? 0 : GetLastError();
    ApplyAttributeRule(target);
    DWORD error = 0;
    const std::string sibling = SiblingOf(target, error);
    if (sibling.empty()) return error;
    if (!CopyFileA(source.c_str(), sibling.c_str(), FALSE)) {
        error = GetLastError();
        DeleteFileA(sibling.c_str());
        return error;
    }
    error = SwapIn(sibling, target);
    if (error != 0) DeleteFileA(sibling.c_str());
    return error;
}
