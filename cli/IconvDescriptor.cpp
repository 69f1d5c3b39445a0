#include "cli/IconvDescriptor.h"

#include <cerrno>

bool IconvDescriptor::Convert(const std::string& input, std::string& output, std::size_t& failedAt) const {
    output.clear();
    // A failed call may leave a shift state behind; every text starts afresh.
    iconv(handle_.get(), nullptr, nullptr, nullptr, nullptr);
    char* in = const_cast<char*>(input.data());
    std::size_t inLeft = input.size();
    char buffer[256];
    // The input first, then one call without input for what a stateful target still owes.
    for (bool inputDone = false;;) {
        char* out = buffer;
        std::size_t outLeft = sizeof buffer;
        const std::size_t result = inputDone ? iconv(handle_.get(), nullptr, nullptr, &out, &outLeft)
                                             : iconv(handle_.get(), &in, &inLeft, &out, &outLeft);
        output.append(buffer, sizeof buffer - outLeft);
        if (result == static_cast<std::size_t>(-1)) {
            if (errno == E2BIG) continue;
            failedAt = errno == EINVAL ? input.size() : input.size() - inLeft;
            return false;
        }
        // A positive count tells of characters changed on the way (an approximation).
        if (result > 0) {
            failedAt = std::string::npos;
            return false;
        }
        if (inputDone) return true;
        inputDone = true;
    }
}

bool IconvDescriptor::ConvertSome(const char*& in, std::size_t& inLeft, std::string& output) const {
    iconv(handle_.get(), nullptr, nullptr, nullptr, nullptr);
    char buffer[256];
    while (inLeft > 0) {
        char* out = buffer;
        std::size_t outLeft = sizeof buffer;
        char* from = const_cast<char*>(in);
        const std::size_t result = iconv(handle_.get(), &from, &inLeft, &out, &outLeft);
        in = from;
        output.append(buffer, sizeof buffer - outLeft);
        if (result == static_cast<std::size_t>(-1) && errno != E2BIG) return false;
    }
    return true;
}
