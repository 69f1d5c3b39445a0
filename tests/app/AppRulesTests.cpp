/*
 * Checks small start-up and display rules one at a time: how an exception's text is finished,
 * where the help file and page lie, and when WinHelp can be used. It also checks how a missing
 * help file and a failed shell open are worded, how the temporary directory is read, and how a
 * file filter becomes the system's list.
 */
#include "app/ExceptionDisplay.h"
#include "app/FileDialogs.h"
#include "app/HelpViewer.h"
#include "app/StartUpSteps.h"
#include "ProgramStateGuard.h"
#include "WorkFolder.h"
#include "messenger/Globals.h"
#include "platform/SystemErrors.h"

#include <gtest/gtest.h>

#include <shellapi.h>

// A full stop is added only when the last character compares greater than ".": "/" and "\" do,
// while "!", "'" and "-" sort below it. A text already ending in "." keeps that ending, and an
// empty text stays empty.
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
    // WinHelp works for major version 5 and not for 6 or 10, but under Wine it works whatever
    // version is reported.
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

// The suite runs under Wine, so the system display must report a working WinHelp.
TEST(HelpViewer, TheSystemUnderWineHasTheViewer) { EXPECT_TRUE(SystemHelpDisplay().HasWorkingWinHelp()); }

// A missing help file or page is named before the viewer or the shell is asked: the shell
// would open nothing and say nothing.
TEST(HelpViewer, AMissingFileIsNamedWithWhereItBelongs) {
    WorkFolder work;
    SystemHelpDisplay display;
    const std::string belongs = " is missing. The help files brimvel.hlp and brimvel-help.html belong in the folder of brimvel.exe.";
    EXPECT_EQ(display.ShowWinHelp(nullptr, work / "brimvel.hlp", 10), "The help cannot be shown: " + (work / "brimvel.hlp") + belongs);
    EXPECT_EQ(display.OpenPage(nullptr, work / "brimvel-help.html"),
              "The help cannot be shown: " + (work / "brimvel-help.html") + belongs);
    // No WinHelp window exists afterwards, so the viewer was never started for the missing file.
    EXPECT_EQ(FindWindowA("MS_WINHELP", nullptr), nullptr);
}

TEST(HelpViewer, ShellFailuresAreSaidInWords) {
    const struct {
        INT_PTR code;
        const char* words;  // null: the system's own text
    } cases[] = {
        {0, "the system is out of memory or resources."},
        {SE_ERR_NOASSOC, "no program is set to open .html files."},
        {SE_ERR_ASSOCINCOMPLETE, "no program is set to open .html files."},
        {SE_ERR_DDETIMEOUT, "the program for .html files did not answer."},
        {SE_ERR_DLLNOTFOUND, "a library the program for .html files needs is missing."},
        {SE_ERR_SHARE, "another program holds the file."},
        {ERROR_FILE_NOT_FOUND, nullptr},
        {SE_ERR_ACCESSDENIED, nullptr},
    };
    // Codes with set words must give exactly those words. The others must give SystemErrorText's
    // wording, and that wording must not begin with "Error ", which the test takes as the sign
    // that the system had no words for the code.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        if (c.words) {
            EXPECT_EQ(ShellOpenFailure(c.code), c.words);
        } else {
            EXPECT_EQ(ShellOpenFailure(c.code), SystemErrorText(static_cast<unsigned long>(c.code)));
            EXPECT_NE(ShellOpenFailure(c.code).rfind("Error ", 0), 0u) << "the system has words for it";
        }
    }
}

TEST(StartUpSteps, TempDirectoryIsTheFolderTheVariablesNameWithItsBackslash) {
    WorkFolder work;
    ProgramStateGuard programState;
    InitTempDirectory();
    // The value read keeps a trailing backslash; here it is the work folder's tmp folder.
    EXPECT_EQ(TempDirectory, work.Path() + "\\tmp\\");
    // Once the work folder breaks the temporary directory, a new read leaves TempDirectory empty
    // rather than keeping the old value.
    work.BreakTempDirectory();
    InitTempDirectory();
    EXPECT_EQ(TempDirectory, "") << "a directory the system cannot give is none at all";
}

TEST(FileDialogs, FilterBecomesTheSystemsNulSeparatedList) {
    // Each "|" becomes a NUL and the list ends in two NULs: 17 characters of description, a NUL, 5
    // of pattern and two NULs make 25. The length is passed because a plain literal would be cut
    // at its first NUL.
    EXPECT_EQ(SystemFilter("KIV Files (*.kiv)|*.kiv"), std::string("KIV Files (*.kiv)\0*.kiv\0\0", 25));
}
