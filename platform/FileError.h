#pragma once

#include "platform/Exception.h"
#include "platform/SystemErrors.h"

#include <string>

// A failed file operation: the class library's text of what was being done, followed by
// the system's own text of why, so that users read the real cause.
class FileError : public Exception {
public:
    FileError(const std::string& action, FileFault fault, const std::string& systemText, unsigned long code = 0)
        : Exception(systemText.empty() ? action : action + ": " + systemText),
          fault_(fault),
          systemText_(systemText),
          code_(code) {}
    // The failure the system reported for the calling thread just now.
    static FileError FromLastError(const std::string& action) {
        const unsigned long code = LastSystemError();
        return FileError(action, ClassifySystemError(code), SystemErrorText(code), code);
    }

    FileFault Fault() const { return fault_; }
    const std::string& SystemText() const { return systemText_; }
    // The system's error code; 0 when the failure was found by this program.
    unsigned long Code() const { return code_; }

private:
    FileFault fault_;
    std::string systemText_;
    unsigned long code_;
};

// A file operation that failed on the output side of some work that also reads: raised by
// AsOutput, so that a handler of both sides tells them apart by the type caught.
class OutputError : public FileError {
public:
    explicit OutputError(const FileError& error) : FileError(error) {}
};

// Runs the output side of some work: a FileError it raises is raised as an OutputError.
template <typename Write>
auto AsOutput(Write&& write) -> decltype(write()) {
    try {
        return write();
    } catch (const OutputError&) {
        throw;
    } catch (const FileError& error) {
        throw OutputError(error);
    }
}
