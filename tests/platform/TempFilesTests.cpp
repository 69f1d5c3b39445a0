/*
 * Tests CreateUniqueTempFile: for a folder given with or without its trailing separator it makes
 * an empty file whose path is folder, separator and prefix, and a second call gets another name; a
 * missing folder gives an empty string.
 */
#include "platform/TempFiles.h"

#include "WorkFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <system_error>

namespace {

namespace fs = std::filesystem;

TEST(CreateUniqueTempFile, MakesANewEmptyFileInTheFolderUnderTheFirstFreeName) {
    WorkFolder work;
    const struct {
        const char* what;
        std::string folder;
        std::string expectedStart;
    } cases[] = {
        {"folder without its separator", work.Path(), work / "BVK"},
        {"folder with its separator", work.Temp(), work.Temp() + "BVK"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = CreateUniqueTempFile(c.folder, "BVK");
        // rfind from position 0 checks only that the path starts with the expected text.
        EXPECT_EQ(path.rfind(c.expectedStart, 0), 0u) << path;
        std::error_code error;
        EXPECT_EQ(fs::file_size(path, error), 0u) << error.message();
        EXPECT_NE(CreateUniqueTempFile(c.folder, "BVK"), path) << "a second file gets a name of its own";
    }
}

// The callers that have no use for the reason get an empty name, never an exception.
TEST(CreateUniqueTempFile, AFolderThatIsNotThereGivesAnEmptyName) {
    WorkFolder work;
    EXPECT_EQ(CreateUniqueTempFile(work / "missing", "BVK"), "");
    // The only entry is tmp, so the failed call made neither the missing folder nor a file.
    EXPECT_EQ(FolderEntries(work.Path()), std::vector<std::string>{"tmp"});
}

}  // namespace
