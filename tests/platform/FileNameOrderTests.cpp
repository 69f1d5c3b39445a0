#include "platform/FileNameOrder.h"
#include "platform/FileNames.h"

#include <gtest/gtest.h>

#include <set>

namespace {

TEST(FileNameLess, NamesAreEquivalentExactlyWhenTheyAreTheSameFileName) {
    const std::string names[] = {"Owner.dat", "OWNER.DAT", "owner.dat", "owner.da", "owner.dat ", "restore.ini",
                                 "RESTORE.INI", "restorebuf.TMP", "a", "B", "b", "", "\xC4rger.txt", "\xE4rger.txt",
                                 // Alike only to a language's collation: different files.
                                 "Stra\xDF" "e.txt", "Strasse.txt", "a\xAD" "b.txt", "ab.txt"};
    const FileNameLess less;
    for (const std::string& a : names) {
        EXPECT_FALSE(less(a, a)) << a;
        for (const std::string& b : names) {
            const bool equivalent = !less(a, b) && !less(b, a);
            EXPECT_EQ(equivalent, SameFileName(a, b)) << "'" << a << "' and '" << b << "'";
        }
    }
    const std::set<std::string, FileNameLess> kept(std::begin(names), std::end(names));
    // Owner.dat, owner.da, "owner.dat ", restore.ini, restorebuf.TMP, a, b, "", \xC4rger.txt and the last four
    EXPECT_EQ(kept.size(), 13u);
}

}  // namespace
