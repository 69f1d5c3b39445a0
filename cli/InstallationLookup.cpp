/*
 * Finds the messenger installation the commands work on and checks it. The folder comes from the
 * argument, or else from the registry, and must hold the messenger's program. It is then brought
 * to one full-path form. SelectInstallation stores it, together with the system's folder for
 * temporary files, in the globals ICQDirectory and TempDirectory, which the backup and restore
 * steps read afterwards. Every failure writes one line to the error stream and yields empty text
 * or false.
 */
#include "cli/InstallationLookup.h"

#include "cli/ArchiveCommands.h"
#include "messenger/Globals.h"
#include "messenger/Installation.h"
#include "platform/Exception.h"
#include "platform/FileNames.h"
#include "platform/TempFiles.h"

#include <ostream>

namespace {

// The form the directory list reports: a full path without a trailing backslash, except
// at a drive root.
std::string DirectoryForm(const std::string& directory) {
    // Example: "C:\Messenger\" is longer than three characters and loses its trailing backslash,
    // giving "C:\Messenger". "C:\" has exactly three and keeps it, since a drive root needs its
    // backslash.
    std::string full = ExpandFileName(directory);
    if (full.size() > 3 && (full.back() == '\\' || full.back() == '/')) full.pop_back();
    return full;
}

}  // namespace

std::string FindInstallation(const std::string& named, KivContext& context) {
    std::string directory = named;
    if (directory.empty()) {
        try {
            // False means the key is missing; a registry read that fails throws Exception, caught
            // below. True with an empty path is handled after the try.
            if (!ReadMessengerPath(directory)) {
                context.err << "kiv: no ICQ installation is registered (no registry key HKEY_CURRENT_USER"
                            << MessengerKeyPath << "); name its folder with --icq-dir\n";
                return std::string();
            }
        } catch (const Exception& error) {
            context.err << "kiv: cannot read the ICQ folder from the registry: " << error.Message() << '\n';
            return std::string();
        }
        if (directory.empty()) {
            context.err << "kiv: the registry names no ICQ folder (" << ICQPathValue
                        << " is missing or empty); name it with --icq-dir\n";
            return std::string();
        }
    }
    // Checked for a named folder as much as for the registered one, so a folder given by --icq-dir
    // without the program is refused too.
    if (!HoldsMessengerProgram(directory)) {
        context.err << "kiv: " << directory << " is no ICQ folder: it holds no " << MessengerProgram << '\n';
        return std::string();
    }
    return DirectoryForm(directory);
}

bool SelectInstallation(const std::string& named, KivContext& context) {
    const std::string installation = FindInstallation(named, context);
    if (installation.empty()) return false;
    const std::string temporary = SystemTempDirectory();
    if (temporary.empty()) {
        context.err << "kiv: the system gives no folder for temporary files\n";
        return false;
    }
    // Both globals are set only after the installation and the temporary folder are both found, so
    // a failure leaves their earlier values as they were.
    ICQDirectory = installation;
    TempDirectory = temporary;
    return true;
}
