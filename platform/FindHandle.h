#pragma once

#ifdef _WIN32
#include "platform/UniqueHandle.h"

#include <windows.h>

struct CloseFindHandle {
    void operator()(HANDLE search) const { FindClose(search); }
};
// FindFirstFile reports "no search" with INVALID_HANDLE_VALUE, not null.
struct InvalidHandleValue {
    static HANDLE Value() { return INVALID_HANDLE_VALUE; }
};

// A directory search handle of FindFirstFile.
using FindHandle = UniqueHandle<HANDLE, CloseFindHandle, InvalidHandleValue>;
#endif
