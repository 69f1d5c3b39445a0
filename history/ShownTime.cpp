/*
 * Formats seconds since 1970 as UTC text using its own calendar arithmetic. BreakDown splits a
 * time into year, month, day and clock, Format prints these through snprintf, and each public
 * function picks the pattern. TimeText and DateText treat 0 as unknown, while IsoTimeText prints 0
 * as a real moment.
 */
#include "history/ShownTime.h"

#include <cstdio>

namespace {

struct UtcTime {
    std::int64_t year;
    int month, day, hour, minute, second;
};

// Division rounded toward minus infinity, so -1 / 86400 gives -1 and not 0, and a time before 1970
// falls on the day before.
std::int64_t FloorDivide(std::int64_t a, std::int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

// The civil date of a day count from 1970-01-01, counted in eras of 400 years (146097
// days), each starting on 1 March so that the leap day ends a year.
UtcTime BreakDown(std::int64_t time) {
    const std::int64_t days = FloorDivide(time, 86400);
    const std::int64_t secondOfDay = time - days * 86400;
    const std::int64_t shifted = days + 719468;  // days from 0000-03-01
    const std::int64_t era = FloorDivide(shifted, 146097);
    const std::int64_t dayOfEra = shifted - era * 146097;
    // Traced for time 0: shifted is 719468, era 4, dayOfEra 135080, yearOfEra 369, dayOfYear 306
    // and monthFromMarch 10. These give day 1, month 1 and year 369 + 1600 + 1 = 1970.
    const std::int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const std::int64_t monthFromMarch = (5 * dayOfYear + 2) / 153;
    UtcTime utc;
    utc.day = static_cast<int>(dayOfYear - (153 * monthFromMarch + 2) / 5 + 1);
    utc.month = static_cast<int>(monthFromMarch < 10 ? monthFromMarch + 3 : monthFromMarch - 9);
    utc.year = yearOfEra + era * 400 + (utc.month <= 2 ? 1 : 0);
    utc.hour = static_cast<int>(secondOfDay / 3600);
    utc.minute = static_cast<int>(secondOfDay / 60 % 60);
    utc.second = static_cast<int>(secondOfDay % 60);
    return utc;
}

std::string Format(std::int64_t time, const char* format) {
    const UtcTime utc = BreakDown(time);
    char text[64];
    std::snprintf(text, sizeof text, format, static_cast<long long>(utc.year), utc.month, utc.day, utc.hour, utc.minute,
                  utc.second);
    return text;
}

}  // namespace

std::string TimeText(std::int64_t time) {
    return time == 0 ? "time unknown" : Format(time, "%04lld-%02d-%02d %02d:%02d:%02d");
}

std::string DateText(std::int64_t time) { return time == 0 ? "date unknown" : Format(time, "%04lld-%02d-%02d"); }

std::string IsoTimeText(std::int64_t time) { return Format(time, "%04lld-%02d-%02dT%02d:%02d:%02dZ"); }
