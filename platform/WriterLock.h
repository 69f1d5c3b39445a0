#pragma once

#include "platform/SystemHandles.h"

#include <string>

// Keeps two runs of this program (the window, kiv, or two of either) from writing the
// same file at once: each would take the other's reads for files held open, and the
// one that finished last would decide what stays. The lock belongs to the file's full
// name as the file system compares names, not to the file, so it holds before the file
// exists; it goes with its owner or with the process.
class WriterLock {
public:
    // Takes the lock unless another run holds it. Should the system give no lock at all,
    // the writing goes on without one, as it did before there were locks.
    explicit WriterLock(const std::string& path);
    ~WriterLock();
    WriterLock(const WriterLock&) = delete;
    WriterLock& operator=(const WriterLock&) = delete;

    // True when another run holds the lock: the file must not be written now.
    bool HeldByAnother() const { return heldByAnother_; }

private:
    bool heldByAnother_ = false;
#ifdef _WIN32
    KernelHandle lock_;
#else
    FileDescriptor lock_;
#endif
};
