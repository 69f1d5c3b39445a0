/*
 * Tests that ReportUnexpectedError shows one error dialog with an OK button, its text giving the
 * thread's last error code and the given message. ScriptedDialogs records each dialog it is asked
 * to show.
 */
#include "platform/UnexpectedError.h"
#include "ScriptedDialogs.h"

#include <gtest/gtest.h>

#include <windows.h>

namespace {

TEST(ReportUnexpectedError, ShowsTheLastErrorCodeAndTheMessageInAnErrorDialog) {
    ScriptedDialogs dialogs;
    // ERROR_SHARING_VIOLATION is 32, the code the expected text shows.
    SetLastError(ERROR_SHARING_VIOLATION);
    ReportUnexpectedError(dialogs, "Unable to write to C:\\Temp\\restorebuf.TMP");
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text,
              "Brimvel caused an unexpected Windows error.\n\nError code: 32\nError message: Unable to write to C:\\Temp\\restorebuf.TMP");
    EXPECT_EQ(dialogs.shown[0].kind, DialogKind::Error);
    EXPECT_EQ(dialogs.shown[0].buttons, DialogButtons::Ok);
    EXPECT_FALSE(dialogs.shown[0].plain);
}

TEST(ReportUnexpectedError, CodesShowAsSignedNumbers) {
    ScriptedDialogs dialogs;
    // 0xE0000001 is 3758096385 unsigned; read as a signed 32-bit number it is 3758096385 -
    // 4294967296 = -536870911.
    SetLastError(0xE0000001);
    ReportUnexpectedError(dialogs, "x: IsVersion99b()");
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text, "Brimvel caused an unexpected Windows error.\n\nError code: -536870911\nError message: x: IsVersion99b()");
}

}  // namespace
