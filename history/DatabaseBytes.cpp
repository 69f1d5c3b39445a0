#include "history/DatabaseBytes.h"

#include <cstring>

bool MemoryBytes::ReadAt(std::uint64_t offset, void* buffer, std::size_t count) const {
    if (offset > bytes_.size() || count > bytes_.size() - offset) return false;
    if (count) std::memcpy(buffer, bytes_.data() + offset, count);
    return true;
}
