#pragma once

#include <cstdint>
#include <map>
#include <string>

// A copy of a database pair that can be handed to others: every text byte of the records
// read is 'x' (0xFE separators and NULs stay, so the texts keep their fields), every
// account number is replaced (the same number by the same one everywhere, with as many
// digits), the passwords are overwritten like any text, and the bodies of records this
// reader does not read, and the bytes outside any record, are blanked. Lengths, offsets
// and the index stay as they were, so the copy reads with the same counts.
struct ScrubbedDatabase {
    std::string index, data;
    // Each account number found and the one that replaced it: the caller names the
    // scrubbed pair after the owner's replacement.
    std::map<std::uint32_t, std::uint32_t> numbers;
};

ScrubbedDatabase ScrubDatabase(const std::string& index, const std::string& data);
