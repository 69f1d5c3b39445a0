/*
 * Checks how kiv turns file names into member names of a chosen code page and back, and how it
 * reports names it cannot convert. One test on every system refuses a --code-page without a valid
 * number. Elsewhere, a fixture with a UTF-8 locale creates, lists and extracts archives whose
 * names need conversion, leaves out files the code page cannot name, and reports undefined or
 * duplicate member names without sending raw bytes to the terminal. On Windows, arguments marked
 * as outside the system's code page must be reported as such, and --code-page must name the
 * system's own.
 */
#include "archive/LeftOut.h"
#include "cli/Kiv.h"

#include "ArchiveBytes.h"
#include "KivRun.h"
#include "Utf8Locale.h"
#include "WorkFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>

#ifdef _WIN32
#include "platform/CodePageNames.h"

#include <windows.h>
#endif

namespace {

bool Holds(const std::string& text, const std::string& words) { return text.find(words) != std::string::npos; }

// The expected reason text for a name the code page cannot represent; the messages below must
// contain it verbatim.
const std::string NameLeftOut = DescribeLeftOutReason(LeftOutReason::NameNotRepresentable);

TEST(KivNames, ACodePageOptionWithoutANumberIsAUsageError) {
    // A missing value, a word, zero, a number above the range (70000) and a negative number must
    // each end in a usage error.
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"list", "a.kiv", "--code-page"},
             {"--code-page", "cyrillic", "list", "a.kiv"},
             {"list", "--code-page", "0", "a.kiv"},
             {"list", "--code-page", "70000", "a.kiv"},
             {"list", "--code-page", "-1251", "a.kiv"},
         }) {
        SCOPED_TRACE(args[1] + " " + args[2]);
        const KivRun run = Kiv(args);
        EXPECT_EQ(run.status, KivUsage);
        EXPECT_TRUE(Holds(run.err, "--code-page needs a code page number")) << run.err;
        // Exactly one newline, so the refusal is a single line.
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    }
}

#ifndef _WIN32

// File names in these tests are UTF-8, as under any UTF-8 locale; the locale is the one
// kiv converts from.
class KivNamesInUtf8 : public ::testing::Test {
protected:
    // An ASSERT in SetUp ends the test before its body runs when the UTF-8 locale could not be
    // made ready.
    void SetUp() override { ASSERT_TRUE(locale_.IsReady()); }

    WorkFolder work;

private:
    Utf8Locale locale_;
};

TEST_F(KivNamesInUtf8, NamesTravelAsBytesOfTheChosenCodePage) {
    const struct {
        const char* name;
        std::vector<std::string> option;
        std::string memberName;
    } cases[] = {
        {"Müller.txt", {}, "M\xFCller.txt"},
        {"Müller.txt", {"--code-page", "1252"}, "M\xFCller.txt"},
        {"Привет.txt", {"--code-page", "1251"}, "\xCF\xF0\xE8\xE2\xE5\xF2.txt"},
        {"日本.txt", {"--code-page", "932"}, "\x93\xFA\x96\x7B.txt"},
    };
    // The first case has no option, so the default code page applies and must store the same bytes
    // as the explicit 1252 case.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name + (c.option.empty() ? std::string() : " " + c.option[1]));
        WorkFolder each;
        WriteBytes(each / c.name, "contents of " + std::string(c.name));
        // Inserts the option right after the command word. For example, {"create", a, b} with 1251
        // becomes {"create", "--code-page", "1251", a, b}.
        const auto withOption = [&](std::vector<std::string> args) {
            args.insert(args.begin() + 1, c.option.begin(), c.option.end());
            return Kiv(args);
        };
        KivRun run = withOption({"create", each / "names.kiv", each / c.name});
        ASSERT_EQ(run.status, KivOk) << run.err;
        const std::string archive = ReadBytes(each / "names.kiv");
        // The stored name must be the code-page bytes rather than the UTF-8 ones, compared at
        // offset 17 of the archive for as many bytes as the expected name has.
        EXPECT_EQ(archive.substr(17, c.memberName.size()), c.memberName) << "the member name is stored in the code page";

        run = withOption({"list", each / "names.kiv"});
        EXPECT_EQ(run.status, KivOk) << run.err;
        // Listing converts the stored bytes back, so the UTF-8 name appears between the tab and
        // the newline.
        EXPECT_TRUE(Holds(run.out, "\t" + std::string(c.name) + "\n")) << run.out;
        std::filesystem::create_directories(each / "out");
        run = withOption({"extract", each / "names.kiv", each / "out"});
        EXPECT_EQ(run.status, KivOk) << run.err;
        EXPECT_EQ(FolderEntries(each / "out"), std::vector<std::string>{c.name});
        EXPECT_EQ(ReadBytes(each / ("out/" + std::string(c.name))), "contents of " + std::string(c.name));
    }
}

