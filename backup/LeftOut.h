#pragma once

#include "archive/LeftOut.h"

#include <vector>

// True when a file the backup should carry is missing from it.
inline bool AnyFileMissing(const std::vector<LeftOutFile>& leftOut) {
    for (const LeftOutFile& file : leftOut)
        if (!LeftOutByDesign(file.reason)) return true;
    return false;
}
