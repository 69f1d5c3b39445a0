#pragma once

#include "history/ShownHistory.h"
#include "platform/Utf8FileNames.h"

#include <cstdint>
#include <string>
#include <vector>

// Names of the files written for each contact, safe on Windows and on Linux.

// The text as a file name: \ / : * ? " < > | and control characters become "_",
// leading spaces and trailing dots and spaces go, a device name of Windows (CON, NUL,
// COM1, LPT1... with any extension) gets "_" after it ("CON_", "con_.txt"), at most
// maxBytes bytes (one more for a device name; cut between characters), and "_" for what is left empty.
std::string SafeFileName(const std::string& text, std::size_t maxBytes);

// Gives every contact its fileStem: "NUMBER NAME" ("123456 Alice"; the number alone
// when the name is the number, or when canName says no file can have the name here),
// "no number N" for the Nth contact without one, and " (2)", " (3)"... after a stem
// another contact has, letters compared without case as Windows does. The stems are
// UTF-8, as the pages link them.
void AssignFileStems(std::vector<ContactSummary>& contacts, bool (*canName)(const std::string&) = CanNameFile);
