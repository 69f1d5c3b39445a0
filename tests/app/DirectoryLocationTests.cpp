/*
 * Tests LookUpICQDirectory and CheckListDirectory against a fake directory page and scripted
 * dialogs. The look-up reads ICQPath and points the page's list at it. When the list really moves,
 * the fake runs CheckListDirectory, which sets ICQDirectory, the found label and whether the Start
 * page is enabled. A failed look-up shows one error and disables the Start page, while a value of
 * the wrong type throws before any of that.
 */
#include "app/DirectoryLocation.h"

#include "MessengerRegistry.h"
#include "ProgramStateGuard.h"
#include "ScriptedDialogs.h"
#include "WorkFolder.h"
#include "messenger/Globals.h"
#include "platform/Exception.h"
#include "platform/FileNames.h"

#include <gtest/gtest.h>

#include <windows.h>

namespace {

// The directory page with a list that keeps the list's promises: it moves only to
// another existing directory, reports it in the system's form, and runs the change
// handler once per move.
class FakeDirectoryPage : public DirectoryView {
public:
    explicit FakeDirectoryPage(std::string directory) : directory_(std::move(directory)) {}

    std::string ListDirectory() const override { return directory_; }
    // Every request is recorded, even one that does not move the list. An empty name, the
    // directory already shown or one that does not exist leaves the list where it is. Otherwise
    // the name is expanded and a trailing backslash dropped unless only a three-character root
    // such as "C:\" is left, so "C:\ICQ\" becomes "C:\ICQ". Then the change is counted and the
    // check runs.
    void PointListAt(const std::string& directory) override {
        pointedAt.push_back(directory);
        if (directory.empty() || SameFileName(directory, directory_) || !DirectoryExists(directory)) return;
        directory_ = ExpandFileName(directory);
        if (directory_.size() > 3 && directory_.back() == '\\') directory_.pop_back();
        ++changes;
        CheckListDirectory(*this);
    }
    void SetDirFound(const std::string& text) override { dirFound = text; }
    void SetStartPageEnabled(bool enabled) override { startEnabled = enabled; }

    // Starts as the label's design text, so a test can tell whether the check ever ran.
    std::string dirFound = NoDirectoryFoundText;  // the design state of the page
    bool startEnabled = true;
    int changes = 0;
    std::vector<std::string> pointedAt;

private:
    std::string directory_;
};

class DirectoryLocation : public ::testing::Test {
protected:
    void SetUp() override {
        // A stale value shows whether a look-up overwrites ICQDirectory or leaves it.
        ICQDirectory = "left over";
        ASSERT_TRUE(CreateDirectoryA(installation.c_str(), nullptr));
        WriteBytes(installation + "\\ICQ.exe", "MZ");
        ASSERT_TRUE(CreateDirectoryA(elsewhere.c_str(), nullptr));
    }

    // Only the error texts of the look-up, in order.
    std::vector<std::string> Messages() const {
        // Every dialog the look-up showed must be an error with an OK button only. Their texts
        // come back in the order shown.
        std::vector<std::string> texts;
        for (const auto& shown : dialogs.shown) {
            EXPECT_EQ(shown.kind, DialogKind::Error);
            EXPECT_EQ(shown.buttons, DialogButtons::Ok);
            texts.push_back(shown.text);
        }
        return texts;
    }

    WorkFolder work;
    ProgramStateGuard programState;
    ScriptedDialogs dialogs;
    const std::string installation = work / "ICQ";
    const std::string elsewhere = work / "Elsewhere";
    FakeDirectoryPage page{work.Path()};
};

}  // namespace

TEST_F(DirectoryLocation, NoMessengerKeyDisablesTheStartPageWithMessage1) {
    MessengerRegistry noKey;
    LookUpICQDirectory(page, dialogs);
    EXPECT_EQ(Messages(), std::vector<std::string>{KeyNotFoundMessage});
    EXPECT_EQ(ICQDirectory, "");
    EXPECT_FALSE(page.startEnabled);
    EXPECT_EQ(page.dirFound, NoDirectoryFoundText);
    EXPECT_EQ(page.changes, 0);
}

