#pragma once

#include "history/DatabaseBytes.h"

#include <cstdint>
#include <string>

// One record of the data file, whole, and what its fixed header says.
struct DataRecord {
    std::uint64_t offset = 0;
    std::string bytes;  // the length field and everything it counts
    std::uint32_t filing = 0;
    std::uint32_t entry = 0;
    std::uint8_t kind = 0;  // layout::Kind: the signature's first byte, or the kind a damaged signature was taken for
    // The signature is one this reader knows, exactly or with one or two bytes changed.
    bool knownSignature = false;
    bool signatureDamaged = false;
    std::uint16_t stamp = 0;
};

// Reads the record at offset, its length checked against the file before anything is
// allocated. False with why set when there is no sound record there.
bool ReadDataRecord(const DatabaseBytes& data, std::uint64_t offset, DataRecord& record, std::string& why);

// True when the 16 bytes are one of the signatures this reader knows, or one of them with
// at most two bytes changed: a damaged history record, not a record of another kind.
bool KnownSignature(const unsigned char* signature);