TEST_F(KivNamesInUtf8, AFileWhoseNameTheCodePageCannotWriteIsLeftOutWithThatReason) {
    WriteBytes(work / "日本.txt", "nihon");
    WriteBytes(work / "plain.txt", "plain");
    // Without --code-page, 1252 applies. It can write plain.txt but not 日本.txt, so that file is
    // left out with its reason and the status reports damage.
    const KivRun run = Kiv({"create", work / "names.kiv", work / "日本.txt", work / "plain.txt"});
    EXPECT_EQ(run.status, KivDamaged);
    EXPECT_TRUE(Holds(run.err, "left out " + (work / "日本.txt") + ": " + NameLeftOut + ": code page 1252 lacks")) << run.err;
    // The message names the lacking character by its code point in U+ form.
    EXPECT_TRUE(Holds(run.err, "U+65E5")) << run.err;
    EXPECT_FALSE(Holds(run.err, "does not exist")) << run.err;
    const std::string listed = Kiv({"list", work / "names.kiv"}).out;
    // Everything from the first tab on is a single line, so plain.txt is the only member.
    EXPECT_EQ(listed.substr(listed.find('\t')), "\tplain.txt\n");

    // When every file is left out, create writes nothing: the message says so, and alone.kiv does
    // not exist afterwards.
    const KivRun alone = Kiv({"create", work / "alone.kiv", work / "日本.txt"});
    EXPECT_EQ(alone.status, KivDamaged);
    EXPECT_TRUE(Holds(alone.err, "code page 1252")) << alone.err;
    EXPECT_TRUE(Holds(alone.err, "no archive was written")) << alone.err;
    EXPECT_FALSE(std::filesystem::exists(work / "alone.kiv"));
}

// Names read from a list pass through the same conversion as those on the command line.
TEST_F(KivNamesInUtf8, NamesFromAListAreConvertedAndRefusedAlike) {
    WriteBytes(work / "Müller.txt", "umlaut");
    WriteBytes(work / "日本.txt", "nihon");
    const std::string list = (work / "Müller.txt") + "\n" + (work / "日本.txt") + "\n";
    WriteBytes(work / "names.list", list);
    // The same list goes once through @names.list and once through standard input ("-" with the
    // list as input). Both must leave out 日本.txt and keep Müller.txt.
    for (const bool fromStandardInput : {false, true}) {
        SCOPED_TRACE(fromStandardInput ? "standard input" : "@LIST");
        const std::string archive = work / (fromStandardInput ? "stdin.kiv" : "list.kiv");
        const KivRun run = fromStandardInput ? Kiv({"create", archive, "-"}, &list)
                                             : Kiv({"create", archive, "@" + (work / "names.list")});
        EXPECT_EQ(run.status, KivDamaged);
        EXPECT_TRUE(Holds(run.err, "left out " + (work / "日本.txt") + ": " + NameLeftOut + ": code page 1252 lacks"))
            << run.err;
        // M\xFCller.txt is 10 bytes, one per character, so the first 10 bytes from offset 17 hold
        // the whole converted name.
        EXPECT_EQ(ReadBytes(archive).substr(17, 10), "M\xFCller.txt");
        const std::string listed = Kiv({"list", archive}).out;
        EXPECT_EQ(listed.substr(listed.find('\t')), "\tMüller.txt\n");
    }
}

TEST_F(KivNamesInUtf8, AMemberNameTheCodePageDoesNotDefineIsReportedByEveryCommand) {
    std::filesystem::create_directories(work / "out");
    // Builds the archive directly so that one member name can hold byte 0x81, which code page 1252
    // does not define, beside an ordinary member.
    WriteBytes(work / "odd.kiv", BuildArchiveBytes({{"a\x81.txt", ZlibStream("odd")}, {"ok.txt", ZlibStream("ok")}}));

    KivRun run = Kiv({"list", work / "odd.kiv"});
    // The listing shows the undefined byte as ?, and the error names it in hex.
    EXPECT_TRUE(Holds(run.out, "\ta?.txt\n")) << run.out;
    EXPECT_TRUE(Holds(run.err, "member a?.txt: its name cannot be read in code page 1252")) << run.err;
    EXPECT_TRUE(Holds(run.err, "0x81")) << run.err;

    run = Kiv({"test", work / "odd.kiv"});
    EXPECT_EQ(run.status, KivDamaged);
    // test reports BAD or OK for each member in archive order, and the unreadable name makes the
    // run damaged.
    EXPECT_EQ(run.out, "BAD\ta?.txt\nOK\tok.txt\n");

    run = Kiv({"extract", work / "odd.kiv", work / "out"});
    EXPECT_EQ(run.status, KivDamaged);
    EXPECT_TRUE(Holds(run.err, "not expanded a?.txt: its name cannot be read in code page 1252")) << run.err;
    // Only the member with a readable name is written, so out holds ok.txt alone.
    EXPECT_EQ(FolderEntries(work / "out"), std::vector<std::string>{"ok.txt"});
    EXPECT_EQ(run.err.find('\x81'), std::string::npos) << "no raw byte reaches the terminal";
}

