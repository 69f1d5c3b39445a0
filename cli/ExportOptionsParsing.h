#pragma once

#include <cstdint>
#include <string>

struct ExportFormats;

// "html,txt,csv,json", any of them in any order: the formats named; false for a name
// that is none of them or an empty list.
bool ParseExportFormats(const std::string& text, ExportFormats& formats);

// "+2", "-5:30", "3": hours and minutes to move stored times by, in seconds; false for
// anything else or more than 14 hours.
bool ParseTimeOffset(const std::string& text, std::int64_t& seconds);
