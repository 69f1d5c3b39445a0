#include "history/UserRecords.h"

#include "history/ByteCursor.h"
#include "history/DatabaseLayout.h"
#include "history/PropertyBlocks.h"
#include "history/ReleaseLayouts.h"

#include <optional>

namespace {

// Where the parts after the fixed header start: 99a's sounds, the later releases' sounds
// or property blocks, and the property blocks of contacts from 2002a on.
constexpr std::size_t Wav99aAt = 0x54;
constexpr std::size_t LaterDetailsAt = 0x2C;
constexpr std::size_t Blocks2002At = 0x32;
constexpr std::size_t StatusAt = 0x22;

bool SkipWavList(ByteCursor& cursor) {
    const std::uint32_t count = cursor.U32();
    if (!cursor.Ok() || count > cursor.Left() / 12) return false;
    for (std::uint32_t k = 0; k < count; ++k) {
        cursor.Skip(10);
        cursor.SkipText16();
    }
    return cursor.Ok();
}

bool SkipPhoneBook(ByteCursor& cursor) {
    const std::uint32_t count = cursor.U32();
    if (!cursor.Ok() || count > cursor.Left() / 12) return false;
    for (std::uint32_t k = 0; k < count; ++k) {
        for (int text = 0; text < 4; ++text) cursor.SkipText16();
        cursor.Skip(2);
        cursor.SkipText16();
    }
    return cursor.Ok();
}

void AddEmail(std::vector<std::string>& emails, const std::string& email) {
    if (!email.empty()) emails.push_back(email);
}

// The 99a user details, shared by the owner and the contacts.
struct UserInfo99a {
    std::string displayName, nick, first, last;
    std::vector<std::string> emails;
    std::uint32_t number = 0;
};

bool ReadUserInfo99a(ByteCursor& cursor, UserInfo99a& info) {
    info.displayName = cursor.Text16();
    info.nick = cursor.Text16();
    info.first = cursor.Text16();
    info.last = cursor.Text16();
    AddEmail(info.emails, cursor.Text16());
    info.number = cursor.Number();
    cursor.Skip(15);  // authorization, time zone, address, gender, country, age
    for (int text = 0; text < 6; ++text) cursor.SkipText16();  // city, state, about, homepage, phone, notes
    cursor.Skip(12);  // zip code, phone book time, unused
    if (!cursor.Ok() || !SkipPhoneBook(cursor)) return false;
    cursor.SkipText16();  // picture
    cursor.Skip(12);
    AddEmail(info.emails, cursor.Text16());  // secondary
    AddEmail(info.emails, cursor.Text16());  // old
    cursor.Skip(18);                         // birthday, languages and unknowns
    for (int text = 0; text < 3; ++text) cursor.SkipText16();  // street, fax, cellular
    cursor.Skip(4);
    cursor.SkipText16();  // department
    cursor.Skip(5);       // occupation
    for (int text = 0; text < 5; ++text) cursor.SkipText16();  // position, company, street, state, city
    cursor.Skip(8);                                            // zip code, country
    for (int text = 0; text < 3; ++text) cursor.SkipText16();  // phone, fax, homepage
    for (int keywords = 0; keywords < 6; ++keywords) {         // backgrounds, affiliations
        cursor.SkipText16();
        cursor.Skip(2);
    }
    cursor.Skip(20);
    for (int keywords = 0; keywords < 4; ++keywords) {  // interests
        cursor.SkipText16();
        cursor.Skip(2);
    }
    cursor.Skip(40);
    return cursor.Ok();
}

// Passes over what a 99a user record, the owner's and a contact's alike, holds before the
// details: the sounds, fixed fields and a property block of settings.
bool SkipHead99a(ByteCursor& cursor) {
    PropertyValues ignored;
    return SkipWavList(cursor) && cursor.Skip(38) && ReadPropertyBlock(cursor, ignored);
}

// The names and addresses of the 99a details, the owner's and a contact's alike.
template <typename Person>
void TakeNames99a(const UserInfo99a& info, Person& person) {
    person.number = info.number;
    person.first = info.first;
    person.last = info.last;
    person.emails = info.emails;
}

bool ReadGroups99(ByteCursor& cursor, std::vector<HistoryGroup>& groups) {
    const std::uint32_t count = cursor.U32();
    if (!cursor.Ok() || count > cursor.Left() / 12) return false;
    for (std::uint32_t k = 0; k < count; ++k) {
        HistoryGroup group;
        group.id = cursor.U32();
        group.name = cursor.Text16();
        cursor.Skip(6);  // unknown, open or closed
        if (!cursor.Ok()) return false;
        groups.push_back(group);
    }
    return true;
}

bool ReadGroups2000(ByteCursor& cursor, std::vector<HistoryGroup>& groups) {
    const std::uint32_t count = cursor.U32();
    if (!cursor.Ok() || count > cursor.Left() / 6) return false;
    for (std::uint32_t k = 0; k < count; ++k) {
        PropertyValues values;
        if (!ReadPropertyBlock(cursor, values)) return false;
        groups.push_back({values.Number("GroupID"), values.Text("GroupName")});
    }
    return true;
}

// The names and addresses of the later releases' property blocks, the owner's and a
// contact's alike.
template <typename Person>
void TakeNames(const PropertyValues& values, Person& person) {
    person.number = values.Number("UIN");
    person.nick = values.Text("NickName");
    person.first = values.Text("FirstName");
    person.last = values.Text("LastName");
    for (const char* name : {"PrimaryEmail", "SecondaryEmail", "OldEmail"}) AddEmail(person.emails, values.Text(name));
}

bool IsUserRecord(const DataRecord& record, std::string& why) {
    ByteCursor cursor(record.bytes, layout::RecordBodyAt, record.bytes.size());
    if (cursor.U32() != layout::UserLabel) {
        why = "it has no user label";
        return false;
    }
    if (record.stamp < layout::Stamp99a) {
        why = "its layout (" + std::to_string(record.stamp) + ") is older than ICQ 99a";
        return false;
    }
    return true;
}

// What the later releases' user records hold after their fixed header.
struct LaterDetails {
    PropertyValues values;
    std::vector<HistoryGroup> groups;  // the owner's only
    CursorMarks marks;
};

bool ReadOwnerDetails(const DataRecord& record, OwnerLayout layout, LaterDetails& details) {
    ByteCursor cursor(record.bytes, LaterDetailsAt, record.bytes.size());
    cursor.MarkInto(&details.marks);
    if (layout != OwnerLayout::NoSounds2001 && !(SkipWavList(cursor) && cursor.Skip(2))) return false;
    if (!ReadPropertyBlockList(cursor, details.values)) return false;
    if (layout == OwnerLayout::PhoneBook99b) {
        cursor.Skip(8);
        return SkipPhoneBook(cursor) && cursor.Skip(6) && ReadGroups99(cursor, details.groups);
    }
    return cursor.Skip(6) && ReadGroups2000(cursor, details.groups);
}

bool ReadContactDetails(const DataRecord& record, ContactLayout layout, LaterDetails& details) {
    ByteCursor cursor(record.bytes, layout == ContactLayout::BlocksAt32 ? Blocks2002At : LaterDetailsAt, record.bytes.size());
    cursor.MarkInto(&details.marks);
    if (layout == ContactLayout::Sounds && !(SkipWavList(cursor) && cursor.Skip(2))) return false;
    return ReadPropertyBlockList(cursor, details.values);
}

// Reads by each layout in turn. The first that reads whole and finds any of the values we
// keep wins; failing that, the first that reads whole (a record that names nobody). Only
// the winner's marks reach the caller.
template <typename Layout, typename Read>
bool ReadByFittingLayout(const std::vector<Layout>& layouts, Read read, LaterDetails& details, CursorMarks* marks) {
    std::optional<LaterDetails> chosen;
    for (Layout layout : layouts) {
        LaterDetails attempt;
        if (!read(layout, attempt)) continue;
        const bool namesSomeone = !attempt.values.numbers.empty() || !attempt.values.texts.empty();
        if (!chosen || namesSomeone) chosen = std::move(attempt);
        if (namesSomeone) break;
    }
    if (!chosen) return false;
    details = std::move(*chosen);
    if (marks) {
        marks->texts.insert(marks->texts.end(), details.marks.texts.begin(), details.marks.texts.end());
        marks->numbers.insert(marks->numbers.end(), details.marks.numbers.begin(), details.marks.numbers.end());
    }
    return true;
}

}  // namespace

