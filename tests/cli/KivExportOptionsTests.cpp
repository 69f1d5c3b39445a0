/*
 * Checks the parsers behind the export's --format and --time-offset options, and the sentence that
 * describes the time rule, each against a table of inputs. Each parser returns whether the text is
 * valid and fills an out-parameter, which is compared only when the case is valid.
 */
#include "cli/ExportOptionsParsing.h"
#include "history/HistoryExport.h"

#include <gtest/gtest.h>

// Names are lowercase and separated by commas, and a repeated name counts once. An empty list, a
// trailing comma, uppercase or an unknown name is refused.
TEST(KivExportOptions, FormatsAreAListOfKnownNames) {
    const ExportFormats none{false, false, false, false};
    const struct {
        const char* text;
        bool valid;
        ExportFormats formats;
    } cases[] = {
        {"html", true, {true, false, false, false}},
        {"json,txt", true, {false, true, true, false}},
        {"html,txt,csv,json", true, {true, true, true, true}},
        {"csv,csv", true, {false, false, false, true}},
        {"", false, none},
        {"html,", false, none},
        {"HTML", false, none},
        {"pdf", false, none},
    };
    for (const auto& c : cases) {
        ExportFormats formats;
        EXPECT_EQ(ParseExportFormats(c.text, formats), c.valid) << c.text;
        if (c.valid) {
            EXPECT_EQ(formats, c.formats) << c.text;
        }
    }
}

// An offset is signed hours with optional two-digit minutes. For example, +5:30 gives 5*3600 +
// 30*60 = 19800 seconds. A single-digit minute, a minute of 60, a seconds part, or more than 14
// hours (14:01, 15, 123) is refused.
TEST(KivExportOptions, TimeOffsetsAreHoursAndMinutesUpToFourteenHours) {
    const struct {
        const char* text;
        bool valid;
        std::int64_t seconds;
    } cases[] = {
        {"2", true, 7200},       {"+2", true, 7200},        {"-5", true, -18000},  {"+5:30", true, 19800},
        {"-9:45", true, -35100}, {"14", true, 50400},       {"0", true, 0},        {"14:01", false, 0},
        {"15", false, 0},        {"5:3", false, 0},         {"5:60", false, 0},    {"", false, 0},
        {"+", false, 0},         {"2h", false, 0},          {"1:30:00", false, 0}, {"123", false, 0},
    };
    for (const auto& c : cases) {
        std::int64_t seconds = 0;
        EXPECT_EQ(ParseTimeOffset(c.text, seconds), c.valid) << c.text;
        if (c.valid) {
            EXPECT_EQ(seconds, c.seconds) << c.text;
        }
    }
}

TEST(KivExportOptions, TheTimeRuleSaysWhatWasDone) {
    EXPECT_EQ(TimeRuleText(0), "as stored, by the clock of the computer that wrote them");
    EXPECT_EQ(TimeRuleText(19800), "as stored, moved by +5:30 hours");
    EXPECT_EQ(TimeRuleText(-7200), "as stored, moved by -2 hours");
}
