#pragma once

#include <cstdint>
#include <string>

// Times as every output writes them. The breakdown is our own: gmtime is not
// thread-safe, and the C runtime of Windows refuses times before 1970.

// "YYYY-MM-DD HH:MM:SS" of seconds since 1970 (UTC, after the time rule); "unknown time" for 0.
std::string TimeText(std::int64_t time);
// "YYYY-MM-DD" of the same moment; "unknown date" for 0.
std::string DateText(std::int64_t time);
// "YYYY-MM-DDTHH:MM:SSZ", the same moment in ISO 8601 (0 included).
std::string IsoTimeText(std::int64_t time);
