/*
 * Builds the refusal text for when another run holds an installation's restore lock.
 */
#include "restore/InstallationLock.h"

std::string OtherRestoreText(const std::string& holder) {
    return "Another restore is working in the same ICQ folder right now: " + holder + ".\n\nNothing was changed. "
           "Try again once it has ended.";
}
