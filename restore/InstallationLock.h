#pragma once

#include "platform/WriterLock.h"

#include <string>

// One restore, resume or undo in an installation at a time, whichever program runs it:
// two at once would each keep files the other is replacing, and an undo of either would
// leave a mix of both. The second is refused at once, told who holds the installation.
class InstallationLock {
public:
    // Work says what the holder does there ("restoring C:\b.kiv into C:\ICQ").
    InstallationLock(const std::string& installation, const std::string& work) : lock_(installation, "restore", work) {}

    bool HeldByAnother() const { return lock_.HeldByAnother(); }
    const std::string& Holder() const { return lock_.Holder(); }

private:
    WriterLock lock_;
};

// Why nothing was done in the installation: the holder of its lock, as Holder tells it.
std::string OtherRestoreText(const std::string& holder);
