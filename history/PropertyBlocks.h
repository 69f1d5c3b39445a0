#pragma once

#include "history/ByteCursor.h"

#include <cstdint>
#include <map>
#include <string>

// The values of the property blocks that the later releases keep user details in, by
// name. Only the names asked for are kept: everything else (the password among it) is
// passed over without being copied.
struct PropertyValues {
    std::map<std::string, std::uint32_t> numbers;
    std::map<std::string, std::string> texts;

    std::uint32_t Number(const std::string& name) const;
    std::string Text(const std::string& name) const;
};

// A block: a version stamp, a count, and that many properties.
bool ReadPropertyBlock(ByteCursor& cursor, PropertyValues& values, int depth = 0);
// A list of blocks: a count, and that many blocks.
bool ReadPropertyBlockList(ByteCursor& cursor, PropertyValues& values);
