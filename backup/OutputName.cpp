/*
 * Replaces the extension of an output name with ".kiv", or appends one.
 */
#include "backup/OutputName.h"

std::string ApplyKivExtension(const std::string& name) {
    const std::size_t last = name.find_last_of(".\\:");
    if (last != std::string::npos && name[last] == '.') return name.substr(0, last) + ".kiv";
    return name + ".kiv";
}
