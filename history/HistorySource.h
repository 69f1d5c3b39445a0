#pragma once

#include "history/DatabaseBytes.h"
#include "platform/Exception.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class MemberNameCodec;

// A source that cannot be read at all; the message says which and why.
class HistorySourceError : public Exception {
public:
    using Exception::Exception;
};

// One account's database pair found in a source.
struct DatabasePair {
    std::string number;  // the account number the files are named after
    std::string where;   // the data file as the user knows it, for messages
    std::unique_ptr<DatabaseBytes> index;  // null when the .idx is missing
    std::unique_ptr<DatabaseBytes> data;
};

// A file the export lists and copies as it is: a saved chat, a bookmark, a database of
// the oldest layout.
struct CopiedFile {
    std::string folder;  // the messenger folder it belongs to: "Chats", "Bookmark", "DBase"
    std::string name;    // its bare name, as this system spells it
    std::unique_ptr<DatabaseBytes> bytes;
};

// What an export reads: the databases, the files it copies, and what it could not take.
struct HistorySource {
    std::vector<DatabasePair> databases;
    std::vector<CopiedFile> files;
    std::vector<std::string> problems;
};

// The messenger's installation folder (with its database, Chats and Bookmark folders), or
// one database folder. Where several database folders hold a database of the same name,
// the later layout's wins, as a backup keeps it. Files are opened for reading now and
// read while the export runs. Throws HistorySourceError when the folder cannot be read.
HistorySource OpenHistoryFolder(const std::string& folder);

// A Brimvel backup. Every member is expanded into memory and judged as extraction judges
// it; damaged members become problems. names converts member names to this system's
// (null: the same bytes). Throws HistorySourceError when the archive cannot be read.
HistorySource OpenHistoryBackup(const std::string& archive, const MemberNameCodec* names, std::uint64_t largestMember);

// True for a name that is a database file: digits, then ".dat" or ".idx".
bool IsDatabaseFileName(const std::string& name);
