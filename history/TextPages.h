#pragma once

#include "history/ShownHistory.h"

#include <string>
#include <vector>

// One contact's conversation as a plain text file: UTF-8 with a byte order mark and
// Windows line ends, so that the Notepad of any Windows reads it right. A header names
// the contact and the rules, then one block per event, in the order given.
std::string RenderContactText(const ExportFacts& facts, const ContactSummary& contact,
                              const std::vector<ShownEvent>& events);
