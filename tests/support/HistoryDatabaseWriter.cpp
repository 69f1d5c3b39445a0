/*
 * Builds a history database's index file and data file in memory from a WrittenDatabase.
 * WriteHistoryDatabase renders the owner, then each contact, then each event into a record:
 * StartRecord writes the header, the version stamp picks the body layout, and Finish fills in the
 * length. DataFile lays each record on 64-byte slots and returns its absolute offset, which goes
 * into a Leaf with the entry number. IndexFile then writes the leaves as a doubly linked chain
 * behind a root node. Every number is little-endian through Out.
 */
#include "HistoryDatabaseWriter.h"

#include <stdexcept>

namespace {

// A page is a 205-byte header followed by 1000 slots. An index page is 205 + 1000 × 20 = 20205
// bytes, and a data page is 205 + 1000 × 64 = 64205 bytes.
constexpr std::uint32_t PageHeaderSize = 205, SlotsPerPage = 1000, IndexSlot = 20, DataSlot = 64;
constexpr std::uint32_t IndexPageSize = PageHeaderSize + SlotsPerPage * IndexSlot;
constexpr std::uint32_t DataPageSize = PageHeaderSize + SlotsPerPage * DataSlot;
constexpr std::uint32_t None = 0xFFFFFFFF;
const char ClassicTail[] = "\x23\xA3\xDB\xDF\xB8\xD1\x11\x8A\x65\x00\x60\x08\x71\xA3\x91";
const char LongTail[] = "\x3B\xC1\x5C\x5C\x95\xD3\x11\x8D\xD7\x00\x10\x4B\x06\x46\x2E";
const char LaterUrlTail[] = "\xC0\x0C\x2F\x5C\x95\xD3\x11\x8D\xD7\x00\x10\x4B\x06\x46\x2E";
const char UrlKindId[] = "\x37\x1C\x58\x72\xE9\x87\xD4\x11\xA4\xC1\x00\xD0\xB7\x59\xB1\xD9";
const char UrlKindName[] = "Send Web Page Address (URL)";

// Appends little-endian fields to a string.
class Out {
public:
    // Out holds a reference to the target string, which must outlive it. Every call appends low
    // byte first, so U32(0x01020304) adds 04 03 02 01.
    explicit Out(std::string& bytes) : bytes_(bytes) {}
    Out& U8(std::uint32_t value) {
        bytes_.push_back(static_cast<char>(value));
        return *this;
    }
    Out& U16(std::uint32_t value) { return U8(value).U8(value >> 8); }
    Out& U32(std::uint32_t value) { return U16(value).U16(value >> 16); }
    Out& Raw(const std::string& bytes) {
        bytes_ += bytes;
        return *this;
    }
    Out& Zeros(std::size_t count) {
        bytes_.append(count, '\0');
        return *this;
    }
    // A 16-bit length counting the closing NUL, the text, the NUL.
    Out& Text(const std::string& text) { return U16(static_cast<std::uint32_t>(text.size() + 1)).Raw(text).U8(0); }

private:
    std::string& bytes_;
};

// Returns the k-th email, or an empty string when fewer emails are listed.
std::string Email(const std::vector<std::string>& emails, std::size_t k) { return k < emails.size() ? emails[k] : std::string(); }

// The record header; the length field is filled in by Finish.
std::string StartRecord(std::uint8_t kind, const char* tail, std::uint32_t filing, std::uint32_t entry, std::uint16_t stamp) {
    std::string bytes;
    // The header is 30 bytes. The tail is copied by count, exactly 15 bytes, because the tails
    // contain zero bytes.
    Out(bytes).U32(0).U32(filing).U32(entry).U8(kind).Raw(std::string(tail, 15)).U16(stamp);
    return bytes;
}

std::string Finish(std::string bytes) {
    // The length counts every byte after the length field itself, so a 30-byte record stores 26.
    // It is written low byte first over the placeholder StartRecord left.
    const std::uint32_t length = static_cast<std::uint32_t>(bytes.size() - 4);
    for (int k = 0; k < 4; ++k) bytes[k] = static_cast<char>(length >> (8 * k));
    return bytes;
}

// A property is its name as Text followed by a one-byte type code; the value written next has the
// shape that code goes with (0x69 a U32, 0x6B a Text).
void Property(Out& out, const std::string& name, std::uint8_t type) { out.Text(name).U8(type); }

// A block of the later releases' properties, counted.
struct Block {
    std::string bytes;
    // WriteTo writes count ahead of the properties, so each method that appends must raise it by
    // as many properties as it wrote.
    std::uint32_t count = 0;
    void Number(const std::string& name, std::uint32_t value) {
        Out out(bytes);
        Property(out, name, 0x69);
        out.U32(value);
        ++count;
    }
    void Text(const std::string& name, const std::string& value) {
        Out out(bytes);
        Property(out, name, 0x6B);
        out.Text(value);
        ++count;
    }
    // Values the reader passes over: a byte, a sublist of texts and a blob.
    void Others() {
        // Three properties of other types: a byte, a list with a count of 2 whose elements are of
        // type 0x6B texts, and a blob of length 3.
        Out out(bytes);
        Property(out, "Age", 0x65);
        out.U8(30);
        Property(out, "Interests", 0x6D);
        out.U32(2).U8(0x6B).Text("chess").Text("go");
        Property(out, "Picture", 0x6F);
        out.U32(3).Raw("abc");
        count += 3;
    }
    void WriteTo(Out& out, std::uint16_t stamp) const { out.U16(stamp).U32(count).Raw(bytes); }
};

// 2001a and 2001b keep no sounds in user records; 2002a brought them back to My Details and
// moved a contact's property blocks to 0x32.
bool Without2001Sounds(std::uint16_t stamp) { return stamp >= 500 && stamp < 533; }
bool Contact2002(std::uint16_t stamp) { return stamp >= 533; }

void WavList(Out& out, std::uint16_t stamp, bool one) {
    // A count of 0 or 1 sounds. The single sound carries the stamp, two fields of 1 and a fixed
    // path.
    out.U32(one ? 1 : 0);
    if (one) out.U16(stamp).U32(1).U32(1).Text("C:\\Sounds\\msg.wav");
}

// The 99a user details; the owner's tail (password, mail account) is written by the caller.
void UserInfo99a(Out& out, const std::string& displayName, const std::string& nick, const std::string& first, const std::string& last,
                 const std::vector<std::string>& emails, std::uint32_t number) {
    // The field order is fixed. Apart from the names, the first email, the number, the second and
    // third emails and a URL in the fourth of six texts, every field is zeros or an empty text.
    out.Text(displayName).Text(nick).Text(first).Text(last).Text(Email(emails, 0)).U32(number).Zeros(15);
    for (int k = 0; k < 6; ++k) out.Text(k == 3 ? "http://example.com/" : "");
    out.Zeros(12).U32(1).Text("Home").Text("1").Text("2").Text("Land").U16(1).Text("5551234");
    out.Text("").Zeros(12).Text(Email(emails, 1)).Text(Email(emails, 2)).Zeros(18);
    for (int k = 0; k < 3; ++k) out.Text("");
    out.Zeros(4).Text("").Zeros(5);
    for (int k = 0; k < 5; ++k) out.Text("");
    out.Zeros(8);
    for (int k = 0; k < 3; ++k) out.Text("");
    for (int k = 0; k < 6; ++k) out.Text("").U16(0);
    out.Zeros(20);
    for (int k = 0; k < 4; ++k) out.Text("").U16(0);
    out.Zeros(40);
}

std::string OwnerRecord(const WrittenDatabase& db, std::uint16_t stamp) {
    const WrittenOwner& owner = db.owner;
    std::string bytes = StartRecord(0xE4, ClassicTail, None, 1005, stamp);
    Out out(bytes);
    out.U32(0x55534552).U32(6);
    // Stamps below 300 (205 for version 10) take the 99a layout. It writes a block with one unused
    // number, the user details, the owner's password and mail account, and then each group as id,
    // name, None and 1.
    if (stamp < 300) {
        out.Zeros(44).U16(stamp);
        WavList(out, stamp, true);
        out.Zeros(38);
        Block ignored;
        ignored.Number("Unused", 1);
        ignored.WriteTo(out, stamp);
        UserInfo99a(out, owner.nick, owner.nick, owner.first, owner.last, owner.emails, owner.number);
        out.Text(owner.password).Zeros(18).Text("mailuser").Text(owner.mailPassword).Text("pop.example.com").Zeros(21);
        out.U32(static_cast<std::uint32_t>(db.groups.size()));
        for (const WrittenGroup& group : db.groups) out.U32(group.id).Text(group.name).U32(None).U16(1);
        return Finish(bytes);
    }
    out.U32(0).U16(stamp);
    if (!Without2001Sounds(stamp)) {
        WavList(out, stamp, true);
        out.U16(stamp);
    }
    out.U32(1);
    Block block;
    block.Number("UIN", owner.number);
    block.Text("NickName", owner.nick);
    block.Text("FirstName", owner.first);
    block.Text("LastName", owner.last);
    block.Text("Password", owner.password);
    const char* emailNames[] = {"PrimaryEmail", "SecondaryEmail", "OldEmail"};
    // At most three emails are written; any further ones are dropped.
    for (std::size_t k = 0; k < owner.emails.size() && k < 3; ++k) block.Text(emailNames[k], owner.emails[k]);
    block.Others();
    block.WriteTo(out, stamp);
    // Stamps 300 to 399 (318 for version 14) list groups as plain fields. Stamps of 400 and above
    // give each group its own property block with its id, its name and a FirstState of 1.
    if (stamp < 400) {
        out.U32(1000000000).U32(0).U32(0).U16(stamp).U32(1000000000).U32(static_cast<std::uint32_t>(db.groups.size()));
        for (const WrittenGroup& group : db.groups) out.U32(group.id).Text(group.name).U32(None).U16(1);
    } else {
        out.U16(stamp).U32(1000000000).U32(static_cast<std::uint32_t>(db.groups.size()));
        for (const WrittenGroup& group : db.groups) {
            Block properties;
            properties.Number("GroupID", group.id);
            properties.Text("GroupName", group.name);
            properties.Number("FirstState", 1);
            properties.WriteTo(out, stamp);
        }
    }
    return Finish(bytes);
}

std::string ContactRecord(const WrittenContact& contact, std::uint32_t entry, std::uint16_t stamp) {
    std::string bytes = StartRecord(0xE5, ClassicTail, 1, entry, stamp);
    Out out(bytes);
    // A contact has kind 0xE5 and filing 1, with its status and group right after the constant the
    // owner record also starts with.
    out.U32(0x55534552).U32(contact.status).U32(contact.group);
    // The 99a contact has no sound and a property block of count 0, then the same user details as
    // the owner without a password, mail account or groups.
    if (stamp < 300) {
        out.Zeros(40).U16(stamp);
        WavList(out, stamp, false);
        out.Zeros(38);
        Block ignored;
        ignored.WriteTo(out, stamp);
        UserInfo99a(out, contact.displayName, contact.nick, contact.first, contact.last, contact.emails, contact.number);
        return Finish(bytes);
    }
    out.U16(stamp);
    // From 533 on, a zero and the stamp come where the sound list would be; stamps 500 to 532
    // write neither.
    if (Contact2002(stamp)) {
        out.U32(0).U16(stamp);
    } else if (!Without2001Sounds(stamp)) {
        WavList(out, stamp, true);
        out.U16(stamp);
    }
    out.U32(1);
    Block block;
    if (contact.number != 0) block.Number("UIN", contact.number);
    block.Text("MyDefinedHandle", contact.displayName);
    block.Text("NickName", contact.nick);
    block.Text("FirstName", contact.first);
    block.Text("LastName", contact.last);
    const char* emailNames[] = {"PrimaryEmail", "SecondaryEmail", "OldEmail"};
    for (std::size_t k = 0; k < contact.emails.size() && k < 3; ++k) block.Text(emailNames[k], contact.emails[k]);
    block.Others();
    block.WriteTo(out, stamp);
    out.U16(stamp).U32(1000000000);
    return Finish(bytes);
}

std::string EventRecord(const WrittenEvent& event, std::uint32_t entry, std::uint16_t stamp) {
    // Short messages keep kind 0xE0 and the classic tail. Long and LaterUrl change both the kind
    // and the tail, while ChatRequest, FileRequest and UnreadUrl change only the kind.
    std::uint8_t kind = 0xE0;
    const char* tail = ClassicTail;
    if (event.form == WrittenForm::Long) {
        kind = 0x50;
        tail = LongTail;
    } else if (event.form == WrittenForm::LaterUrl) {
        kind = 0xA0;
        tail = LaterUrlTail;
    } else if (event.form == WrittenForm::ChatRequest) {
        kind = 0xE1;
    } else if (event.form == WrittenForm::FileRequest) {
        kind = 0xE2;
    } else if (event.form == WrittenForm::UnreadUrl) {
        kind = 0xEA;
    }
    std::string bytes = StartRecord(kind, tail, event.unread ? 5 : 0, entry, stamp);
    Out out(bytes);
    // Flag bits are 1 for received, 2 for deleted and 4 always set: a received, deleted message
    // gives 7, and a sent one that was kept gives 4. Unread events store 0 here instead.
    const std::uint32_t filed = (event.sent ? 0 : 1) | (event.deleted ? 2 : 0) | 4;
    const bool textInBlock = event.form == WrittenForm::UnreadUrl;
    out.U32(event.unread ? 0 : filed).U16(event.type).U32(event.contact).Text(textInBlock ? "" : event.text);
    out.U32(0).U32(event.sent ? 1 : 0).U16(stamp).U32(event.time);
    if (event.form == WrittenForm::Long) {
        out.Zeros(19);
        // U16(0) writes a zero length with no text and no NUL, unlike Text(""), which writes a
        // length of 1 and a NUL.
        if (event.withoutRtf) out.U16(0);
        else out.Text(event.rtf);
        out.Text(event.utf8).U32(0).U32(0).U32(event.sent ? 0x00FFFFFF : 0x00800080);
    } else {
        out.Zeros(27);
        if (event.form == WrittenForm::FileRequest) out.Text(event.fileName).U32(event.fileSize);
        if (textInBlock) {
            const std::string name = UrlKindName;
            // The block length counts 16 id bytes, 2, 4, the name and 15 more. With the
            // 27-character name that comes to 64.
            out.U16(static_cast<std::uint32_t>(16 + 2 + 4 + name.size() + 15)).Raw(std::string(UrlKindId, 16)).U16(0);
            out.U32(static_cast<std::uint32_t>(name.size())).Raw(name).U8(0).U32(0).U32(1).Zeros(6);
            // The URL follows as two counts, its length plus 4 and then its length, then its bytes
            // and a two-byte zero. For "abc" the counts are 7 and 3.
            out.U32(static_cast<std::uint32_t>(event.text.size() + 4)).U32(static_cast<std::uint32_t>(event.text.size())).Raw(event.text).U16(0);
        }
    }
    return Finish(bytes);
}

void PageHeader(std::string& bytes, std::size_t at, std::uint32_t next, std::uint32_t alwaysOne, std::uint32_t slotSize) {
    std::string header;
    // The header fills exactly 205 bytes: 4, 16 zeros, five U32s and 165 zeros. The next-page
    // pointer lands at offset 0x14, where NewPage patches it later. The 125 bitmap bytes MarkUsed
    // sets from 0x50 end at byte 205.
    Out(header).U32(201).Zeros(16).U32(next).U32(alwaysOne).U32(slotSize).U32(1).U32(0).Zeros(40 + 125);
    bytes.replace(at, header.size(), header);
}

void MarkUsed(std::string& bytes, std::size_t pageAt, std::uint32_t slot) {
    // One bit per slot, low bit first: slot 13 sets bit 5 of the byte at 0x50 + 1 in the page.
    bytes[pageAt + 0x50 + slot / 8] = static_cast<char>(bytes[pageAt + 0x50 + slot / 8] | 1 << (slot % 8));
}

// Lays records on the data file's 64-byte slots, whole pages at a time.
class DataFile {
public:
    // An 8-byte file header comes first, so page 0 starts at offset 8.
    DataFile() { Out(bytes_).U32(4).U32(8); }
    std::uint64_t Place(const std::string& record) {
        // Slots are rounded up, so a 130-byte record takes 3. A record that does not fit in the
        // rest of the current page starts a new page, so records never span pages.
        const std::uint32_t slots = static_cast<std::uint32_t>((record.size() + DataSlot - 1) / DataSlot);
        if (slots > SlotsPerPage) throw std::length_error("a record larger than a data page");
        if (pages_ == 0 || next_ + slots > SlotsPerPage) NewPage();
        const std::size_t at = PageAt(pages_ - 1) + PageHeaderSize + std::size_t{next_} * DataSlot;
        // NewPage zero-filled the page, so replace overwrites slots in place without growing the
        // string.
        bytes_.replace(at, record.size(), record);
        for (std::uint32_t k = 0; k < slots; ++k) MarkUsed(bytes_, PageAt(pages_ - 1), next_ + k);
        next_ += slots;
        // Used is the end of the last record placed, not the end of its last slot.
        used_ = at + record.size();
        return at;
    }
    // Take leaves the DataFile without its bytes, so it must be the last call;
    // WriteHistoryDatabase reads Used before it.
    std::string Take() { return std::move(bytes_); }
    std::uint64_t Used() const { return used_; }

private:
    static std::size_t PageAt(std::size_t page) { return 8 + page * DataPageSize; }
    void NewPage() {
        if (pages_ > 0) {
            std::string pointer;
            Out(pointer).U32(static_cast<std::uint32_t>(PageAt(pages_)));
            bytes_.replace(PageAt(pages_ - 1) + 0x14, 4, pointer);
        }
        bytes_.resize(PageAt(pages_ + 1), '\0');
        // A data page's header keeps next at None until another page follows, and has 0 where
        // index pages have 1.
        PageHeader(bytes_, PageAt(pages_), None, 0, DataSlot);
        ++pages_;
        next_ = 0;
    }
    std::string bytes_;
    std::size_t pages_ = 0;
    std::uint32_t next_ = 0;
    std::uint64_t used_ = 0;
};

// The index file's 20-byte header comes before its pages. Slot 0 lies at 0x14 + 205 = 225, and
// slot 1000 starts the second page at 0x14 + 20205 + 205.
std::size_t IndexSlotAt(std::size_t slot) { return 0x14 + (slot / SlotsPerPage) * IndexPageSize + PageHeaderSize + (slot % SlotsPerPage) * IndexSlot; }

struct Leaf {
    std::uint32_t entry;
    std::uint32_t dataOffset;
};

std::string IndexFile(int version, const std::vector<Leaf>& leaves, bool treeRoot) {
    // Slot 0 holds the root node; the leaves follow in order.
    const std::size_t slots = leaves.size() + 1, pages = (slots + SlotsPerPage - 1) / SlotsPerPage;
    std::string bytes;
    // The header's fourth field is the root slot's offset, and the fifth is the database version.
    Out(bytes).U32(4).U32(20).U32(8).U32(static_cast<std::uint32_t>(IndexSlotAt(0))).U32(static_cast<std::uint32_t>(version));
    bytes.resize(0x14 + pages * IndexPageSize, '\0');
    for (std::size_t page = 0; page < pages; ++page) {
        const std::size_t at = 0x14 + page * IndexPageSize;
        PageHeader(bytes, at, page + 1 < pages ? static_cast<std::uint32_t>(at + IndexPageSize) : None, 1, IndexSlot);
        for (std::uint32_t slot = 0; slot < SlotsPerPage && page * SlotsPerPage + slot < slots; ++slot) MarkUsed(bytes, at, slot);
    }
    const auto put = [&bytes](std::size_t slot, std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d, std::uint32_t e) {
        std::string fields;
        Out(fields).U32(a).U32(b).U32(c).U32(d).U32(e);
        bytes.replace(IndexSlotAt(slot), IndexSlot, fields);
    };
    const auto leafAt = [&](std::size_t k) { return static_cast<std::uint32_t>(IndexSlotAt(k + 1)); };
    const std::uint32_t first = leaves.empty() ? None : leafAt(0);
    // The root points to the first leaf, and with treeRoot also to the middle leaf (index size/2)
    // and the last one. Its first two fields are the middle leaf's entry and the last leaf's
    // entry; with 5 leaves the middle one is leaf 2.
    const std::uint32_t middle = leaves.empty() || !treeRoot ? None : leafAt(leaves.size() / 2);
    const std::uint32_t last = leaves.empty() || !treeRoot ? None : leafAt(leaves.size() - 1);
    const std::uint32_t low = leaves.empty() ? 0 : leaves[leaves.size() / 2].entry;
    put(0, low, leaves.empty() ? 0 : leaves.back().entry, first, middle, last);
    for (std::size_t k = 0; k < leaves.size(); ++k) {
        // Each leaf slot holds 0xFFFFFFFE, its entry, the offsets of the next and previous leaves
        // (None at the ends) and its record's data offset.
        put(k + 1, 0xFFFFFFFE, leaves[k].entry, k + 1 < leaves.size() ? leafAt(k + 1) : None, k > 0 ? leafAt(k - 1) : None, leaves[k].dataOffset);
    }
    return bytes;
}

}  // namespace

