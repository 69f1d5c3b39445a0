#pragma once

#include <string>
#include <vector>

struct KivContext;

// kiv clean --kept [FOLDER...]: lists the folders of files Brimvel and kiv kept (what
// restores and undos replaced, what interrupted runs left) in Brimvel in the documents
// folder, beside the last restore's and in each FOLDER, with their date, size and state;
// removes nothing. Windows only.
int KivCleanKept(const std::vector<std::string>& args, KivContext& context);
