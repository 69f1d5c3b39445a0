/*
 * Checks how contact names become file names: SafeFileName replaces or trims what Windows or Linux
 * would refuse and cuts to a byte limit between UTF-8 characters, while AssignFileStems gives each
 * contact a stem of number and name. StemsOf fills ContactSummary records from pairs, runs
 * AssignFileStems with a predicate for what the system can name, and reads back each fileStem in
 * input order.
 */
#include "history/FileStems.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

TEST(SafeFileName, LeavesNothingWindowsOrLinuxRefuses) {
    struct Case {
        std::string name, safe;
    };
    // Reserved device names gain an underscore even before an extension, but CONSOLE is left;
    // trailing dots and spaces go, an empty or dot-only name becomes one underscore, and each
    // control character, the two-byte C1 one too, becomes one underscore.
    const Case cases[] = {
        {"Alice", "Alice"},
        {"CON", "CON_"},
        {"con.txt", "con_.txt"},
        {"Com1", "Com1_"},
        {"nul ", "nul_"},
        {"LPT9.tar.gz", "LPT9_.tar.gz"},
        {"CONSOLE", "CONSOLE"},
        {"a/b", "a_b"},
        {"a\\b:c*d?e\"f<g>h|i", "a_b_c_d_e_f_g_h_i"},
        {"..", "_"},
        {".", "_"},
        {"name.", "name"},
        {"name. . ", "name"},
        {"  lead", "lead"},
        {"tab\there\x7F", "tab_here_"},
        {"c1\xC2\x85" "x", "c1_x"},
        {"", "_"},
        {"\xD0\x90\xD0\xBD\xD0\xBD\xD0\xB0", "\xD0\x90\xD0\xBD\xD0\xBD\xD0\xB0"},
    };
    for (const Case& test : cases) EXPECT_EQ(SafeFileName(test.name, 64), test.safe) << test.name;
}

TEST(SafeFileName, CutsLongNamesBetweenCharacters) {
    std::string long_;
    for (int i = 0; i < 100; ++i) long_ += "\xC3\xA9";  // é
    // Each é is two bytes, so 64 holds 32 whole characters while 63 stops at 62 rather than split
    // one.
    EXPECT_EQ(SafeFileName(long_, 64).size(), 64u);
    EXPECT_EQ(SafeFileName(long_, 63).size(), 62u);
    EXPECT_EQ(SafeFileName("abc. def", 4), "abc") << "cut, then trimmed again";
}

using NumberAndName = std::pair<std::uint32_t, std::string>;

// The stems AssignFileStems gives contacts of these numbers and names.
std::vector<std::string> StemsOf(const std::vector<NumberAndName>& contacts,
                                 bool (*canName)(const std::string&) = CanNameFile) {
    std::vector<ContactSummary> summaries;
    for (const auto& contact : contacts) {
        ContactSummary summary;
        summary.contact.number = contact.first;
        summary.contact.name = contact.second;
        summaries.push_back(summary);
    }
    AssignFileStems(summaries, canName);
    std::vector<std::string> stems;
    for (const ContactSummary& summary : summaries) stems.push_back(summary.fileStem);
    return stems;
}

TEST(AssignFileStems, NumberAndNameUniqueWithoutCase) {
    const std::vector<NumberAndName> contacts = {
        {123, "Alice"}, {123, "alice"}, {0, "x"}, {456, "456"}, {0, "y"}, {789, "CON"}, {5, "a/b."}, {123, "ALICE"},
    };
    // Stems compare without case, so the later Alices take (2) and (3); number 0 counts separately
    // as "no number"; a name equal to its number adds nothing.
    const std::vector<std::string> expected = {"123 Alice",   "123 alice (2)", "no number 1", "456",
                                               "no number 2", "789 CON",       "5 a_b",       "123 ALICE (3)"};
    EXPECT_EQ(StemsOf(contacts), expected);
}

// A system whose code page writes ASCII only.
bool AsciiOnly(const std::string& name) {
    return std::all_of(name.begin(), name.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// A name the system cannot write leaves the number alone, which may then need a " (2)"
// after it like any other stem; the names it can write keep them.
TEST(AssignFileStems, ANameTheSystemCannotWriteFallsBackToTheNumber) {
    const std::vector<NumberAndName> contacts = {
        {33334444, "Zo\xC3\xAB"}, {33334444, "33334444"}, {44445555, "Ann"}, {0, "\xD0\x96"}, {55556666, "\xD0\x96"},
    };
    // Zoë falls back to 33334444, so the contact named by that number collides and takes (2).
    EXPECT_EQ(StemsOf(contacts, AsciiOnly),
              (std::vector<std::string>{"33334444", "33334444 (2)", "44445555 Ann", "no number 1", "55556666"}));
}

}  // namespace
