#pragma once

#include "history/HistoryDatabase.h"

#include "HistoryDatabaseWriter.h"

#include <string>
#include <vector>

// A database pair held in memory and opened, for as long as the test needs it: through
// its index, or with recover by scanning the data file alone.
struct OpenedDatabase {
    MemoryBytes index, data;
    HistoryDatabase database;

    OpenedDatabase(const std::string& indexBytes, const std::string& dataBytes, bool recover = false, bool withIndex = true)
        : index(indexBytes), data(dataBytes), database(withIndex && !recover ? &index : nullptr, data, HistoryReadOptions{recover}) {}
    explicit OpenedDatabase(const WrittenFiles& files, bool recover = false, bool withIndex = true)
        : OpenedDatabase(files.index, files.data, recover, withIndex) {}

    // The problems met, one line each, less the note that a scan without the index was made.
    std::vector<std::string> Problems() const {
        std::vector<std::string> problems = AllProblems();
        if (!problems.empty() && problems.front().rfind("there is no index file", 0) == 0) problems.erase(problems.begin());
        return problems;
    }
    std::vector<std::string> AllProblems() const {
        std::vector<std::string> problems;
        for (const ReadProblem& problem : database.Problems()) problems.push_back(problem.Line());
        return problems;
    }

    std::vector<HistoryEvent> Events() const {
        std::vector<HistoryEvent> events;
        for (const EventPlace& place : database.Events()) events.push_back(database.ReadEvent(place));
        return events;
    }
};
