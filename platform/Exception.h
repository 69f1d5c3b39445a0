#pragma once

#include <stdexcept>
#include <string>

// The failure every layer raises and the commands catch: a message for the user,
// nothing more. Routines that can fail in an expected way return bool instead.
class Exception : public std::runtime_error {
public:
    explicit Exception(const std::string& message) : std::runtime_error(message) {}
    std::string Message() const { return what(); }
};
