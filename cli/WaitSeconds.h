#pragma once

#include <chrono>
#include <string>

// The SECONDS of --wait-for-unlock: a whole number, 0 or more; false for anything else.
bool ParseWaitSeconds(const std::string& text, std::chrono::seconds& seconds);
