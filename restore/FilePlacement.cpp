#include "restore/FilePlacement.h"

#include "platform/FileNames.h"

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

// A fresh, uniquely named file in the target's folder: on the target's volume, so the
// last step of a placement is a rename. Removed by its owner unless swapped in.
class Sibling {
public:
    explicit Sibling(const std::string& target) {
        char name[MAX_PATH];
        if (GetTempFileNameA(ExtractFileDir(target).c_str(), "BVN", 0, name) == 0) error_ = GetLastError();
        else path_ = name;
    }
    ~Sibling() {
        if (!path_.empty()) DeleteFileA(path_.c_str());
    }
    Sibling(const Sibling&) = delete;
    Sibling& operator=(const Sibling&) = delete;

    const std::string& Path() const { return path_; }
    DWORD Error() const { return error_; }
    // What the sibling holds reaches the disk before it takes the target's name.
    DWORD Flush() const {
        HANDLE file = CreateFileA(path_.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE) return GetLastError();
        const DWORD error = FlushFileBuffers(file) ? 0 : GetLastError();
        CloseHandle(file);
        return error;
    }
    DWORD SwapIn(const std::string& target) {
        // One attribute read serves both: a missing target has none to clear.
        ApplyAttributeRule(target);
        if (!MoveFileExA(path_.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING)) {
            // A file in use is refused as "access denied"; the real cause is worth telling,
            // since it goes away when the program holding the file lets go.
            const DWORD error = GetLastError();
            return error == ERROR_ACCESS_DENIED && HeldOpenByAnother(target) ? ERROR_SHARING_VIOLATION : error;
        }
        path_.clear();
        return 0;
    }
    // Leaves the file where it is: it holds data that exists nowhere else.
    void Keep() { path_.clear(); }

private:
    std::string path_;
    DWORD error_ = 0;
};

}  // namespace

unsigned long MoveIntoPlace(const std::string& source, const std::string& target) {
    Sibling sibling(target);
    if (sibling.Path().empty()) return sibling.Error();
    if (!MoveFileExA(source.c_str(), sibling.Path().c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_COPY_ALLOWED | MOVEFILE_WRITE_THROUGH))
        return GetLastError();
    DWORD error = sibling.Flush();
    if (error == 0) error = sibling.SwapIn(target);
    // Give the file back to where it came from, so nothing of it is lost.
    if (error != 0 && !MoveFileExA(sibling.Path().c_str(), source.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_COPY_ALLOWED))
        sibling.Keep();
    return error;
}

unsigned long CopyIntoPlace(const std::string& source, const std::string& target) {
    Sibling sibling(target);
    if (sibling.Path().empty()) return sibling.Error();
    if (!CopyFileA(source.c_str(), sibling.Path().c_str(), FALSE)) return GetLastError();
    const DWORD error = sibling.Flush();
    return error != 0 ? error : sibling.SwapIn(target);
}
