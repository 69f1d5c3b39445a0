#pragma once

#include "restore/RestoreCore.h"

#include <string>
#include <vector>

class Dialogs;

// The question asked when the files a restore would replace could not be kept, for the
// reason given.
std::string NotKeptQuestion(const std::string& reason);

// Every file of the backup that did not reach its place, each with why ("<file> (<why>)"):
// the list of the closing question, which a terminal, that prints no question, prints.
std::vector<std::string> NotRestoredLines(const RestoreOutcome& outcome);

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
