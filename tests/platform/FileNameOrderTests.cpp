#include "platform/FileNameOrder.h"
#include "platform/FileNames.h"

#include <gtest/gtest.h>

#include <set>

namespace {

TEST(FileNameLess, NamesAreEquivalentExactlyWhenTheyAreTheSameFileName) {
    const std::string names[] = {"Owner.dat", "OWNER.DAT", "owner.dat", "owner.da", "owner.dat ", "restore.ini",
                                 "RESTORE.INI", "restorebuf.TMP", "a", "B", "b", "", "\xC4rger.txt", "\xE4rger.txt"};
    const FileNameLess less;
    for (const std::string& a : names) {
        EXPECT_FALSE(less(a, a)) << a;
        for (const std::string& b : names) {
            const bool equivalent = !less(a, b) && !less(b, a);
            EXPECT_EQ(equivalent, SameFileName(a, b)) << "'" << a << "' and '" << b << "'";
        }
    }
    const std::set<std::string, FileNameLess> kept(std::begin(names), std::end(names));
    EXPECT_EQ(kept.size(), 9u);  // Owner.dat, owner.da, "owner.dat ", restore.ini, restorebuf.TMP, a, b, "", \xC4rger.txt
}

}  // namespace
