#pragma once

#include "cli/KivContext.h"

#include <string>
#include <vector>

// The portable commands of kiv; each returns its exit status.

int KivCreate(const std::vector<std::string>& args, KivContext& context);
int KivList(const std::vector<std::string>& args, KivContext& context);
int KivTest(const std::vector<std::string>& args, KivContext& context);
int KivExtract(const std::vector<std::string>& args, KivContext& context);
// Removes what killed runs left in the temporary folder and in the folders named.
int KivClean(const std::vector<std::string>& args, KivContext& context);
