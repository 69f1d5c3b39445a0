#pragma once

#include "platform/TextDecoder.h"

#include <string>

// The plain text of the RTF copies the messenger keeps of some messages: only what a
// reader sees, never formatting. Any bytes are accepted; unbalanced braces and escapes
// cut short end the text where they stand.

// The code page an RTF text names with \ansicpgN; 0 when it names none.
int RtfCodePage(const std::string& rtf);

// The text as UTF-8, lines separated by '\n'. Bytes (plain or written \'hh) are read in
// codePage (0: the decoder's default); \uN characters are taken as they are.
std::string RtfToText(const std::string& rtf, const TextDecoder& decoder, int codePage);
