#pragma once

#include <iosfwd>
#include <string>
#include <vector>

// The portable commands of kiv; each returns its exit status.
struct KivContext {
    std::ostream& out;
    std::ostream& err;
    bool errIsTerminal;
};

int KivCreate(const std::vector<std::string>& args, KivContext& context);
int KivList(const std::vector<std::string>& args, KivContext& context);
int KivTest(const std::vector<std::string>& args, KivContext& context);
int KivExtract(const std::vector<std::string>& args, KivContext& context);
