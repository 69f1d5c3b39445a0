#include "app/WindowDialogs.h"

#include <gtest/gtest.h>

// What each return of MessageBox answers, for each set of buttons. Esc and the close box
// return IDCANCEL, which none of our boxes offers: it is the safe answer, never a
// replacement or a start the user did not choose.
TEST(MessageBoxAnswer, ABoxClosedWithoutOneOfItsButtonsGivesTheSafeAnswer) {
    using A = DialogAnswer;
    const struct {
        int result;
        const char* what;
        A yesNo;
        A abortRetryIgnore;
        A ok;
    } cases[] = {
        {IDYES, "Yes", A::Yes, A::Abort, A::Ok},
        {IDNO, "No", A::No, A::Abort, A::Ok},
        {IDABORT, "Abort", A::No, A::Abort, A::Ok},
        {IDRETRY, "Retry", A::No, A::Retry, A::Ok},
        {IDIGNORE, "Ignore", A::No, A::Ignore, A::Ok},
        {IDOK, "OK", A::No, A::Abort, A::Ok},
        {IDCANCEL, "Esc or the close box", A::No, A::Abort, A::Ok},
        {0, "no box at all", A::No, A::Abort, A::Ok},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(MessageBoxAnswer(DialogButtons::YesNo, c.result), c.yesNo);
        EXPECT_EQ(MessageBoxAnswer(DialogButtons::AbortRetryIgnore, c.result), c.abortRetryIgnore);
        EXPECT_EQ(MessageBoxAnswer(DialogButtons::Ok, c.result), c.ok);
    }
}
