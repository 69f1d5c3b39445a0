/*
 * Tests Registry against the messenger key set up by a MessengerRegistry fixture: opening keys by
 * relative or rooted path, reading text values, throwing an Exception for other value types, and
 * telling subkeys from values. Each test builds its own fixture, and a fresh one alone leaves the
 * key unopenable, so each test sees only what it adds.
 */
#include "platform/Exception.h"
#include "platform/Registry.h"
#include "MessengerRegistry.h"

#include <gtest/gtest.h>

namespace {

// The leading backslash makes the path rooted, so it opens the same key whichever key the Registry
// already has open.
const std::string MessengerKey = std::string("\\") + MessengerRegistry::KeyPath;

TEST(Registry, OpensAPathFromTheRootWhateverKeyIsOpen) {
    MessengerRegistry messenger;
    messenger.AddSubkey("Inner");
    Registry registry;
    ASSERT_TRUE(registry.OpenKeyReadOnly(MessengerKey));
    // Without the backslash the path starts at the open key; with it, at the root.
    EXPECT_TRUE(registry.OpenKeyReadOnly("Inner"));
    // Relative again, so Inner is now looked for under Inner itself, where there is none.
    EXPECT_FALSE(registry.OpenKeyReadOnly("Inner"));
    EXPECT_TRUE(registry.OpenKeyReadOnly(MessengerKey));
    EXPECT_FALSE(registry.OpenKeyReadOnly("\\Software\\Mirabilis\\No such key"));
}

TEST(Registry, AMissingKeyDoesNotOpen) {
    MessengerRegistry messenger;
    Registry registry;
    EXPECT_FALSE(registry.OpenKeyReadOnly(MessengerKey));
}

TEST(Registry, TextValuesReadAsStored) {
    MessengerRegistry messenger;
    messenger.SetText("Plain", "C:\\Program Files\\ICQ");
    messenger.SetText("Expandable", "%ProgramFiles%\\ICQ", REG_EXPAND_SZ);
    messenger.SetText("Empty", "");
    // SetValue stores raw bytes, so this value has no bytes at all and the next one lacks the
    // trailing zero; both must still read as the text they hold.
    messenger.SetValue("Zero length", REG_SZ, "");
    messenger.SetValue("No terminator", REG_SZ, "C:\\ICQ");
    // A binary value with no bytes reads as empty, while the same type with bytes throws in the
    // next test.
    messenger.SetValue("Zero length number", REG_BINARY, "");
    Registry registry;
    ASSERT_TRUE(registry.OpenKeyReadOnly(MessengerKey));
    const struct {
        const char* name;
        const char* expected;
    } cases[] = {
        {"Plain", "C:\\Program Files\\ICQ"},
        {"Expandable", "%ProgramFiles%\\ICQ"},  // not expanded
        {"Empty", ""},
        {"Zero length", ""},
        {"No terminator", "C:\\ICQ"},
        {"Missing", ""},
        {"Zero length number", ""},  // nothing stored, so nothing of the wrong type is read
    };
    // A missing value also reads as empty text rather than throwing.
    for (const auto& c : cases) EXPECT_EQ(registry.ReadString(c.name), c.expected) << c.name;
}

TEST(Registry, OtherTypesFailWithTheLibrarysMessage) {
    MessengerRegistry messenger;
    // A number, raw bytes and a list of strings: each holds data but is neither REG_SZ nor
    // REG_EXPAND_SZ.
    messenger.SetValue("ICQPath", REG_DWORD, std::string("\x01\x00\x00\x00", 4));
    messenger.SetValue("Binary", REG_BINARY, "C:\\ICQ");
    messenger.SetValue("List", REG_MULTI_SZ, std::string("C:\\ICQ\0\0", 8));
    Registry registry;
    ASSERT_TRUE(registry.OpenKeyReadOnly(MessengerKey));
    for (const char* name : {"ICQPath", "Binary", "List"}) {
        try {
            registry.ReadString(name);
            // Reached only if ReadString returned instead of throwing.
            ADD_FAILURE() << name << " was read as text";
        } catch (const Exception& error) {
            EXPECT_EQ(error.Message(), std::string("Invalid data type for '") + name + "'");
        }
    }
}

TEST(Registry, OnlySubkeysArePresentNotValuesOfTheirName) {
    MessengerRegistry messenger;
    messenger.AddSubkey("99b Database");
    messenger.SetText("2000a Database", "a value, not a key");
    Registry registry;
    ASSERT_TRUE(registry.OpenKeyReadOnly(MessengerKey));
    EXPECT_TRUE(registry.SubkeyPresent("99b Database"));
    // Subkey names match without regard to case.
    EXPECT_TRUE(registry.SubkeyPresent("99B DATABASE"));
    // A value is not a subkey, even under a subkey-like name.
    EXPECT_FALSE(registry.SubkeyPresent("2000a Database"));
    EXPECT_FALSE(registry.SubkeyPresent("Missing"));
}

}  // namespace
