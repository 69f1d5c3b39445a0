#pragma once

#include "platform/SystemHandles.h"

#include <string>

// Keeps two runs of this program (the window, kiv or kiv.exe, natively or under Wine)
// from doing one piece of work at once: writing the same file (each would take the
// other's reads for files held open, and the one that finished last would decide what
// stays), or restoring into the same installation.
//
// The lock is a small file "BVL~<key>" in the folder the work is in, so that every
// spelling of that folder (another drive letter, a linked folder, another case) meets the
// same one. Its holder keeps a byte range of it locked, which the system lets go of
// when the holder ends, however it ends: a lock file nobody holds that way is a leftover,
// taken over by the next run and removed by the cleanup. It names its holder and its work.
class WriterLock {
public:
    // The lock of writing the file at path: keyed by the folder the path resolves to and
    // the file's name folded as Windows folds names. Work says what the holder does, for
    // a run that is refused.
    WriterLock(const std::string& path, const std::string& work);
    // The lock of a kind of work in a folder as a whole ("restore" in an installation).
    WriterLock(const std::string& folder, const std::string& kind, const std::string& work);
    ~WriterLock();
    WriterLock(const WriterLock&) = delete;
    WriterLock& operator=(const WriterLock&) = delete;

    // True when another run holds the lock: the work must not be done now. Should the
    // system give no lock at all (a folder nobody may write in), the work goes on without
    // one, as it did before there were locks.
    bool HeldByAnother() const { return heldByAnother_; }
    // Who holds it and what for, as the holder told: "kiv.exe (process 1234) writing
    // C:\outb\a.kiv".
    const std::string& Holder() const { return holder_; }

private:
    void Take(const std::string& folder, const std::string& key, const std::string& work);

    bool heldByAnother_ = false;
    std::string holder_;
    std::string path_;
#ifdef _WIN32
    FileHandle lock_;
#else
    FileDescriptor lock_;
#endif
};

// True for the name of a lock file ("BVL~" and sixteen hex digits).
bool IsLockFileName(const std::string& name);
// Removes the lock file at the path when it is one of ours (it begins with our words)
// that no run holds; true when it was removed.
bool RemoveAbandonedLock(const std::string& path);
