/*
 * Makes the second name with CreateHardLinkW, the new path first and the existing file second;
 * nonzero means success.
 */
#include "platform/HardLink.h"

#include "platform/CodePageNames.h"
#include "platform/NewNamePaths.h"

#include <windows.h>

bool LinkAsNewName(const std::string& existing, const NewNamePaths& folder, const std::string& name) {
    return CreateHardLinkW(folder.PathOf(name).c_str(), WideFromAnsi(existing).c_str(), nullptr) != 0;
}
