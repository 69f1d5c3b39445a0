#pragma once

#include <string>
#include <vector>

struct KivContext;

// kiv restore [--icq-dir DIR] [--wait-for-unlock SECONDS] [--start] ARCHIVE: restores an
// archive into a messenger installation as the Restore menu does; the installation is
// the one the registry names unless --icq-dir is given. Files held open by another
// program are named and left out, after waiting for them up to SECONDS when given.
// Windows only.
int KivRestore(const std::vector<std::string>& args, KivContext& context);
