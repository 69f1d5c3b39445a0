#pragma once

#include <string>

// Names of files made from UTF-8 text, such as the history export's pages, whose links
// name each file in UTF-8. Natively a name is its bytes, so the UTF-8 is the name. On
// Windows the program names files in the system's code page: a UTF-8 name goes through
// it, and one with a character the code page lacks has no name there (a best-fit
// look-alike would write a file the link does not lead to).

// The system's spelling of a UTF-8 name; false when it has none.
bool SystemFileName(const std::string& utf8, std::string& name);

// True when a file can be written under the UTF-8 name and found again by it.
bool CanNameFile(const std::string& utf8);

// The UTF-8 of a name as the system spells it, such as one read from a folder.
std::string Utf8FileName(const std::string& name);
