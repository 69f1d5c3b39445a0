/*
 * ReadAt is served from a window of file bytes held in memory. A read outside the window seeks and
 * fills it with at least WindowSize bytes from the asked offset, or fewer near the end, so the
 * field reads that follow are copied from memory.
 */
#include "history/FileBytes.h"

#include "platform/FileError.h"

#include <algorithm>
#include <cstring>

FileBytes::FileBytes(const std::string& path) : file_(path, FileStream::Mode::OpenRead), size_(file_.Size()) {}

bool FileBytes::ReadAt(std::uint64_t offset, void* buffer, std::size_t count) const {
    // Written as count > size_ - offset so that a huge count cannot overflow a sum.
    if (offset > size_ || count > size_ - offset) return false;
    if (count == 0) return true;
    const bool inWindow = offset >= windowStart_ && offset - windowStart_ + count <= window_.size();
    if (!inWindow) {
        // Example: size_ 10000, offset 9000, count 4 gives min(max(4, 8192), 1000) = 1000 bytes.
        const std::size_t wanted = static_cast<std::size_t>(std::min<std::uint64_t>(std::max(count, WindowSize), size_ - offset));
        try {
            window_.resize(wanted);
            file_.SeekTo(offset);
            if (file_.Read(&window_[0], wanted) != wanted) {
                // An emptied window cannot match any later read, so no partial bytes are served.
                window_.clear();
                return false;
            }
        } catch (const FileError&) {
            window_.clear();
            return false;
        }
        windowStart_ = offset;
    }
    std::memcpy(buffer, window_.data() + (offset - windowStart_), count);
    return true;
}
