#pragma once

#include "history/DatabaseBytes.h"
#include "history/ReadProblems.h"

#include <cstdint>
#include <string>
#include <vector>

// An index leaf: an entry number and where its record lies in the data file.
struct IndexedEntry {
    std::uint32_t entry = 0;
    std::uint32_t dataOffset = 0;
    std::uint32_t slot = 0;  // where the leaf lies in the index
};

struct IndexWalk {
    bool readable = false;
    std::string unreadableWhy;  // when not readable
    int version = 0;
    std::vector<IndexedEntry> entries;  // by entry number
    std::vector<ReadProblem> problems;  // faults that lose entries
    // Signs that the index may no longer reach every entry, though nothing is plainly
    // wrong: a chain whose links do not lead back, a pointer to nowhere that is not the
    // usual -1, two entries naming one record. Only a scan of the data file can tell.
    bool suspect = false;
};

// The database version an index file's header names, or 0 when it names none we know.
int IndexVersion(const DatabaseBytes& index);

// Follows the index from its root: the chain of leaves and the tree nodes above them,
// every pointer checked to lie on a slot of the file, no slot visited twice.
IndexWalk WalkIndex(const DatabaseBytes& index);