TEST_F(DirectoryLocation, PathThatIsNoDirectoryDisablesTheStartPageWithMessage2) {
    struct Case {
        const char* what;
        std::function<void(MessengerRegistry&)> prepare;
        std::string expectedDirectory;
    };
    const std::string missing = work / "missing";
    const Case cases[] = {
        {"no ICQPath value", [](MessengerRegistry& keys) { keys.Key(); }, ""},
        {"empty ICQPath", [](MessengerRegistry& keys) { keys.SetText("ICQPath", ""); }, ""},
        {"ICQPath naming nothing", [&](MessengerRegistry& keys) { keys.SetText("ICQPath", missing); }, missing},
        // Expandable text is taken as stored: the variable is not expanded.
        {"unexpanded variable", [](MessengerRegistry& keys) { keys.SetText("ICQPath", "%TMP%", REG_EXPAND_SZ); },
         "%TMP%"},
    };
    // Each case gets a fresh registry, dialog record and page. The look-up still points the list
    // at the value read, even when it is empty or missing. The fake refuses to move, so no check
    // runs, and the Start page is disabled by the look-up itself.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MessengerRegistry keys;
        dialogs.shown.clear();
        FakeDirectoryPage startUp(work.Path());
        c.prepare(keys);
        LookUpICQDirectory(startUp, dialogs);
        EXPECT_EQ(Messages(), std::vector<std::string>{PathNotFoundMessage});
        EXPECT_EQ(ICQDirectory, c.expectedDirectory);
        EXPECT_FALSE(startUp.startEnabled) << "a failed look-up leaves nothing to back up from";
        EXPECT_EQ(startUp.dirFound, NoDirectoryFoundText);
        EXPECT_EQ(startUp.changes, 0);
        EXPECT_EQ(startUp.pointedAt, std::vector<std::string>{c.expectedDirectory});
    }
}

TEST_F(DirectoryLocation, ListMovingToTheNamedDirectoryDecidesTheStateByTheMessengerThere) {
    const struct {
        const char* what;
        std::string icqPath;
        std::string expectedDirectory;
        bool startEnabled;
        std::string dirFound;
    } cases[] = {
        {"the messenger's directory", installation, installation, true, DirectoryFoundText},
        {"a directory without the messenger", elsewhere, "", false, NoDirectoryFoundText},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MessengerRegistry registry;
        registry.SetText("ICQPath", c.icqPath);
        ICQDirectory = "left over";
        dialogs.shown.clear();
        FakeDirectoryPage startUp(work.Path());
        LookUpICQDirectory(startUp, dialogs);
        EXPECT_TRUE(dialogs.shown.empty());
        // Exactly one move happens and the check alone decides. ICQ.exe in the directory sets
        // ICQDirectory to it, while none leaves it empty and disables the Start page.
        EXPECT_EQ(startUp.changes, 1);
        EXPECT_EQ(ICQDirectory, c.expectedDirectory);
        EXPECT_EQ(startUp.startEnabled, c.startEnabled);
        EXPECT_EQ(startUp.dirFound, c.dirFound);
    }
}

TEST_F(DirectoryLocation, PathTheListAlreadyShowsIsTakenAsReadWithoutACheck) {
    MessengerRegistry registry;
    FakeDirectoryPage atInstallation(installation);
    registry.SetText("ICQPath", installation);
    // The fake sees the same directory and does not move, so the check never runs. ICQDirectory is
    // still set to the value read, and the Start page stays enabled.
    LookUpICQDirectory(atInstallation, dialogs);
    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_EQ(atInstallation.changes, 0);
    EXPECT_EQ(ICQDirectory, installation);
    EXPECT_TRUE(atInstallation.startEnabled);
    EXPECT_EQ(atInstallation.dirFound, NoDirectoryFoundText) << "no change event, so the label keeps its design text";
}