// 0x9B is a letter in code page 1252 and a control (CSI) to a terminal as a lone byte.
TEST_F(KivNamesInUtf8, AMemberReplacedByALaterOneOfTheSameNameIsNamedAsThisSystemSpellsIt) {
    std::filesystem::create_directories(work / "out");
    // Two members share the name \x9B.txt. The later one wins and the earlier is reported as
    // replaced.
    WriteBytes(work / "twice.kiv", BuildArchiveBytes({{"\x9B.txt", ZlibStream("first")}, {"\x9B.txt", ZlibStream("second")}}));
    const KivRun run = Kiv({"extract", work / "twice.kiv", work / "out"});
    EXPECT_EQ(run.status, KivDamaged);
    // The name appears converted to UTF-8, as ›, and the raw byte never appears in the error.
    EXPECT_TRUE(Holds(run.err, "not expanded ›.txt: replaced by the later member ›.txt")) << run.err;
    EXPECT_EQ(run.err.find("\x9B.txt"), std::string::npos) << "no raw byte reaches the terminal";
    EXPECT_EQ(ReadBytes(work / "out/›.txt"), "second");
}

TEST(KivNames, ACodePageTheSystemDoesNotKnowIsRefused) {
    // 12345 is refused as a usage error whose message names the code page.
    const KivRun run = Kiv({"list", "--code-page", "12345", "a.kiv"});
    EXPECT_EQ(run.status, KivUsage);
    EXPECT_TRUE(Holds(run.err, "code page 12345")) << run.err;
}

#else

// Runs kiv in-process with captured streams, passing the arguments it must treat as names the
// system's code page cannot write.
KivRun KivWithArgumentsNotInCodePage(const std::vector<std::string>& args, const std::vector<std::string>& notInCodePage) {
    std::ostringstream out, err;
    const int status = RunKiv(args, out, err, false, nullptr, notInCodePage);
    return {status, out.str(), err.str()};
}

// The system's ANSI code page as text, used both as a --code-page value and to match messages.
const std::string SystemCodePage = std::to_string(GetACP());

// "??.txt" stands for a name such as 日本.txt: the command line holds it in UTF-16, and
// no ANSI spelling of it names the file.
TEST(KivNames, AnArgumentTheSystemsCodePageCannotWriteIsReportedAsSuchNotAsMissing) {
    WorkFolder work;
    WriteBytes(work / "plain.txt", "plain");
    WriteBytes(work / "some.kiv", BuildArchiveBytes({{"a.txt", ZlibStream("a")}}));
    const std::string unwritable = work / "??.txt";

    // As an input file, the unwritable name is left out with the not-in-code-page reason, and the
    // archive holds plain.txt alone.
    KivRun run = KivWithArgumentsNotInCodePage({"create", work / "names.kiv", unwritable, work / "plain.txt"}, {unwritable});
    EXPECT_EQ(run.status, KivDamaged);
    EXPECT_TRUE(Holds(run.err, "left out " + unwritable + ": " + NameLeftOut + ": " + NotInSystemCodePage())) << run.err;
    EXPECT_FALSE(Holds(run.err, "does not exist")) << run.err;
    const std::string listed = Kiv({"list", work / "names.kiv"}).out;
    EXPECT_EQ(listed.substr(listed.find('\t')), "\tplain.txt\n");

    const std::string unwritableList = "@" + unwritable;
    const struct {
        const char* what;
        std::vector<std::string> args;
        std::string notInCodePage;
    } stops[] = {
        {"archive to create", {"create", unwritable, work / "plain.txt"}, unwritable},
        {"manifest", {"create", "--manifest", unwritable, work / "x.kiv", work / "plain.txt"}, unwritable},
        {"archive to list", {"list", unwritable}, unwritable},
        {"list of files", {"create", work / "x.kiv", unwritableList}, unwritableList},
        {"folder to extract into", {"extract", work / "some.kiv", unwritable}, unwritable},
    };
    // Where the name itself must be opened (archive, manifest, list file or destination folder),
    // the run stops as a usage error with exactly this one-line message.
    for (const auto& stop : stops) {
        SCOPED_TRACE(stop.what);
        run = KivWithArgumentsNotInCodePage(stop.args, {stop.notInCodePage});
        EXPECT_EQ(run.status, KivUsage);
        EXPECT_EQ(run.err, "kiv: " + unwritable + ": no file can be opened under this name: " + NotInSystemCodePage() + "\n");
    }
}

TEST(KivNames, TheCodePageOptionMustNameTheSystemsOwn) {
    WorkFolder work;
    WriteBytes(work / "some.kiv", BuildArchiveBytes({{"a.txt", ZlibStream("a")}}));
    EXPECT_EQ(Kiv({"list", "--code-page", SystemCodePage, work / "some.kiv"}).status, KivOk);
    // Any code page other than the system's must be refused. 1252 is chosen unless the system
    // already uses 1251; for example, a system on 1252 is given 1251.
    const std::string other = GetACP() == 1251 ? "1252" : "1251";
    const KivRun run = Kiv({"list", "--code-page", other, work / "some.kiv"});
    EXPECT_EQ(run.status, KivUsage);
    EXPECT_TRUE(Holds(run.err, "system's code page " + SystemCodePage)) << run.err;
}

#endif

}  // namespace
