#pragma once

#include <string>
#include <vector>

struct KivContext;

// kiv backup [--icq-dir DIR] [--chats] [--contacts] [--bookmarks] [--force]
//            [--wait-for-unlock SECONDS] ARCHIVE:
// backs up a messenger installation with the Start page's own command; the installation
// is the one the registry names unless --icq-dir is given. Files held open by another
// program are named and left out, after waiting for them up to SECONDS when given.
// Windows only.
int KivBackup(const std::vector<std::string>& args, KivContext& context);
