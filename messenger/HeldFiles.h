#pragma once

#include "platform/Dialogs.h"

#include <cstddef>
#include <string>
#include <vector>

// A message box has room for this many file names; the rest are counted.
constexpr std::size_t NamesShownInAMessage = 20;

// The names, one a line, the first NamesShownInAMessage of them, and how many more.
std::string NamedFiles(const std::vector<std::string>& files);

// That files another program, normally the running messenger, holds open: it names them
// and what could not be done to them (failedTo: "read", "replaced").
std::string HeldFilesNotice(const std::vector<std::string>& files, const std::string& failedTo);
// The notice, and what the user may choose about them.
std::string HeldFilesQuestion(const std::vector<std::string>& files, const std::string& failedTo);

// Files another program holds open: asks once, with the warning above, whether to try
// just these again (Retry), go on without them (Ignore) or end the command (Abort). The
// answer is Abort, Retry or Ignore; anything else the dialogs answer stops, as Abort does.
DialogAnswer AskAboutHeldFiles(Dialogs& dialogs, const std::vector<std::string>& files, const std::string& failedTo);

// What a command does about files another program holds open, each time it meets some:
// Abort, Retry (just these) or Ignore (go on without them).
class HeldFilesPolicy {
public:
    virtual ~HeldFilesPolicy() = default;
    virtual DialogAnswer Decide(const std::vector<std::string>& files, const std::string& failedTo) = 0;
};

// The window's policy: the user is asked each time.
class AskTheUser : public HeldFilesPolicy {
public:
    explicit AskTheUser(Dialogs& dialogs) : dialogs_(dialogs) {}
    DialogAnswer Decide(const std::vector<std::string>& files, const std::string& failedTo) override {
        return AskAboutHeldFiles(dialogs_, files, failedTo);
    }

private:
    Dialogs& dialogs_;
};