std::uint16_t StampOfVersion(int version) {
    switch (version) {
    case 10: return 205;
    case 14: return 318;
    case 17: return 431;
    case 18: return 455;
    case 19: return 515;
    default: throw std::invalid_argument("the writer knows database versions 10, 14, 17, 18 and 19");
    }
}

WrittenFiles WriteHistoryDatabase(const WrittenDatabase& database) {
    // A stamp of 0 falls back to the version's own. StampOfVersion throws for any version other
    // than 10, 14, 17, 18 and 19.
    const std::uint16_t stamp = database.stamp ? database.stamp : StampOfVersion(database.version);
    WrittenFiles files;
    DataFile data;
    std::vector<Leaf> leaves;
    files.ownerOffset = data.Place(OwnerRecord(database, stamp));
    leaves.push_back({1005, static_cast<std::uint32_t>(files.ownerOffset)});
    std::uint32_t entry = 2001;
    for (const WrittenContact& contact : database.contacts) {
        const std::uint64_t at = data.Place(ContactRecord(contact, entry, contact.stamp ? contact.stamp : stamp));
        files.contactOffsets.push_back(at);
        leaves.push_back({entry++, static_cast<std::uint32_t>(at)});
    }
    std::string firstEvent;
    for (const WrittenEvent& event : database.events) {
        const std::string record = EventRecord(event, entry, event.stamp ? event.stamp : stamp);
        if (firstEvent.empty()) firstEvent = record;
        const std::uint64_t at = data.Place(record);
        files.eventOffsets.push_back(at);
        leaves.push_back({entry++, static_cast<std::uint32_t>(at)});
    }
    // The dead leaf goes right after the owner's leaf, takes the entry number after the last
    // event, and points to None.
    if (database.deadSlot) leaves.insert(leaves.begin() + 1, {entry++, None});
    // The stale copy is placed after every other record and gets no leaf, so only staleCopyOffset
    // tells where it lies. With no events, nothing is placed.
    if (database.staleCopy && !firstEvent.empty()) files.staleCopyOffset = data.Place(firstEvent);
    files.dataUsed = data.Used();
    files.data = data.Take();
    files.index = IndexFile(database.version, leaves, database.treeRoot);
    // Slot 0 is the root, so the last leaf lies in slot leaves.size(), and the used part ends 20
    // bytes past that slot's start.
    files.indexUsed = IndexSlotAt(leaves.size()) + IndexSlot;
    return files;
}
