/*
 * Unpacks an archive with one file per numbered folder, where the first member expands to one byte
 * past the largest member size. Only the second member may land, in folder 1, while folder 0 stays
 * empty and the first member is reported with the limit in its reason. Without a size,
 * options.largestMember keeps its default and the expected text falls back to 2147483647.
 */
#include "MemberPastTheLargestSize.h"

#include "platform/ClampedProgressBar.h"
#include "platform/FileNames.h"

#include "ArchiveBytes.h"
#include "UnpackCase.h"

#include <string>

void ExpectNumberedFoldersLeaveNoFilePastTheLargestSize(std::optional<std::uint64_t> largest) {
    const std::string limit = largest ? std::to_string(*largest) : "2147483647";
    UnpackCase c;
    // stoull of the limit text plus one makes the zero stream exactly one byte too large:
    // 2147483648 bytes when no size is given.
    WriteBytes(c.archive, BuildArchiveBytes({{"bomb.dat", ZlibStreamOfZeros(std::stoull(limit) + 1)}, {"next.txt", ZlibStream("next")}}));
    UnpackOptions options;
    options.filesPerFolder = 1;
    if (largest) options.largestMember = *largest;
    // A bar that records nothing: a member of 2 GiB moves it half a million times.
    ClampedProgressBar bar;
    ASSERT_TRUE(KIVUnpack(c.archive, c.DestinationText(), &bar, &c.report, options));

    const std::string dest = c.DestinationText();
    EXPECT_EQ(c.ExpandedNames(), std::vector<std::string>{"next.txt"});
    EXPECT_EQ(c.ExpandedFiles(), std::vector<std::string>{dest + "1" + PathDelimiter + "next.txt"});
    ASSERT_EQ(c.NotExpandedNames(), std::vector<std::string>{"bomb.dat"});
    EXPECT_EQ(c.report.notExpanded[0].reason, "the data expands to more than the " + limit + " bytes a member can hold");
    EXPECT_EQ(FolderEntries(dest + "0"), std::vector<std::string>{});
    EXPECT_EQ(ReadBytes(dest + "1" + PathDelimiter + "next.txt"), "next");
    EXPECT_EQ(FolderEntries(c.destination), (std::vector<std::string>{"0", "1"}));
    c.ExpectNothingOutsideTheDestination();
}
