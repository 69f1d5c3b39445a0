#include "messenger/VersionProbes.h"

#include "messenger/Installation.h"
#include "platform/Registry.h"
#include "platform/UnexpectedError.h"

#include <exception>

bool IsVersion99b(Dialogs& dialogs) {
    // Declared outside the guarded block: the report comes before the key is closed.
    Registry registry;
    try {
        if (!registry.OpenKeyReadOnly(MessengerKeyPath)) return false;
        // The 2000a marker is only asked about when the 99b marker is there.
        return registry.SubkeyPresent(Version99bMarker) && !registry.SubkeyPresent(Version2000aMarker);
    } catch (const std::exception& error) {
        ReportUnexpectedError(dialogs, std::string(error.what()) + ": IsVersion99b()");
    }
    return false;
}

bool IsVersion2000a(Dialogs& dialogs) {
    Registry registry;
    try {
        if (!registry.OpenKeyReadOnly(MessengerKeyPath)) return false;
        return registry.SubkeyPresent(Version2000aMarker);
    } catch (const std::exception& error) {
        ReportUnexpectedError(dialogs, std::string(error.what()) + ": IsVersion2000a()");
    }
    return false;
}
