#pragma once

#include <string>

// The file system spells names in UTF-16, the program in the system's ANSI code page.
// A character without an exact equivalent there must never be replaced by a best-fit
// look-alike: "Ā.txt" would become "A.txt" and open another file, or none.

// The UTF-16 spelling of an ANSI text.
std::wstring WideFromAnsi(const std::string& ansi);

// The ANSI spelling of a name. False when some character has no exact equivalent in the
// code page; ansi then holds "?" in its place, which no file name can contain.
bool ToAnsiName(const std::wstring& wide, std::string& ansi);

// The spelling of a path that the ANSI functions can use: the path itself when the code
// page writes every character of it, otherwise the short (8.3) form of the existing
// path when that one can be written; empty when neither can.
std::string AnsiPathOf(const std::wstring& path);

// Why such a name has no ANSI spelling, for the user; it follows the words that say
// what could not be done with the file.
std::string NotInSystemCodePage();
