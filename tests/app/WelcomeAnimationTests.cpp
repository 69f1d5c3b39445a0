#include "BrimvelWindow.h"

#include "app/Settings.h"
#include "app/resource.h"

TEST_F(BrimvelWindow, WelcomeLineGrowsOneCharacterPerTickAndStopsWhenComplete) {
    StartAtInstallation();
    HWND header = Control(IDC_WELCOMETAB, IDC_HEADER);
    ASSERT_EQ(TextOf(header), "");

    SendMessageA(Main(), WM_TIMER, HeaderTimerId, 0);
    EXPECT_EQ(TextOf(header), "-");
    EXPECT_FALSE(GetUpdateRect(header, nullptr, FALSE)) << "each tick repaints the line at once";
    EXPECT_EQ(Form().HeaderStep(), 2);

    const int length = static_cast<int>(WelcomeText.size());
    for (int step = 2; step < length; ++step) SendMessageA(Main(), WM_TIMER, HeaderTimerId, 0);
    EXPECT_EQ(TextOf(header), WelcomeText.substr(0, length - 1));
    EXPECT_EQ(Form().HeaderStep(), length);

    SendMessageA(Main(), WM_TIMER, HeaderTimerId, 0);
    EXPECT_EQ(TextOf(header), WelcomeText);
    EXPECT_EQ(Form().HeaderStep(), length + 1);
    EXPECT_FALSE(KillTimer(Main(), HeaderTimerId)) << "the last tick switched the timer off";
}

TEST_F(BrimvelWindow, WelcomeLineRunsOnceOnTheRealTimer) {
    StartAtInstallation();
    HWND header = Control(IDC_WELCOMETAB, IDC_HEADER);
    std::string previous;
    bool grewByOne = true;
    ASSERT_TRUE(Pump([&] {
        const std::string now = TextOf(header);
        if (now.size() > previous.size() + 1 || WelcomeText.compare(0, now.size(), now) != 0) grewByOne = false;
        previous = now;
        return now == WelcomeText;
    }));
    EXPECT_TRUE(grewByOne);
    EXPECT_EQ(Form().HeaderStep(), static_cast<int>(WelcomeText.size()) + 1);
    EXPECT_FALSE(KillTimer(Main(), HeaderTimerId));
}
