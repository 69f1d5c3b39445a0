#include "platform/ProgressBar.h"

namespace {

// "3005" as "3,005": counts of thousands of files are read at a glance.
std::string Grouped(std::size_t number) {
    std::string digits = std::to_string(number);
    for (std::size_t at = digits.size(); at > 3; at -= 3) digits.insert(at - 3, ",");
    return digits;
}

}  // namespace

std::string ProgressCountText(const std::string& doing, const std::string& counted, std::size_t number,
                              std::size_t count) {
    const std::string of = Grouped(number) + " of " + Grouped(count);
    if (doing.empty()) return "file " + of;
    return doing + " " + of + (counted.empty() ? std::string() : " " + counted);
}
