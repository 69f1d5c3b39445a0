#pragma once

#include "history/ExportCore.h"

class Dialogs;

// Tells how an export ended, in the messages the window shows and kiv prints: what was
// exported, with the records' counts in words and every database not read whole, or why
// nothing was written (a stop as a warning, a failure as an error). With offerToOpen the
// closing message of a written export asks whether to open it: true when the answer is
// Yes. An export not started tells nothing. The one place an export's outcome is told.
bool TellExportOutcome(const ExportOutcome& outcome, Dialogs& dialogs, bool offerToOpen);
