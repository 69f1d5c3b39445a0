#pragma once

#include "platform/UniqueHandle.h"

#include <iconv.h>

#include <cstddef>
#include <string>

struct CloseIconv {
    void operator()(iconv_t handle) const { iconv_close(handle); }
};
// iconv_open reports failure with (iconv_t)-1.
struct NoIconv {
    static iconv_t Value() { return reinterpret_cast<iconv_t>(-1); }
};
using IconvHandle = UniqueHandle<iconv_t, CloseIconv, NoIconv>;

// One iconv conversion from one encoding to another.
class IconvDescriptor {
public:
    IconvDescriptor(const std::string& to, const std::string& from) : handle_(iconv_open(to.c_str(), from.c_str())) {}
    explicit operator bool() const { return static_cast<bool>(handle_); }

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
    IconvHandle handle_;
};
