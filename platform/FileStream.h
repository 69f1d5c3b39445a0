#pragma once

#include "platform/InputStream.h"
#include "platform/SystemHandles.h"

#include <cstddef>
#include <cstdint>
#include <string>

// A file opened without sharing: while it is open no other handle, in this process
// or another, can open it. Readers open for reading only; writers create the file,
// replacing an existing one. Pipes, devices and folders are refused. Failures raise
// FileError: the class library's text followed by the system's own. The file is closed
// when the stream goes, without a word: Close it first where a failed close matters.
class FileStream final : public InputStream {
public:
    enum class Mode { OpenRead, Create };

    FileStream(const std::string& path, Mode mode);
#ifdef _WIN32
    // The same for a path in UTF-16 (see NewNamePaths.h), named in failures as shownAs.
    FileStream(const std::wstring& path, Mode mode, const std::string& shownAs);
#endif
    FileStream(const FileStream&) = delete;
    FileStream& operator=(const FileStream&) = delete;

    // Reads up to count bytes; fewer only at the end of the file.
    std::size_t Read(void* buffer, std::size_t count) override;
    // Reads exactly count bytes or raises.
    void ReadExact(void* buffer, std::size_t count);
    // Writes all count bytes or raises.
    void Write(const void* buffer, std::size_t count);
    // Moves the position forward; it may pass the end of the file.
    void Skip(std::uint64_t count) override;
    // Moves the position to an offset from the start; it may pass the end of the file.
    void SeekTo(std::uint64_t position);
    // Makes the system write what this handle wrote to the disk before it returns.
    void Flush();
    std::uint64_t Size() const override;
    std::uint64_t Position() const override;
    // Closes the file; raises FileError when the system reports the close failed (what
    // was written may not all be in the file). Closing a closed stream does nothing.
    void Close();

private:
#ifdef _WIN32
    // Takes the handle CreateFile gave for the path; raises when it is none or no file.
    void Take(HANDLE handle, const std::string& path, Mode mode);

    FileHandle handle_;
#else
    FileDescriptor fd_;
#endif
};