TEST_F(DirectoryLocation, TrailingBackslashMovesTheListAgainAndEndsInTheListsForm) {
    MessengerRegistry registry;
    FakeDirectoryPage atInstallation(installation);
    registry.SetText("ICQPath", installation + "\\");
    // The name with the trailing backslash counts as a different one, so the fake moves. It stores
    // the name without the backslash, and the check then takes that name as ICQDirectory.
    LookUpICQDirectory(atInstallation, dialogs);
    EXPECT_EQ(atInstallation.changes, 1);
    EXPECT_EQ(ICQDirectory, installation);
    EXPECT_EQ(atInstallation.dirFound, DirectoryFoundText);
}

TEST_F(DirectoryLocation, ValueOfAnotherTypeFailsBeforeAnythingChanges) {
    MessengerRegistry registry;
    ICQDirectory.clear();
    registry.SetValue("ICQPath", REG_DWORD, std::string("\x01\x00\x00\x00", 4));
    try {
        LookUpICQDirectory(page, dialogs);
        FAIL() << "the read should fail";
    } catch (const Exception& failure) {
        EXPECT_EQ(failure.Message(), "Invalid data type for 'ICQPath'");
    }
    // The throw comes before any dialog, any change to the global and any request to the list.
    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_EQ(ICQDirectory, "");
    EXPECT_TRUE(page.startEnabled);
    EXPECT_TRUE(page.pointedAt.empty());
}

TEST_F(DirectoryLocation, CheckWantsAFileNamedICQExe) {
    // A folder named ICQ.exe does not count; only a file of that name marks the messenger's
    // directory.
    ASSERT_TRUE(CreateDirectoryA((elsewhere + "\\ICQ.exe").c_str(), nullptr));
    FakeDirectoryPage folderNamedLikeTheProgram(elsewhere);
    CheckListDirectory(folderNamedLikeTheProgram);
    EXPECT_EQ(ICQDirectory, "");
    EXPECT_FALSE(folderNamedLikeTheProgram.startEnabled);
    EXPECT_EQ(folderNamedLikeTheProgram.dirFound, NoDirectoryFoundText);

    FakeDirectoryPage messenger(installation);
    CheckListDirectory(messenger);
    EXPECT_EQ(ICQDirectory, installation);
    EXPECT_TRUE(messenger.startEnabled);
    EXPECT_EQ(messenger.dirFound, DirectoryFoundText);
}

TEST_F(DirectoryLocation, CheckAtADriveRootKeepsTheRootsBackslash) {
    // The root of the system drive: writable in the test prefix of Wine.
    char windows[MAX_PATH];
    // Needs more than the drive letter and colon. The root is those two characters plus a
    // backslash, such as "C:\".
    ASSERT_GT(GetWindowsDirectoryA(windows, MAX_PATH), 2u);
    const std::string root = std::string(windows, 2) + "\\";
    const std::string program = root + "ICQ.exe";
    // Skips when an ICQ.exe is already at the root or a probe folder cannot be made there. That
    // way the test never touches an existing file and never runs where it cannot write.
    if (FileExists(program) || !CreateDirectoryA((root + "Brimvel root test").c_str(), nullptr))
        GTEST_SKIP() << "the drive root is not ours to write";
    RemoveDirectoryA((root + "Brimvel root test").c_str());
    WriteBytes(program, "MZ");
    FakeDirectoryPage atRoot(root);
    CheckListDirectory(atRoot);
    // The program is deleted before the expectations, so a failing one still leaves the root as it
    // was.
    DeleteFileA(program.c_str());
    // ICQDirectory keeps the root's backslash instead of shortening to the bare drive.
    EXPECT_EQ(ICQDirectory, root);
    EXPECT_EQ(atRoot.dirFound, DirectoryFoundText);
}
