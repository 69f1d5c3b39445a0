// Every single byte: a small database holding every kind of record is read once whole,
// then again with each byte of its data file, and each byte of its index, changed in turn
// (to its complement), all in memory, up to the end of the last record and entry. Each
// reading must give the same owner, contacts and events as the original, or report a
// problem; a changed byte inside one field the layout cannot check (a text, a time, a
// number) may change that field alone (EveryByteRule.h).
#include "EveryByteRule.h"

#include <gtest/gtest.h>

#include <iostream>
#include <set>
#include <string>

namespace {

using namespace every_byte;

struct Tally {
    std::size_t same = 0, reported = 0, oneField = 0, neither = 0;
};

struct Release {
    int version;
    std::uint16_t stamp;  // 0: the version's own
};

void PrintTo(const Release& release, std::ostream* out) { *out << release.version << "/" << release.stamp; }

std::string ReleaseName(const Release& release) {
    return "Version" + std::to_string(release.version) + (release.stamp ? "Stamp" + std::to_string(release.stamp) : "");
}

class HistoryEveryByte : public ::testing::TestWithParam<Release> {};

INSTANTIATE_TEST_SUITE_P(History, HistoryEveryByte,
                         ::testing::Values(Release{10, 0}, Release{14, 0}, Release{17, 0}, Release{18, 0}, Release{19, 515},
                                           Release{19, 533}, Release{19, 545}),
                         [](const ::testing::TestParamInfo<Release>& info) { return ReleaseName(info.param); });

TEST_P(HistoryEveryByte, GivesTheSameEventsOrReportsAProblem) {
    const WrittenDatabase db = EveryKind(GetParam().version, GetParam().stamp);
    const WrittenFiles files = WriteHistoryDatabase(db);
    const Reading original = Read(files.index, files.data);
    ASSERT_FALSE(original.reported);
    ASSERT_EQ(original.fields.count("event " + std::to_string(files.eventOffsets.back()) + " text"), 1u);
    const FieldPlaces places(files);

    Tally tally;
    const auto judge = [&](const char* file, std::size_t at, const Reading& changed, bool inData) {
        const std::set<std::string> differences = Differences(original, changed);
        if (differences.empty()) {
            ++tally.same;
        } else if (changed.reported) {
            ++tally.reported;
        } else if (inData && places.Explains(differences, {at}, true)) {
            ++tally.oneField;
        } else {
            ++tally.neither;
            std::string changedFields;
            for (const std::string& field : differences) changedFields += " [" + field + "]";
            ADD_FAILURE() << "byte " << at << " of the " << file << " changed" << changedFields << " and nothing was reported";
        }
    };
    // Past the last record and the last index entry the pages are empty: nothing reads
    // there unless a scan does, which only a fault elsewhere sets off.
    std::string data = files.data;
    for (std::size_t at = 0; at < files.dataUsed; ++at) {
        data[at] = static_cast<char>(~data[at]);
        judge("data file", at, Read(files.index, data), true);
        data[at] = files.data[at];
    }
    std::string index = files.index;
    for (std::size_t at = 0; at < files.indexUsed; ++at) {
        index[at] = static_cast<char>(~index[at]);
        judge("index", at, Read(index, files.data), false);
        index[at] = files.index[at];
    }
    EXPECT_EQ(tally.neither, 0u);
    std::cout << ReleaseName(GetParam()) << ": " << files.dataUsed + files.indexUsed << " bytes changed one at a time: " << tally.same
              << " same events, " << tally.reported << " reported, " << tally.oneField << " changed the one field they lie in, "
              << tally.neither << " neither\n";
}

}  // namespace
