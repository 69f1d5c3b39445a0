#pragma once

#include <string>

// What kind of trouble a file operation met, as far as the caller can act on it.
enum class FileFault {
    Other,
    HeldOpen,        // another program holds the file open (sharing or lock violation)
    DiskFull,        // no space left on the volume
    NotRegularFile,  // a pipe, a device or a folder where a file was expected
};

// The operating system's code of the last failure of the calling thread.
unsigned long LastSystemError();
void SetLastSystemError(unsigned long code);

// Keeps the calling thread's last failure code across clean-up that may change it, for a
// report made afterwards that names it.
class LastSystemErrorKept {
public:
    LastSystemErrorKept() : code_(LastSystemError()) {}
    ~LastSystemErrorKept() { SetLastSystemError(code_); }
    LastSystemErrorKept(const LastSystemErrorKept&) = delete;
    LastSystemErrorKept& operator=(const LastSystemErrorKept&) = delete;

private:
    unsigned long code_;
};
// The system's own text for an error code, on one line and without a trailing line end
// ("There is not enough space on the disk.").
std::string SystemErrorText(unsigned long code);
FileFault ClassifySystemError(unsigned long code);
