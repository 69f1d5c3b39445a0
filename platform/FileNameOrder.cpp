#include "platform/FileNameOrder.h"

#ifdef _WIN32
#include <windows.h>

// The same comparison SameFileName makes, read for its order.
bool FileNameLess::operator()(const std::string& a, const std::string& b) const {
    return CompareStringA(LOCALE_INVARIANT, NORM_IGNORECASE, a.data(), static_cast<int>(a.size()), b.data(),
                          static_cast<int>(b.size())) == CSTR_LESS_THAN;
}

#else

// Natively file names are compared byte for byte, as SameFileName does.
bool FileNameLess::operator()(const std::string& a, const std::string& b) const { return a < b; }

#endif
