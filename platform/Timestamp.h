#pragma once

#include <string>

// The local date and time now as "YYYY-MM-DD HH.MM.SS": sorts by time, and every
// character may stand in a file name.
std::string LocalTimestamp();
