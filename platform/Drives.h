#pragma once

#include <string>

// Drive type and volume label of a root such as "A:\". Natively there are no
// removable drives and no labels.
bool IsRemovableRoot(const std::string& root);
bool SetRootVolumeLabel(const std::string& root, const std::string& label);
