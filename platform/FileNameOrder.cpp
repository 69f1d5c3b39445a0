/*
 * Orders names by CompareFileNames, so keys match as the file system matches names.
 */
#include "platform/FileNameOrder.h"

#include "platform/FileNames.h"

bool FileNameLess::operator()(const std::string& a, const std::string& b) const { return CompareFileNames(a, b) < 0; }
