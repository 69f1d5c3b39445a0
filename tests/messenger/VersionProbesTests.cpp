/*
 * Checks that IsVersion99b and IsVersion2000a decide the installed version from marker subkeys
 * under the messenger's registry key, without showing any dialog. Each call reads the registry
 * afresh. When both markers exist, 2000a wins. Values named like markers do not count, and a
 * marker that cannot be opened counts as absent.
 */
#include "messenger/VersionProbes.h"
#include "MessengerRegistry.h"
#include "ScriptedDialogs.h"

#include <gtest/gtest.h>

namespace {

TEST(VersionProbes, AnswerByTheMarkerSubkeys) {
    const struct {
        bool has99b, has2000a;
        // The has fields set up the registry and the is fields are the expected answers.
        bool is99b, is2000a;
    } rows[] = {
        {false, false, false, false},
        {true, false, true, false},
        {false, true, false, true},
        {true, true, false, true},
    };
    // The last row has both markers: it counts as 2000a only, so IsVersion99b is false.
    for (const auto& row : rows) {
        MessengerRegistry messenger;
        messenger.Key();
        if (row.has99b) messenger.AddSubkey("99b Database");
        if (row.has2000a) messenger.AddSubkey("2000a Database");
        ScriptedDialogs dialogs;
        EXPECT_EQ(IsVersion99b(dialogs), row.is99b) << "99b " << row.has99b << ", 2000a " << row.has2000a;
        EXPECT_EQ(IsVersion2000a(dialogs), row.is2000a) << "99b " << row.has99b << ", 2000a " << row.has2000a;
        // ScriptedDialogs records every dialog shown; none may appear in any row.
        EXPECT_TRUE(dialogs.shown.empty());
    }
}

TEST(VersionProbes, NoMessengerKeyAnswersFalseSilently) {
    // Key() is never called, so the messenger key does not exist.
    MessengerRegistry messenger;
    ScriptedDialogs dialogs;
    EXPECT_FALSE(IsVersion99b(dialogs));
    EXPECT_FALSE(IsVersion2000a(dialogs));
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST(VersionProbes, ValuesNamedLikeMarkersDoNotCount) {
    MessengerRegistry messenger;
    // These are values, not subkeys, so neither probe finds a marker.
    messenger.SetText("99b Database", "1");
    messenger.SetText("2000a Database", "1");
    ScriptedDialogs dialogs;
    EXPECT_FALSE(IsVersion99b(dialogs));
    EXPECT_FALSE(IsVersion2000a(dialogs));

    messenger.AddSubkey("99b Database");
    EXPECT_TRUE(IsVersion99b(dialogs)) << "a value named like the 2000a marker is no marker";
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST(VersionProbes, EveryCallReadsTheRegistryAfresh) {
    MessengerRegistry messenger;
    messenger.AddSubkey("99b Database");
    ScriptedDialogs dialogs;
    EXPECT_TRUE(IsVersion99b(dialogs));
    // Adding the 2000a marker after the first call flips IsVersion99b to false on the next call,
    // so no answer is cached.
    messenger.AddSubkey("2000a Database");
    EXPECT_FALSE(IsVersion99b(dialogs));
    EXPECT_TRUE(IsVersion2000a(dialogs));
}

// A marker that exists but refuses to open with all access rights counts as absent.
TEST(VersionProbes, AMarkerThatCannotBeOpenedCountsAsAbsent) {
    MessengerRegistry messenger;
    messenger.AddSubkey("99b Database");
    messenger.AddSubkey("2000a Database");
    HKEY marker = nullptr;
    // Opened with all access so that its security can be rewritten.
    ASSERT_EQ(RegOpenKeyExA(messenger.Key(), "2000a Database", 0, KEY_ALL_ACCESS, &marker), ERROR_SUCCESS);
    // An empty access list grants nobody anything.
    SECURITY_DESCRIPTOR descriptor;
    ASSERT_TRUE(InitializeSecurityDescriptor(&descriptor, SECURITY_DESCRIPTOR_REVISION));
    ACL acl;
    ASSERT_TRUE(InitializeAcl(&acl, sizeof acl, ACL_REVISION));
    // A present DACL with no entries denies every access to everyone.
    ASSERT_TRUE(SetSecurityDescriptorDacl(&descriptor, TRUE, &acl, FALSE));
    const LONG set = RegSetKeySecurity(marker, DACL_SECURITY_INFORMATION, &descriptor);
    RegCloseKey(marker);
    // The result is checked only after the handle is closed, so a failed assertion cannot leave
    // the handle open.
    ASSERT_EQ(set, ERROR_SUCCESS);
    HKEY probe = nullptr;
    // Reopening checks that the denial is actually enforced before the probes are tested.
    if (RegOpenKeyExA(messenger.Key(), "2000a Database", 0, KEY_ALL_ACCESS, &probe) == ERROR_SUCCESS) {
        RegCloseKey(probe);
        GTEST_SKIP() << "this system does not enforce access lists on registry keys";
    }
    ScriptedDialogs dialogs;
    // Only the 99b marker can still be opened, so the answers match a 99b-only install.
    EXPECT_TRUE(IsVersion99b(dialogs));
    EXPECT_FALSE(IsVersion2000a(dialogs));
    EXPECT_TRUE(dialogs.shown.empty());
}

}  // namespace
