#pragma once

#include <cstddef>
#include <cstdint>

// Where things lie in the messenger's database files. docs/history-format.md names the
// source of each number.
namespace layout {

// Index file: a header, then pages of 1,000 slots of 20 bytes, each page behind a header.
constexpr std::uint32_t IndexRootAt = 0x0C;
constexpr std::uint32_t IndexVersionAt = 0x10;
constexpr std::uint32_t IndexHeaderSize = 0x14;
constexpr std::uint32_t PageHeaderSize = 205;
constexpr std::uint32_t PageNextAt = 0x14;
constexpr std::uint32_t PageSlotSizeAt = 0x1C;
constexpr std::uint32_t PageBitmapAt = 0x50;
constexpr std::uint32_t SlotsPerPage = 1000;
constexpr std::uint32_t IndexSlotSize = 20;
constexpr std::uint32_t IndexPageSize = PageHeaderSize + SlotsPerPage * IndexSlotSize;
// An index entry whose first field is this is a leaf naming a data record.
constexpr std::uint32_t LeafStatus = 0xFFFFFFFE;
// Pointers at or above this lead nowhere; the messenger writes -1.
constexpr std::uint32_t NoPointer = 0xF0000000;
constexpr std::uint32_t NoneValue = 0xFFFFFFFF;

// Data file: a header, then pages of 1,000 slots of 64 bytes; a record fills whole slots.
constexpr std::uint32_t DataHeaderSize = 8;
constexpr std::uint32_t DataSlotSize = 64;
constexpr std::uint32_t DataPageSize = PageHeaderSize + SlotsPerPage * DataSlotSize;

// Every record: length of what follows, filing, entry number, signature, version stamp.
constexpr std::uint32_t RecordFilingAt = 0x04;
constexpr std::uint32_t RecordEntryAt = 0x08;
constexpr std::uint32_t RecordSignatureAt = 0x0C;
constexpr std::uint32_t RecordStampAt = 0x1C;
constexpr std::uint32_t RecordBodyAt = 0x1E;
// Records larger than this are taken for damage: the longest real ones are a few KB.
constexpr std::uint32_t LargestRecord = 1u << 24;

constexpr std::uint32_t OwnerEntry = 1005;
constexpr std::uint32_t FirstEventEntry = 2001;
constexpr std::uint32_t FilingUnread = 5;

// The first byte of a record's signature says what it holds.
enum Kind : std::uint8_t {
    KindMessage = 0xE0,
    KindChatRequest = 0xE1,
    KindFileRequest = 0xE2,
    KindOwner = 0xE4,
    KindContact = 0xE5,
    KindUnreadUrl = 0xEA,  // 2002a's unread URL, with the first releases' tail
    // History whose layout is not published: an external program's event, a voice message.
    KindExternal = 0xE3,
    KindVoiceMessage = 0xEC,
    KindLongMessage = 0x50,
    KindLongUrl = 0xA0,
};
// The other 15 bytes: one tail for the first releases' kinds, others for the later forms.
// The other records with the first releases' tail: those whose history layout is not
// published (KindExternal, KindVoiceMessage) and those that hold no history (reminders,
// the address book, notes, event folders, server lists). Their first byte names their
// kind; it is no damaged signature of a record we read.
constexpr std::uint8_t OtherClassicKinds[] = {KindExternal, KindVoiceMessage, 0xE6, 0xE7, 0xED, 0xEE, 0xEF, 0xF1, 0xF6};

constexpr unsigned char ClassicTail[15] = {0x23, 0xA3, 0xDB, 0xDF, 0xB8, 0xD1, 0x11, 0x8A, 0x65, 0x00, 0x60, 0x08, 0x71, 0xA3, 0x91};
constexpr unsigned char LongMessageTail[15] = {0x3B, 0xC1, 0x5C, 0x5C, 0x95, 0xD3, 0x11, 0x8D, 0xD7, 0x00, 0x10, 0x4B, 0x06, 0x46, 0x2E};
constexpr unsigned char LongUrlTail[15] = {0xC0, 0x0C, 0x2F, 0x5C, 0x95, 0xD3, 0x11, 0x8D, 0xD7, 0x00, 0x10, 0x4B, 0x06, 0x46, 0x2E};

// 'USER' as the records store it, and the status values of user records.
constexpr std::uint32_t UserLabel = 0x55534552;
constexpr std::uint32_t OwnerStatus = 6;
constexpr std::uint32_t ContactActive = 2;
constexpr std::uint32_t ContactAwaitingAuthorization = 3;
constexpr std::uint32_t ContactRemoved = 5;
constexpr std::uint32_t ContactDeletedFromBook = 12;
constexpr std::uint32_t ContactOutdated = 13;
constexpr std::uint32_t ContactOutdatedToo = 14;

// Version stamps: which layout a user record has.
constexpr std::uint16_t Stamp99a = 200;
constexpr std::uint16_t Stamp99b = 300;
constexpr std::uint16_t Stamp2000 = 400;
constexpr std::uint16_t Stamp2000b = 455;
// The first stamp known from a 2001 release (4.65), inside the range read as 2000b's.
constexpr std::uint16_t StampFirst2001 = 465;
constexpr std::uint16_t Stamp2001 = 500;
constexpr std::uint16_t Stamp2002 = 533;

// Message types inside message records.
enum MessageType : std::uint16_t {
    TypeMessage = 1,
    TypeUrl = 4,
    TypeAuthorizationRequest = 6,
    TypeAuthorizationDenied = 7,
    TypeAuthorizationGranted = 8,
    TypeSystem = 9,
    TypeAdded = 12,
    TypeWebPager = 13,
    TypeEmailExpress = 14,
    TypeContacts = 19,
};

// The types the messenger writes; any other is damage. Chat and file requests carry the
// protocol's types 2 and 3.
constexpr std::uint16_t KnownMessageTypes[] = {1, 2, 3, 4, 6, 7, 8, 9, 12, 13, 14, 19, 21, 26, 29, 30, 32};

// Record filings (0 message, 5 unread, 1 contact list, 2 ignore list, 9 system, -1 none).
constexpr std::uint32_t KnownFilings[] = {0, 1, 2, 5, 9, 0xFFFFFFFF};

// Filing flags of message records: received, in Deleted Items, in the message dialog.
constexpr std::uint32_t FiledDeleted = 0x02;
constexpr std::uint32_t KnownFiledFlags = 0x07;

// No event is older than the messenger's first release (1996-11-01).
constexpr std::uint32_t EarliestTime = 846806400;

// The long form's three longs after its UTF-8 copy.
constexpr std::size_t LongFormTail = 12;
// The short form's zeros after the time.
constexpr std::size_t ShortFormZeros = 27;
constexpr std::size_t LongFormZeros = 19;

// Property value types inside the later releases' property blocks.
enum PropertyType : std::uint8_t {
    PropChar = 0x64,
    PropByte = 0x65,
    PropWord = 0x66,
    PropShort = 0x67,
    PropDword = 0x68,
    PropLong = 0x69,
    PropText = 0x6B,
    PropList = 0x6D,
    PropBlob = 0x6F,
    ListOfTexts = 0x6B,
    ListOfBlocks = 0x6E,
};

}  // namespace layout
