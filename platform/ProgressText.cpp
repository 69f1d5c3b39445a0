/*
 * Makes the text of the count beside a progress bar.
 */
#include "platform/ProgressBar.h"

// Counts of thousands of files are read at a glance.
std::string GroupedNumber(unsigned long long number) {
    std::string digits = std::to_string(number);
    // Commas go in from the right every three digits: 1234567 becomes "1234,567", then
    // "1,234,567"; three digits or fewer stay unchanged.
    for (std::size_t at = digits.size(); at > 3; at -= 3) digits.insert(at - 3, ",");
    return digits;
}

std::string ProgressCountText(const std::string& doing, const std::string& counted, std::size_t number,
                              std::size_t count) {
    const std::string of = GroupedNumber(number) + " of " + GroupedNumber(count);
    if (doing.empty()) return "file " + of;
    return doing + " " + of + (counted.empty() ? std::string() : " " + counted);
}
