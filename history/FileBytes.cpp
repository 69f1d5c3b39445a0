#include "history/FileBytes.h"

#include "platform/FileError.h"

FileBytes::FileBytes(const std::string& path) : file_(path, FileStream::Mode::OpenRead), size_(file_.Size()) {}

bool FileBytes::ReadAt(std::uint64_t offset, void* buffer, std::size_t count) const {
    if (offset > size_ || count > size_ - offset) return false;
    try {
        file_.SeekTo(offset);
        return file_.Read(buffer, count) == count;
    } catch (const FileError&) {
        return false;
    }
}
