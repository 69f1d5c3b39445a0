#pragma once

#include "restore/RestoreCore.h"

#include <string>

class Dialogs;

// The question asked when the files a restore would replace could not be kept, for the
// reason given.
std::string NotKeptQuestion(const std::string& reason);

// Why there was nothing to place: the archive could not be expanded, or it brought no
// restore instructions (or they could not be expanded). Says nothing otherwise.
void TellNothingToPlace(const RestoreOutcome& outcome, const std::string& archive, Dialogs& dialogs);

// Tells how a restore of the archive ended, in the messages the window shows and kiv
// prints: a stop or a cancel and what became of the files, nothing to place, files that
// could not be kept, the folder that keeps the files not placed, and last the question
// whether to start the messenger, which says the backup was restored only when every
// file was and otherwise lists what was not. An unexpected failure is reported as an
// unexpected error. True when the user answered Yes to that question.
bool TellRestoreOutcome(const RestoreOutcome& outcome, const std::string& archive, Dialogs& dialogs);
