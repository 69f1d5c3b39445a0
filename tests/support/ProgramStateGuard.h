#pragma once

#include "CurrentDirectoryGuard.h"
#include "messenger/Globals.h"

#include <string>

// Saves the program's globals and the process's current directory and puts them back
// when the test ends: commands move the current directory, and a test that points the
// globals at its own folders must not hand them on to the next test.
class ProgramStateGuard {
public:
    ProgramStateGuard() : icqDirectory_(ICQDirectory), tempDirectory_(TempDirectory), baseCaption_(BaseCaption) {}
    ~ProgramStateGuard() {
        ICQDirectory = icqDirectory_;
        TempDirectory = tempDirectory_;
        BaseCaption = baseCaption_;
    }
    ProgramStateGuard(const ProgramStateGuard&) = delete;
    ProgramStateGuard& operator=(const ProgramStateGuard&) = delete;

private:
    CurrentDirectoryGuard currentDirectory_;
    std::string icqDirectory_;
    std::string tempDirectory_;
    std::string baseCaption_;
};
