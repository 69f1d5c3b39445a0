#include "restore/FilePlacement.h"

#include "platform/FileError.h"
#include "platform/FileNames.h"
#include "platform/UniqueFiles.h"

#include <windows.h>

void ApplyAttributeRule(const std::string& path) {
    const DWORD attributes = GetFileAttributesA(path.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY))
        SetFileAttributesA(path.c_str(), attributes & FILE_ATTRIBUTE_ARCHIVE);
}

bool IsHeldOpenError(unsigned long error) { return error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION; }

namespace {

// True when another program holds the file open: it cannot be opened without sharing.
bool HeldOpenByAnother(const std::string& path) {
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
        CloseHandle(file);
        return false;
    }
    return IsHeldOpenError(GetLastError());
}

bool IsReadOnly(const std::string& path) {
    const DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY);
}


// Renames a file over the target in one step. The move is tried first and the target
// looked at only when it is refused: looking up a name costs a read of the whole folder
// under Wine when the name is new.
DWORD Replace(const std::string& from, const std::string& target) {
    if (MoveFileExA(from.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING)) return 0;
    DWORD error = GetLastError();
    if (error == ERROR_ACCESS_DENIED && IsReadOnly(target)) {
        ApplyAttributeRule(target);
        if (MoveFileExA(from.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING)) return 0;
        error = GetLastError();
    }
    // A file in use is refused as "access denied"; the real cause is worth telling, since
    // it goes away when the program holding the file lets go.
    return error == ERROR_ACCESS_DENIED && HeldOpenByAnother(target) ? ERROR_SHARING_VIOLATION : error;
}

// A fresh, uniquely named file in the target's folder: on the target's volume, so the
// last step of a placement is a rename. Removed by its owner unless swapped in.
class Sibling {
public:
    explicit Sibling(const std::string& target) {
        try {
            path_ = CreateUniqueFile(ExtractFileDir(target), "BVN");
        } catch (const FileError& error) {
            error_ = error.Code() ? error.Code() : ERROR_CANNOT_MAKE;
        }
    }
    ~Sibling() {
        if (!path_.empty()) DeleteFileA(path_.c_str());
    }
    Sibling(const Sibling&) = delete;
    Sibling& operator=(const Sibling&) = delete;

    const std::string& Path() const { return path_; }
    DWORD Error() const { return error_; }
    DWORD SwapIn(const std::string& target, Flush flush) {
        DWORD error = flush == Flush::BeforeRename ? FlushToDisk(path_) : 0;
        if (error == 0) error = Replace(path_, target);
        if (error == 0) path_.clear();
        return error;
    }
    // Leaves the file where it is: it holds data that exists nowhere else.
    void Keep() { path_.clear(); }

private:
    std::string path_;
    DWORD error_ = 0;
};

}  // namespace

unsigned long FlushToDisk(const std::string& path) {
    try {
        FlushFile(path, "Cannot flush " + path);
        return 0;
    } catch (const FileError& error) {
        return error.Code() ? error.Code() : ERROR_GEN_FAILURE;
    }
}

unsigned long MoveIntoPlace(const std::string& source, const std::string& target, Flush flush) {
    // On the target's volume the source itself is flushed and renamed over the target.
    // (Flushing here, after all files were written, costs less than flushing each file
    // as it is written: the disk takes the writes of many files in one go.)
    DWORD error = flush == Flush::BeforeRename ? FlushToDisk(source) : 0;
    if (error == 0) error = Replace(source, target);
    if (error != ERROR_NOT_SAME_DEVICE) return error;

    // From another volume it is moved into a sibling of the target first.
    Sibling sibling(target);
    if (sibling.Path().empty()) return sibling.Error();
    if (!MoveFileExA(source.c_str(), sibling.Path().c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_COPY_ALLOWED | MOVEFILE_WRITE_THROUGH))
        return GetLastError();
    error = sibling.SwapIn(target, flush);
    // Give the file back to where it came from, so nothing of it is lost.
    if (error != 0 && !MoveFileExA(sibling.Path().c_str(), source.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_COPY_ALLOWED))
        sibling.Keep();
    return error;
}

unsigned long CopyIntoPlace(const std::string& source, const std::string& target, Flush flush) {
    Sibling sibling(target);
    if (sibling.Path().empty()) return sibling.Error();
    if (!CopyFileA(source.c_str(), sibling.Path().c_str(), FALSE)) return GetLastError();
    return sibling.SwapIn(target, flush);
}
