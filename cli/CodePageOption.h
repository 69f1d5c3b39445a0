#pragma once

#include "archive/MemberNameCodec.h"

#include <memory>
#include <string>
#include <vector>

// Member names are written in a Windows code page; "--code-page N" chooses which.
constexpr unsigned DefaultCodePage = 1252;

struct CodePageChoice {
    unsigned codePage = DefaultCodePage;
    bool given = false;
};

// Takes every "--code-page N" out of the arguments, wherever it stands; the last one
// counts. False, with the problem, when N is missing or not a code page number.
bool TakeCodePageOption(std::vector<std::string>& args, CodePageChoice& choice, std::string& problem);

// The conversion between this system's file names and member names in the chosen code
// page. Natively an iconv codec from the locale's encoding; on Windows none, since its
// names are in the system's code page already, which a given N must then name. False,
// with the problem, when the choice cannot be served.
bool ChooseNameCodec(const CodePageChoice& choice, std::unique_ptr<MemberNameCodec>& codec, std::string& problem);

// Why no file can be opened under an argument that the system's code page cannot write
// (Windows, where the command line arrives in UTF-16).
std::string ArgumentNotInCodePageReason();
