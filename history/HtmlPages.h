#pragma once

#include "history/ShownHistory.h"

#include <string>
#include <vector>

// The export's HTML pages: plain, printable, self-contained (an inline style, no
// scripts, nothing fetched from elsewhere), UTF-8.

// index.html: the owner, the rules the export followed, every contact with links to the
// files written for it, what could not be read, and the other files copied.
std::string RenderIndexPage(const ExportFacts& facts, const std::vector<ContactSummary>& contacts,
                            const ExportFormats& formats);

// An account's folder on the page above several: its number, and whether its database
// could be read (its index page then says why not).
struct AccountLink {
    std::string number;
    bool read = true;
};

// The index above the accounts' folders when a source holds several: a link to each
// account's index, and the other files copied; with no account, says the source holds
// no database.
std::string RenderAccountsPage(const std::vector<AccountLink>& accounts, const std::vector<std::string>& otherFiles);

// The index of a database that could not be read at all: which file (where) and why, and
// the other files copied.
std::string RenderUnreadablePage(const std::string& where, const std::string& why,
                                 const std::vector<std::string>& otherFiles);

// One contact's conversation, in the order given.
std::string RenderContactPage(const ExportFacts& facts, const ContactSummary& contact,
                              const std::vector<ShownEvent>& events);
