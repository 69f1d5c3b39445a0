/*
 * Builds a whole-file read on ReadAt and serves in-memory reads with bounds checks.
 */
#include "history/DatabaseBytes.h"

#include <cstring>

bool DatabaseBytes::ReadWhole(std::string& whole) const {
    whole.assign(static_cast<std::size_t>(Size()), '\0');
    return whole.empty() || ReadAt(0, &whole[0], whole.size());
}

bool MemoryBytes::ReadAt(std::uint64_t offset, void* buffer, std::size_t count) const {
    // Comparing count with what is left keeps offset plus count from overflowing.
    if (offset > bytes_.size() || count > bytes_.size() - offset) return false;
    if (count) std::memcpy(buffer, bytes_.data() + offset, count);
    return true;
}
