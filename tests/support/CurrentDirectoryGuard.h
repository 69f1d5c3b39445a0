#pragma once

#include <filesystem>

// Puts the process's current directory back when the test ends: a test that moves it
// must not hand it on to the next test, nor keep its own folder in use.
class CurrentDirectoryGuard {
public:
    CurrentDirectoryGuard() : directory_(std::filesystem::current_path()) {}
    ~CurrentDirectoryGuard() {
        std::error_code ignored;
        std::filesystem::current_path(directory_, ignored);
    }
    CurrentDirectoryGuard(const CurrentDirectoryGuard&) = delete;
    CurrentDirectoryGuard& operator=(const CurrentDirectoryGuard&) = delete;

private:
    std::filesystem::path directory_;
};
