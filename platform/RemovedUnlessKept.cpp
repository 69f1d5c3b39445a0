/*
 * Removes the watched file when destroyed, unless Keep cleared its path.
 */
#include "platform/RemovedUnlessKept.h"

#include "platform/FileNames.h"

RemovedUnlessKept::~RemovedUnlessKept() {
    if (!path_.empty()) RemoveFile(path_);
}
