#include "ArchiveBytes.h"
#include "BrimvelWindow.h"
#include "HistoryDatabaseWriter.h"

#include "app/resource.h"
#include "platform/FileNames.h"

// Actions > Export History: the restore's open dialog, a new folder's name, then the
// offer to open the index; No opens nothing and leaves the export in place.
TEST_F(BrimvelWindow, ExportHistoryWritesTheFolderChosenAndOffersItsIndex) {
    StartAtInstallation();
    WrittenDatabase database;
    database.owner = {123456, "Me", "", "", {}, "secret", ""};
    database.contacts.push_back({2222222, "Bob"});
    database.events.push_back({2222222, 1000000000, "hello Bob"});
    const WrittenFiles files = WriteHistoryDatabase(database);
    const std::string archive = work / "backup.kiv";
    WriteBytes(archive, BuildArchiveBytes({{"restore.ini", ZlibStream("[2000a]\r\nFilename0=123456.dat\r\nFilename1=123456.idx\r\n")},
                                           {"123456.dat", ZlibStream(files.data)},
                                           {"123456.idx", ZlibStream(files.index)}}));
    const std::string folder = work / "History";

    const std::size_t before = watcher.BoxCount();
    watcher.Handle("Please select your backup file:", [&](HWND dialog) { ChooseFileName(dialog, archive); });
    watcher.Handle("Export the history to a new folder named:", [&](HWND dialog) { ChooseFileName(dialog, folder); });
    watcher.Answer({IDNO});
    PostMessageA(Main(), WM_COMMAND, IDM_EXPORTHISTORY1, 0);
    ASSERT_TRUE(Pump([&] { return watcher.BoxCount() == before + 1 && GetActiveWindow() == Main(); }, 20000));

    const AnsweredBox offer = watcher.Boxes().back();
    EXPECT_EQ(offer.title, "Confirm");
    EXPECT_EQ(offer.text, "The history in " + archive + " was exported to " + folder +
                              ": 1 contacts, 1 messages and events.\n\nDo you want to open it now?");
    EXPECT_NE(ReadBytes(folder + "\\2222222 Bob.html").find("hello Bob"), std::string::npos);
    EXPECT_TRUE(FileExists(folder + "\\index.html"));
    EXPECT_EQ(TextOf(Main()), "Brimvel 2.30");
    EXPECT_TRUE(watcher.Unexpected().empty());
}
