#include "BrimvelWindow.h"

#include "app/Settings.h"
#include "app/resource.h"

TEST_F(BrimvelWindow, WelcomeLineGrowsOneCharacterPerTickAndStopsWhenComplete) {
    registry.SetText("ICQPath", installation);
    Start();
    HWND header = Control(IDC_WELCOMETAB, IDC_HEADER);
    ASSERT_EQ(TextOf(header), "");
    // The test ticks by hand: the real timer is set again to an hour, so that no real tick
    // comes in while the window is shown, however slow the machine.
    ASSERT_TRUE(SetTimer(Main(), HeaderTimerId, 60 * 60 * 1000, nullptr));
    Show();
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
    registry.SetText("ICQPath", installation);
    Start();
    // Watched from the first message on, each tick on its own.
    application->ShowMainForm();
    HWND header = Control(IDC_WELCOMETAB, IDC_HEADER);
    std::string previous;
    bool grewByOne = true;
    ASSERT_TRUE(PumpUntil(
        *application,
        [&] {
            const std::string now = TextOf(header);
            if (now.size() > previous.size() + 1 || WelcomeText.compare(0, now.size(), now) != 0) grewByOne = false;
            previous = now;
            return now == WelcomeText;
        },
        PumpLimitMs, PumpCheck::AfterEachMessage));
    EXPECT_TRUE(grewByOne);
    EXPECT_EQ(Form().HeaderStep(), static_cast<int>(WelcomeText.size()) + 1);
    EXPECT_FALSE(KillTimer(Main(), HeaderTimerId));
}
