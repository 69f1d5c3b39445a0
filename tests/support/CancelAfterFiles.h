#pragma once

#include "platform/CancelRequest.h"

#include <cstddef>
#include <limits>

// A user who asks the work to stop once it has looked at the request `files` times, that
// is, after that many files; by default never.
class CancelAfterFiles : public CancelRequest {
public:
    explicit CancelAfterFiles(std::size_t files = std::numeric_limits<std::size_t>::max()) : files_(files) {}
    bool Requested() override { return ++asked_ > files_; }
    std::size_t Asked() const { return asked_; }

private:
    std::size_t files_;
    std::size_t asked_ = 0;
};
