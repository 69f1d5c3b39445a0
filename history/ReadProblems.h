#pragma once

#include <cstddef>
#include <string>
#include <vector>

// One thing reading a database met: where, and what. The same fault in two places has
// the same words in what, apart from values in brackets.
struct ReadProblem {
    enum class Outcome {
        Unreadable,  // a record that could not be read: it is not in the export
        Damaged,     // a record exported, labelled damaged, with what could be read
        Index,       // the index is damaged: what it no longer reaches was scanned for
        Note,        // how the database was read
    };
    Outcome outcome = Outcome::Note;
    std::string where;  // e.g. "entry 2003 at offset 1234 of the data file"; empty for the whole file
    std::string what;

    std::string Line() const { return where.empty() ? what : where + ": " + what; }
};

// The problems for a person to read: each kind once, with how many times it was met and
// the first few places, in the order first met; at most maxLines lines, the last one
// saying how many kinds more the whole list holds.
std::vector<std::string> GroupedProblemLines(const std::vector<ReadProblem>& problems, std::size_t maxLines);

// How many problems have this outcome.
std::size_t CountOutcome(const std::vector<ReadProblem>& problems, ReadProblem::Outcome outcome);
