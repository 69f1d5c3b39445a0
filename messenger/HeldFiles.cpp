/*
 * Builds the warning about files another program holds open and asks the user about them. The list
 * of names feeds the notice, the notice feeds the question, and the question is shown with Abort,
 * Retry and Ignore buttons.
 */
#include "messenger/HeldFiles.h"

std::string NamedFiles(const std::vector<std::string>& files) {
    std::string text;
    // Each name begins with "\n", so a blank line follows the notice's colon. With 23 files, 20
    // names are shown and then "and 3 more."
    for (std::size_t i = 0; i < files.size() && i < NamesShownInAMessage; ++i) text += "\n" + files[i];
    if (files.size() > NamesShownInAMessage)
        text += "\nand " + std::to_string(files.size() - NamesShownInAMessage) + " more.";
    return text;
}

std::string HeldFilesNotice(const std::vector<std::string>& files, const std::string& failedTo) {
    return "These files are held open by another program, most likely a running ICQ, and could not be " + failedTo +
           ":\n" + NamedFiles(files);
}

std::string HeldFilesQuestion(const std::vector<std::string>& files, const std::string& failedTo) {
    return HeldFilesNotice(files, failedTo) + "\n\nClose ICQ, then choose Retry to try these files again, Ignore to go on without them, or Abort to stop.";
}

DialogAnswer AskAboutHeldFiles(Dialogs& dialogs, const std::vector<std::string>& files, const std::string& failedTo) {
    // AnswerAmong narrows whatever the dialog returns to the three offered buttons.
    return AnswerAmong(DialogButtons::AbortRetryIgnore,
                       dialogs.MessageDlg(HeldFilesQuestion(files, failedTo), DialogKind::Warning,
                                          DialogButtons::AbortRetryIgnore));
}
