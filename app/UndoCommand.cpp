/*
 * Runs the undo of the last restore inside the main window. UndoLastRestore1Click asks first and
 * then calls UndoInWindow, which runs RunUndo with the window's progress, its Cancel and questions
 * about held files. UndoLastRestore1Click then reports the outcome.
 */
#include "app/UndoCommand.h"

#include "messenger/Globals.h"
#include "messenger/HeldFiles.h"
#include "platform/Dialogs.h"
#include "platform/WindowState.h"

UndoOutcome UndoInWindow(const std::string& folder, WindowState& window, Dialogs& dialogs) {
    EnterBusyCaptions(window, BaseCaption);
    UndoOutcome outcome;
    {
        const CancelOffer offer(window, "undo");
        AskTheUser asking(dialogs);
        UndoTools tools{window.Progress(), window.Cancel(), asking};
        outcome = RunUndo({folder}, tools);
        EnterIdleState(window, BaseCaption);
    }
    return outcome;
}

UndoOutcome UndoLastRestore1Click(const std::string& folder, WindowState& window, Dialogs& dialogs) {
    // With YesNoDefaultNo, Enter chooses No. Any answer but Yes returns a default UndoOutcome
    // before UndoInWindow runs, so no file is moved.
    if (dialogs.MessageDlg("Do you want to undo the last restore?\n\nThe files it replaced are put back from " + folder +
                               ", and the files it added are moved there.",
                           DialogKind::Confirm, DialogButtons::YesNoDefaultNo) != DialogAnswer::Yes)
        return UndoOutcome();
    const UndoOutcome outcome = UndoInWindow(folder, window, dialogs);
    TellUndoOutcome(outcome, folder, dialogs);
    return outcome;
}
