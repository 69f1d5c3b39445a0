#pragma once

#ifdef _WIN32
#include "platform/SystemHandles.h"

struct CloseFindHandle {
    void operator()(HANDLE search) const { FindClose(search); }
};

// A directory search handle of FindFirstFile, which reports "no search" with
// INVALID_HANDLE_VALUE, not null.
using FindHandle = UniqueHandle<HANDLE, CloseFindHandle, InvalidFileHandle>;
#endif
