#pragma once

#include "platform/UniqueHandle.h"

#ifdef _WIN32
#include <windows.h>

struct CloseKernelHandle {
    void operator()(HANDLE handle) const { CloseHandle(handle); }
};
struct InvalidFileHandle {
    static HANDLE Value() { return INVALID_HANDLE_VALUE; }
};

// A file opened with CreateFile, which reports failure with INVALID_HANDLE_VALUE.
using FileHandle = UniqueHandle<HANDLE, CloseKernelHandle, InvalidFileHandle>;
// A process, a mutex or another kernel object, null when there is none.
using KernelHandle = UniqueHandle<HANDLE, CloseKernelHandle>;
#else
#include <unistd.h>

struct CloseDescriptor {
    void operator()(int fd) const { ::close(fd); }
};
struct NoDescriptor {
    static int Value() { return -1; }
};

// An open file descriptor (a file, a folder or a socket).
using FileDescriptor = UniqueHandle<int, CloseDescriptor, NoDescriptor>;
#endif
