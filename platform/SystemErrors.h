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
// The system's own text for an error code, on one line and without a trailing line end
// ("There is not enough space on the disk.").
std::string SystemErrorText(unsigned long code);
FileFault ClassifySystemError(unsigned long code);