bool ParseOwnerRecord(const DataRecord& record, HistoryOwner& owner, std::vector<HistoryGroup>& groups, std::string& why, CursorMarks* marks) {
    if (!IsUserRecord(record, why)) return false;
    const std::size_t end = record.bytes.size();
    ByteCursor status(record.bytes, StatusAt, end);
    if (status.U32() != layout::OwnerStatus) {
        why = "it is not the owner's record";
        return false;
    }
    HistoryOwner found;
    std::vector<HistoryGroup> foundGroups;
    bool sound = false;
    if (record.stamp < layout::Stamp99b) {
        ByteCursor cursor(record.bytes, Wav99aAt, end);
        cursor.MarkInto(marks);
        UserInfo99a info;
        sound = SkipHead99a(cursor) && ReadUserInfo99a(cursor, info);
        // The account's password, then the mail account's name, password and server.
        cursor.SkipText16();
        cursor.Skip(18);
        for (int text = 0; text < 3; ++text) cursor.SkipText16();
        cursor.Skip(21);
        sound = sound && cursor.Ok() && ReadGroups99(cursor, foundGroups);
        TakeNames99a(info, found);
        found.nick = info.nick.empty() ? info.displayName : info.nick;
    } else {
        LaterDetails details;
        const auto read = [&record](OwnerLayout layout, LaterDetails& attempt) { return ReadOwnerDetails(record, layout, attempt); };
        sound = ReadByFittingLayout(OwnerLayoutsOf(record.stamp), read, details, marks);
        TakeNames(details.values, found);
        foundGroups = details.groups;
    }
    if (!sound) {
        why = "the owner's details are cut short or damaged";
        return false;
    }
    owner = found;
    groups = foundGroups;
    return true;
}

