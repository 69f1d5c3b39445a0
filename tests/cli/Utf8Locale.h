#pragma once

#ifndef _WIN32
#include <clocale>
#include <string>

// Makes the process's character type locale C.UTF-8 while it lives, as under any UTF-8
// locale: the native kiv converts names from and to the locale's encoding.
class Utf8Locale {
public:
    Utf8Locale() : saved_(std::setlocale(LC_CTYPE, nullptr)) { ready_ = std::setlocale(LC_CTYPE, "C.UTF-8") != nullptr; }
    ~Utf8Locale() { std::setlocale(LC_CTYPE, saved_.c_str()); }
    Utf8Locale(const Utf8Locale&) = delete;
    Utf8Locale& operator=(const Utf8Locale&) = delete;
    bool IsReady() const { return ready_; }

private:
    std::string saved_;
    bool ready_ = false;
};
#endif
