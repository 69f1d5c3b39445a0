/*
 * Formats the current local time as a fixed-width stamp, read from GetLocalTime on Windows and
 * from time and localtime_r elsewhere.
 */
#include "platform/Timestamp.h"

#include <cstdio>

#ifdef _WIN32
#include <windows.h>
#else
#include <ctime>
#endif

std::string LocalTimestamp() {
    int year, month, day, hour, minute, second;
#ifdef _WIN32
    SYSTEMTIME now;
    GetLocalTime(&now);
    year = now.wYear, month = now.wMonth, day = now.wDay, hour = now.wHour, minute = now.wMinute, second = now.wSecond;
#else
    const std::time_t seconds = std::time(nullptr);
    std::tm now{};
    localtime_r(&seconds, &now);
    // tm_year counts from 1900 and tm_mon from 0, so both are shifted to match the Windows fields.
    year = now.tm_year + 1900, month = now.tm_mon + 1, day = now.tm_mday, hour = now.tm_hour, minute = now.tm_min,
    second = now.tm_sec;
#endif
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d.%02d.%02d", year, month, day, hour, minute, second);
    return text;
}
