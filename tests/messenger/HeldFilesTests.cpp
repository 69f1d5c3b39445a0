#include "messenger/HeldFiles.h"

#include "ScriptedDialogs.h"

#include <gtest/gtest.h>

// The question about files held open goes on only on Retry or Ignore: any other answer the
// dialogs give stops the command, as Abort does.
TEST(AskAboutHeldFiles, OnlyRetryAndIgnoreGoOn) {
    using A = DialogAnswer;
    const struct {
        A given;
        A taken;
    } cases[] = {
        {A::Abort, A::Abort}, {A::Retry, A::Retry}, {A::Ignore, A::Ignore},
        {A::Ok, A::Abort},    {A::Yes, A::Abort},   {A::No, A::Abort},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.given));
        ScriptedDialogs dialogs;
        dialogs.onAbortRetryIgnore = [&](const std::string&) { return c.given; };
        EXPECT_EQ(AskAboutHeldFiles(dialogs, {"C:\\ICQ\\2000a\\Owner.dat"}, "read"), c.taken);
        ASSERT_EQ(dialogs.shown.size(), 1u);
        EXPECT_EQ(dialogs.shown[0].kind, DialogKind::Warning);
        EXPECT_EQ(dialogs.shown[0].buttons, DialogButtons::AbortRetryIgnore);
    }
}
