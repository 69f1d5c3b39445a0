/*
 * Builds a two-member archive whose first member's zlib data expand to one byte past the limit,
 * runs each requested command, and checks its status, standard output, error line and what is left
 * on disk. A given largest size is passed through the Kiv overload that takes a member size, so
 * small data can reach it. Without one, "2147483647" is used both in the expected messages and,
 * plus one, as the number of zeros. An older out/bomb.dat is placed beforehand, and every command
 * must leave it as it was.
 */
#include "MemberPastTheLargestSize.h"

#include "platform/FileNames.h"

#include "ArchiveBytes.h"
#include "KivRun.h"
#include "WorkFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

void ExpectCommandsStopPastTheLargestSize(const std::vector<std::string>& commands, std::optional<std::uint64_t> largest) {
    const std::string limit = largest ? std::to_string(*largest) : "2147483647";
    WorkFolder work;
    const std::string archive = work / "bomb.kiv";
    const std::string out = work / "out";
    // With largest set to 100, limit is "100" and bomb expands to 101 zero bytes.
    const std::string bomb = ZlibStreamOfZeros(std::stoull(limit) + 1);
    const std::string next = ZlibStream("next");
    WriteBytes(archive, BuildArchiveBytes({{"bomb.dat", bomb}, {"next.txt", next}}));
    std::filesystem::create_directories(out);
    WriteBytes(work / "out/bomb.dat", "the older bomb.dat");
    const std::string tooLarge = "bomb.dat: the data expands to more than the " + limit + " bytes a member can hold\n";
    const struct {
        std::vector<std::string> args;
        int status;
        std::string out;
        std::string errLine;
        std::vector<std::string> outFolder;
    } cases[] = {
        {{"test", archive}, KivDamaged, "BAD\tbomb.dat\nOK\tnext.txt\n", "kiv: " + archive + ": member " + tooLarge, {"bomb.dat"}},
        {{"list", "-v", archive}, KivOk,
         std::to_string(bomb.size()) + "\t>" + limit + "\tbomb.dat\n" + std::to_string(next.size()) + "\t4\tnext.txt\n",
         "kiv: " + archive + ": member " + tooLarge, {"bomb.dat"}},
        {{"extract", archive, out}, KivDamaged, "Expanded 1 member(s) into " + out + PathDelimiter + "\n",
         "kiv: not expanded " + tooLarge, {"bomb.dat", "next.txt"}},
    };
    for (const auto& c : cases) {
        // Cases for commands the caller did not name are skipped.
        if (std::find(commands.begin(), commands.end(), c.args[0]) == commands.end()) continue;
        SCOPED_TRACE(c.args[0]);
        const KivRun run = largest ? Kiv(c.args, nullptr, *largest) : Kiv(c.args);
        EXPECT_EQ(run.status, c.status) << run.err;
        EXPECT_EQ(run.out, c.out);
        EXPECT_NE(run.err.find(c.errLine), std::string::npos) << run.err;
        EXPECT_EQ(FolderEntries(out), c.outFolder);
        EXPECT_EQ(ReadBytes(work / "out/bomb.dat"), "the older bomb.dat");
        // Nothing is left in the work folder beyond the archive, out and tmp, and tmp itself is
        // empty.
        EXPECT_EQ(FolderEntries(work.Path()), (std::vector<std::string>{"bomb.kiv", "out", "tmp"}));
        EXPECT_TRUE(FolderEntries(work.Temp()).empty());
        // Only extract writes the following member, and it must be whole.
        if (c.args[0] == "extract") {
            EXPECT_EQ(ReadBytes(work / "out/next.txt"), "next");
        }
    }
}
