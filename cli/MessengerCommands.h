#pragma once

#include <string>
#include <vector>

struct KivContext;

// kiv backup [--icq-dir DIR] [--chats] [--contacts] [--bookmarks] [--force] ARCHIVE:
// backs up a messenger installation as the Start page does; the installation is the
// one the registry names unless --icq-dir is given. Windows only.
int KivBackup(const std::vector<std::string>& args, KivContext& context);