bool ParseContactRecord(const DataRecord& record, HistoryContact& contact, std::string& why, CursorMarks* marks) {
    if (!IsUserRecord(record, why)) return false;
    const std::size_t end = record.bytes.size();
    ByteCursor fixed(record.bytes, StatusAt, end);
    const std::uint32_t status = fixed.U32();
    HistoryContact found;
    if (status != layout::ContactActive && status != layout::ContactAwaitingAuthorization && status != layout::ContactRemoved &&
        status != layout::ContactDeletedFromBook && status != layout::ContactOutdated && status != layout::ContactOutdatedToo)
        found.damage.push_back("its status (" + std::to_string(status) + ") is none the messenger uses");
    found.group = fixed.U32();
    found.onList = status == layout::ContactActive || status == layout::ContactAwaitingAuthorization;
    found.awaitingAuthorization = status == layout::ContactAwaitingAuthorization;
    found.removed = status == layout::ContactRemoved || status == layout::ContactDeletedFromBook;
    bool sound = false;
    if (record.stamp < layout::Stamp99b) {
        ByteCursor cursor(record.bytes, Wav99aAt, end);
        cursor.MarkInto(marks);
        UserInfo99a info;
        sound = SkipHead99a(cursor);
        // The number comes early; the rest of the details only add e-mail addresses.
        const bool complete = sound && ReadUserInfo99a(cursor, info);
        sound = sound && (complete || info.number != 0 || !info.displayName.empty());
        // A record may end after any field of the details; one whose details break off
        // inside a field, or run into values they cannot have, is damaged.
        if (sound && !complete && cursor.At() != end)
            found.damage.push_back("the contact's details are damaged: what came before the damage was kept");
        TakeNames99a(info, found);
        found.displayName = info.displayName;
        found.nick = info.nick;
    } else {
        LaterDetails details;
        const auto read = [&record](ContactLayout layout, LaterDetails& attempt) { return ReadContactDetails(record, layout, attempt); };
        sound = ReadByFittingLayout(ContactLayoutsOf(record.stamp), read, details, marks);
        TakeNames(details.values, found);
        found.displayName = details.values.Text("MyDefinedHandle");
    }
    if (!sound) {
        why = "the contact's details are cut short or damaged";
        return false;
    }
    contact = found;
    return true;
}
