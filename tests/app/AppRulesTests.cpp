#include "app/ExceptionDisplay.h"
#include "app/FileDialogs.h"
#include "app/HelpViewer.h"
#include "app/StartUpSteps.h"
#include "ProgramStateGuard.h"
#include "WorkFolder.h"
#include "messenger/Globals.h"

#include <gtest/gtest.h>

TEST(ExceptionDisplay, AppendsAFullStopAfterCharactersThatSortAfterIt) {
    EXPECT_EQ(ExceptionDisplayText("Disk full"), "Disk full.");
    EXPECT_EQ(ExceptionDisplayText("Wrong path C:/"), "Wrong path C:/.");
    EXPECT_EQ(ExceptionDisplayText("Done."), "Done.");
    EXPECT_EQ(ExceptionDisplayText("Path C:\\"), "Path C:\\.");
    EXPECT_EQ(ExceptionDisplayText("Really?!"), "Really?!") << "\"!\" sorts before \".\"";
    EXPECT_EQ(ExceptionDisplayText("Invalid data type for 'ICQPath'"), "Invalid data type for 'ICQPath'");
    EXPECT_EQ(ExceptionDisplayText("Fails -"), "Fails -");
    EXPECT_EQ(ExceptionDisplayText(""), "");
    // Characters above 127 sort after "." too.
    EXPECT_EQ(ExceptionDisplayText("Caf\xE9"), "Caf\xE9.");
}

TEST(StartUpSteps, HelpFileLiesBesideTheExecutable) {
    EXPECT_EQ(HelpFilePath("C:\\Program Files\\Brimvel\\brimvel.exe"), "C:\\Program Files\\Brimvel\\brimvel.hlp");
    // At a drive root the root's backslash stays, so two follow each other.
    EXPECT_EQ(HelpFilePath("C:\\brimvel.exe"), "C:\\\\brimvel.hlp");
}

TEST(StartUpSteps, HelpPageLiesBesideTheExecutable) {
    EXPECT_EQ(HelpPagePath("C:\\Program Files\\Brimvel\\brimvel.exe"), "C:\\Program Files\\Brimvel\\brimvel-help.html");
    EXPECT_EQ(HelpPagePath("C:\\brimvel.exe"), "C:\\\\brimvel-help.html");
}

TEST(HelpViewer, WinHelpWorksBeforeVistaAndUnderWine) {
    struct Case {
        const char* system;
        DWORD majorVersion;
        bool underWine;
        bool works;
    };
    const Case cases[] = {
        {"Windows 2000 and XP", 5, false, true},
        {"Windows Vista and 7", 6, false, false},
        {"Windows 10 and 11", 10, false, false},
        {"Wine reporting Windows 7", 6, true, true},
        {"Wine reporting Windows XP", 5, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.system);
        EXPECT_EQ(WinHelpWorks(c.majorVersion, c.underWine), c.works);
    }
}

TEST(HelpViewer, TheSystemUnderWineHasTheViewer) { EXPECT_TRUE(SystemHelpDisplay().HasWorkingWinHelp()); }

TEST(StartUpSteps, TempDirectoryIsTheFolderTheVariablesNameWithItsBackslash) {
    WorkFolder work;
    ProgramStateGuard programState;
    InitTempDirectory();
    EXPECT_EQ(TempDirectory, work.Path() + "\\tmp\\");
    work.BreakTempDirectory();
    InitTempDirectory();
    EXPECT_EQ(TempDirectory, "") << "a directory the system cannot give is none at all";
}

TEST(FileDialogs, FilterBecomesTheSystemsNulSeparatedList) {
    EXPECT_EQ(SystemFilter("KIV Files (*.kiv)|*.kiv"), std::string("KIV Files (*.kiv)\0*.kiv\0\0", 25));
}
