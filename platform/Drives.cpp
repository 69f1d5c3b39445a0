/*
 * On Windows the system reports the drive type and sets the label through its ANSI calls;
 * elsewhere both answer false.
 */
#include "platform/Drives.h"

#ifdef _WIN32
#include <windows.h>

bool IsRemovableRoot(const std::string& root) {
    return GetDriveTypeA(root.c_str()) == DRIVE_REMOVABLE;
}

bool SetRootVolumeLabel(const std::string& root, const std::string& label) {
    return SetVolumeLabelA(root.c_str(), label.c_str()) != 0;
}

#else

bool IsRemovableRoot(const std::string&) { return false; }

bool SetRootVolumeLabel(const std::string&, const std::string&) { return false; }

#endif
