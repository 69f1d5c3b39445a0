#pragma once

#include "HistoryDatabaseWriter.h"

#include <cstdint>
#include <set>
#include <string>
#include <vector>

// Checks an export as a browser would follow it: every file below the folder by the name
// the file system gives it (read through the wide functions on Windows, so whatever the
// program meant to write, this is what is there), and every link of every page.

// Every file below the folder (its path in ASCII, as the tests' work folders are): its path
// relative to the folder, in UTF-8, "/" between folders.
std::set<std::string> ExportedFiles(const std::string& folder);

// The links of one page as written: the href values, entities undone.
std::vector<std::string> PageLinks(const std::string& html);

// Every link of every page below the folder that leads to no file of it, as "page -> href".
// A link with a scheme (http:, mailto:...) leads out of the export and is passed over.
std::vector<std::string> BrokenLinks(const std::string& folder);

// Contacts whose names test the names of files: a database in one code page, its
// contacts' names as stored and in UTF-8.
struct NamedContact {
    std::uint32_t number;
    std::string stored;  // the name's bytes in the database's code page
    std::string utf8;    // the name as the files are named: in UTF-8, made safe for a file name
    std::vector<unsigned> heldBy;  // the code pages that have every character of it
};
struct NamedContactsCase {
    const char* what;
    unsigned codePage;
    std::vector<NamedContact> contacts;
};
// Accented names in code page 1252 and Cyrillic ones in 1251, with characters a file
// name cannot have and some a URL must escape.
const std::vector<NamedContactsCase>& NamedContactsCases();

// The stem of the contact's files on this system: number and name where the system can
// name a file so, the number alone where its code page lacks a character of the name.
std::string ExpectedStem(const NamedContact& contact);

// The database of account 123456 with these contacts, one message each.
WrittenFiles WriteNamedContactsDatabase(const std::vector<NamedContact>& contacts);
