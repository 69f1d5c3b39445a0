/*
 * Checks that a MemberNameCodec handed to KIVPack and KIVUnpack decides names in both directions.
 * The packer stores a file under the codec's member name and leaves out, as NameNotInCodePage, any
 * file whose name the codec refuses. The unpacker writes a member under the codec's local name and
 * reports a refused member with the codec's own problem text. TableCodec serves both tests from a
 * one-entry map, so exactly one name in each test converts.
 */
#include "archive/MemberNameCodec.h"
#include "archive/Packer.h"
#include "archive/Unpacker.h"

#include "ArchiveBytes.h"
#include "RecordingProgressBar.h"
#include "ScriptedDialogs.h"
#include "WorkFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

namespace {

// Converts the names of its table in both directions and refuses every other name.
class TableCodec : public MemberNameCodec {
public:
    bool ToMemberName(const std::string& localName, std::string& memberName, std::string& problem) const override {
        return Look(localName, true, memberName, problem);
    }
    bool ToLocalName(const std::string& memberName, std::string& localName, std::string& problem) const override {
        return Look(memberName, false, localName, problem);
    }

private:
    // Scans the table in order, matching the local side when fromLocal is set and the member side
    // otherwise, and the first match fills converted. On a miss converted is left as it was and
    // problem is set; the unpack test expects that text word for word as the reported reason.
    bool Look(const std::string& name, bool fromLocal, std::string& converted, std::string& problem) const {
        for (const auto& [local, member] : table_) {
            if ((fromLocal ? local : member) != name) continue;
            converted = fromLocal ? member : local;
            return true;
        }
        problem = "not in the table";
        return false;
    }

    const std::map<std::string, std::string> table_ = {{"local.txt", "MEMBER.TXT"}};
};

TEST(MemberNameCodecHook, ThePackerStoresConvertedNamesAndLeavesOutTheRest) {
    WorkFolder work;
    WriteBytes(work / "local.txt", "converted");
    WriteBytes(work / "other.txt", "refused");
    const std::vector<std::string> files{work / "local.txt", work / "other.txt"};
    RecordingProgressBar bar;
    ScriptedDialogs dialogs;
    PackReport report;
    const TableCodec codec;
    ASSERT_TRUE(KIVPack(&files, work / "out.kiv", &bar, dialogs, &report, &codec));
    EXPECT_EQ(report.members, 1u);
    ASSERT_EQ(report.leftOut.size(), 1u);
    EXPECT_EQ(report.leftOut[0].path, work / "other.txt");
    EXPECT_EQ(report.leftOut[0].reason, LeftOutReason::NameNotInCodePage);
    EXPECT_EQ(ReadBytes(work / "out.kiv"), BuildArchiveBytes({{"MEMBER.TXT", ZlibStream("converted")}}));
    EXPECT_TRUE(FolderEntries(work.Temp()).empty()) << "no staging copy stays behind";
}

TEST(MemberNameCodecHook, TheUnpackerWritesConvertedNamesAndReportsTheRestWithTheCodecsReason) {
    WorkFolder work;
    std::filesystem::create_directories(work / "dest");
    // MEMBER.TXT maps back to local.txt through the table, while STRANGE matches no entry, so only
    // one file may appear in dest.
    WriteBytes(work / "in.kiv", BuildArchiveBytes({{"MEMBER.TXT", ZlibStream("converted")}, {"STRANGE", ZlibStream("x")}}));
    RecordingProgressBar bar;
    UnpackReport report;
    const TableCodec codec;
    // The destination is given as text that ends in the platform's separator, made by appending
    // preferred_separator to the folder.
    ASSERT_TRUE(KIVUnpack(work / "in.kiv", (work / "dest") + static_cast<char>(std::filesystem::path::preferred_separator),
                          &bar, &report, &codec));
    EXPECT_EQ(FolderEntries(work / "dest"), std::vector<std::string>{"local.txt"});
    EXPECT_EQ(ReadBytes(work / "dest/local.txt"), "converted");
    ASSERT_EQ(report.notExpanded.size(), 1u);
    EXPECT_EQ(report.notExpanded[0].name, "STRANGE");
    EXPECT_EQ(report.notExpanded[0].reason, "not in the table");
}

}  // namespace
