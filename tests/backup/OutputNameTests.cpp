/*
 * Checks how a backup's output name gets the ".kiv" extension. It first tests the free function on
 * its own over a table of names, then tests the two handlers of the output-name field through a
 * fake view that logs each save dialog it shows. The handler tests run in a fresh work folder made
 * the current directory, so relative names resolve inside it.
 */
#include "app/BackupCommand.h"
#include "backup/OutputName.h"
#include "CommandFakes.h"
#include "ProgramStateGuard.h"
#include "WorkFolder.h"

#include <gtest/gtest.h>

namespace {

TEST(ApplyKivExtension, ReplacesAnExtensionOrAppendsOne) {
    const struct {
        const char* name;
        const char* expected;
    } cases[] = {
        {"a.b.txt", "a.b.kiv"},
        {"c:\\dir.x\\name", "c:\\dir.x\\name.kiv"},
        {"", ".kiv"},
        {"backup", "backup.kiv"},
        {"backup.kiv", "backup.kiv"},
        {"backup.", "backup.kiv"},
        {"c:name", "c:name.kiv"},
        {"c:.x", "c:.kiv"},
        {"dir.x\\", "dir.x\\.kiv"},
        {"dir.x/name", "dir.kiv"},  // only ".", "\" and ":" count, as the class library has it
    };
    // Each row streams its input name, so a failure says which one broke. For example,
    // "dir.x/name" gives "dir.kiv": the last "." counts because "/" does not end the search.
    for (const auto& c : cases) EXPECT_EQ(ApplyKivExtension(c.name), c.expected) << c.name;
}

class OutputNameHandlers : public ::testing::Test {
protected:
    // A typed relative name becomes a full path against the current directory. Setting that
    // directory to the work folder keeps every expected path inside it.
    void SetUp() override { ASSERT_TRUE(SetCurrentDirectoryA(work.Path().c_str())); }

    WorkFolder work;
    // Declared after the work folder: put back before that folder is removed.
    ProgramStateGuard programState;
    EventLog log;
    FakeBackupView view{log};
};

TEST_F(OutputNameHandlers, LeavingTheEditMakesAFullPathWithTheExtension) {
    const struct {
        const char* typed;
        std::string expected;
    } cases[] = {
        {"backup", work / "backup.kiv"},
        // An empty field stays empty: no file called ".kiv".
        {"", ""},
        {"sub\\a.b.txt", work / "sub\\a.b.kiv"},
        {"..\\up", work.Path().substr(0, work.Path().rfind('\\')) + "\\up.kiv"},
    };
    for (const auto& c : cases) {
        view.text = c.typed;
        OutputFilenameExit(view);
        EXPECT_EQ(view.text, c.expected) << c.typed;
    }
}

TEST_F(OutputNameHandlers, BrowsingAppliesTheExtensionToTheChosenName) {
    view.text = "typed";
    view.saveDialogAnswer = "relative\\chosen.txt";
    BrowseClick(view);
    EXPECT_EQ(view.text, "relative\\chosen.kiv") << "no full-path step follows the dialog";

    // A null answer makes the fake behave as a cancelled dialog. The log then shows that the
    // dialog was shown on both clicks.
    view.saveDialogAnswer = nullptr;
    BrowseClick(view);
    EXPECT_EQ(view.text, "relative\\chosen.kiv") << "a cancelled dialog changes nothing";
    EXPECT_EQ(log, (EventLog{"save dialog", "save dialog"}));
}

}  // namespace
