#pragma once

#include <cstdint>
#include <string>

// "html,txt,csv,json", any of them in any order: the ExportFormat bits; false for a name
// that is none of them or an empty list.
bool ParseExportFormats(const std::string& text, unsigned& formats);

// "+2", "-5:30", "3": hours and minutes to move stored times by, in seconds; false for
// anything else or more than 14 hours.
bool ParseTimeOffset(const std::string& text, std::int64_t& seconds);
