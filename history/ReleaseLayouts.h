#pragma once

#include <cstdint>
#include <vector>

// Which layout a user record of 99b and later has, told by the record's version stamp.
// Where the published descriptions disagree about a range of stamps, each layout one of
// them gives is listed, the one most of them give first: the reader takes the first that
// reads whole (docs/history-format.md, "Where the sources disagree").

// The owner's record (My Details) after its fixed header.
enum class OwnerLayout {
    PhoneBook99b,  // sounds, property blocks, a phone book, groups as plain records
    Sounds2000,    // sounds, property blocks, groups as property blocks
    NoSounds2001,  // property blocks straight away, groups as property blocks
};

// A contact's record after its fixed header.
enum class ContactLayout {
    Sounds,      // sounds from 0x2C, then the property blocks
    BlocksAt2C,  // the property blocks from 0x2C
    BlocksAt32,  // a long and a stamp, then the property blocks from 0x32
};

// For stamps of 99b and later (300 and up); 99a records have a layout of their own.
std::vector<OwnerLayout> OwnerLayoutsOf(std::uint16_t stamp);
std::vector<ContactLayout> ContactLayoutsOf(std::uint16_t stamp);

// The database version (10, 14, 17, 18 or 19) of the release that writes a stamp: what a
// data file read without its index can tell from its owner's record.
int VersionOfStamp(std::uint16_t stamp);
