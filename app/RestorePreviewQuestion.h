#pragma once

#include "restore/RestoreCore.h"

#include <string>

class Dialogs;
class WindowState;

// The question that shows what a restore of the archive will do before it does
// anything: the installation folder, how many files are new, replaced (and where the
// replaced ones are kept) and unchanged, and what of the backup will be left out.
std::string RestorePreviewQuestion(const RestorePreview& preview, const std::string& archive,
                                   const std::string& installation, const std::string& keepParent);

// Works out the restore's plan as kiv restore --dry-run does (the archive expanded into a
// private folder that goes again, nothing of the installation touched), the window busy
// meanwhile and idle again before it asks the question above; No is the answer of Esc
// and the close box. True only on Yes. An archive that cannot be restored at all is told
// as the restore would tell it, and gives false.
bool AskBeforeRestoring(const std::string& archive, const RestoreChoices& choices, WindowState& window,
                        Dialogs& dialogs);
