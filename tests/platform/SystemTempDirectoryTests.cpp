/*
 * Tests SystemTempDirectory when the temporary-folder variables lead to folders whose names the
 * ANSI code page may not spell. TempVariablesAt points them at each case's folder; the answer must
 * be spellable in the code page, lead to that very folder, be a directory and take a file from
 * CreateUniqueTempFile. The test skips where LettersOutsideCodePage finds no letter the code page
 * cannot write.
 */
#include "platform/CodePageNames.h"
#include "platform/TempFiles.h"

#include "WideTempFolder.h"
#include "WorkFolder.h"

#include <gtest/gtest.h>

#include <cwchar>

#include <windows.h>

namespace {

// The temporary folder of a user whose name the code page cannot write is used through
// a path it can: the folder's own where that fits, its short alias where it does not, and
// none at all where even the alias is missing.
TEST(SystemTempDirectory, NamesTheFolderInAPathTheCodePageWrites) {
    const std::wstring outside = LettersOutsideCodePage();
    if (outside.empty()) GTEST_SKIP() << "code page " << GetACP() << " writes every letter tried";
    WorkFolder work;
    // The base ends in a backslash so each case's folders are spelled by appending.
    const std::wstring base = WideFromAnsi(work.Path()) + L"\\";
    enum class Spelling { Itself, ShortAlias, None };
    const struct {
        const char* what;
        std::wstring parent;
        std::wstring folder;
        Spelling spelling;
    } cases[] = {
        {"letters of the code page", base, base + L"Temp plain", Spelling::Itself},
        {"a parent folder named with letters outside it", base + outside, base + outside + L"\\Temp", Spelling::ShortAlias},
        {"a folder named with letters outside it", base, base + L"Temp " + outside, Spelling::ShortAlias},
        {"such a folder that is not there", L"", base + L"gone " + outside, Spelling::None},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (!c.parent.empty()) {
            // Not checked: for the first and third cases the parent is the work folder, which is
            // already there.
            CreateDirectoryW(c.parent.c_str(), nullptr);
            ASSERT_TRUE(CreateDirectoryW(c.folder.c_str(), nullptr));
        }
        TempVariablesAt variables(c.folder);
        const std::string temp = SystemTempDirectory();
        if (c.spelling == Spelling::None) {
            // For the missing folder an empty name is the expected answer.
            EXPECT_EQ(temp, "") << "the system gives no temporary directory";
            continue;
        }
        ASSERT_FALSE(temp.empty()) << "code page " << GetACP();
        std::string spelled;
        // Converting back to ANSI succeeds only if the returned path uses letters of the code
        // page.
        EXPECT_TRUE(ToAnsiName(WideFromAnsi(temp), spelled)) << temp;
        // Only the plain folder comes back as itself with a trailing backslash; the other cases
        // must come back spelled otherwise.
        EXPECT_EQ(WideFromAnsi(temp) == c.folder + L"\\", c.spelling == Spelling::Itself) << temp;
        // Expanded to its long form and compared without case, the answer must lead to the same
        // folder.
        EXPECT_EQ(_wcsicmp(LongWidePath(temp).c_str(), (c.folder + L"\\").c_str()), 0) << temp;
        const DWORD attributes = GetFileAttributesA(temp.c_str());
        ASSERT_NE(attributes, INVALID_FILE_ATTRIBUTES) << temp;
        EXPECT_TRUE(attributes & FILE_ATTRIBUTE_DIRECTORY);
        const std::string made = CreateUniqueTempFile(temp, "BVK");
        ASSERT_FALSE(made.empty()) << "nothing could be written in " << temp;
        // The made file is the folder's only entry, and its name is what follows the returned
        // directory in its path.
        EXPECT_EQ(WideEntries(c.folder), std::vector<std::wstring>{WideFromAnsi(made.substr(temp.size()))});
        EXPECT_TRUE(DeleteFileA(made.c_str()));
    }
}

}  // namespace
