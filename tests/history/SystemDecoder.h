#pragma once

#include "platform/TextDecoder.h"

#include <memory>

#ifdef _WIN32
#include "platform/WindowsTextDecoder.h"
#else
#include "cli/IconvTextDecoder.h"
#endif

// The decoder the programs use on this system, reading codePage by default.
inline std::unique_ptr<TextDecoder> SystemDecoder(int codePage) {
#ifdef _WIN32
    return std::make_unique<WindowsTextDecoder>(codePage);
#else
    return std::make_unique<IconvTextDecoder>(codePage);
#endif
}
