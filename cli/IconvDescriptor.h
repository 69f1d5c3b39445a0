#pragma once

#include <iconv.h>

#include <cstddef>
#include <string>

// Owns one iconv conversion descriptor; closed exactly once.
class IconvDescriptor {
public:
    IconvDescriptor(const std::string& to, const std::string& from) : handle_(iconv_open(to.c_str(), from.c_str())) {}
    ~IconvDescriptor() {
        if (*this) iconv_close(handle_);
    }
    IconvDescriptor(const IconvDescriptor&) = delete;
    IconvDescriptor& operator=(const IconvDescriptor&) = delete;
    explicit operator bool() const { return handle_ != reinterpret_cast<iconv_t>(-1); }

    // Converts the whole text. False when it holds a sequence that is invalid in the
    // source encoding or has no equivalent in the target; failedAt is then its offset
    // in the input, the input's size when it ends in the middle of a character, or npos
    // when iconv changed a character without saying where.
    // Nothing is ever replaced or skipped.
    bool Convert(const std::string& input, std::string& output, std::size_t& failedAt) const;
    // Converts from in as far as it can, appending to output, and moves in past what was
    // converted. False when it stopped at a sequence that is invalid, cut short or has no
    // equivalent in the target: in then points at it.
    bool ConvertSome(const char*& in, std::size_t& inLeft, std::string& output) const;

private:
    iconv_t handle_;
};
