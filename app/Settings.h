#pragma once

#include <string>

// Fixed texts and addresses of the program; there is no configuration file.
inline const std::string ApplicationTitle = "Brimvel 2.30";
inline const std::string WelcomeText = "-- Welcome to Brimvel 2.30 ! --";
inline const std::string HelpFileName = "brimvel.hlp";
// The same help as one page, for systems without a WinHelp viewer.
inline const std::string HelpPageFileName = "brimvel-help.html";
// The help topic that "Help File", Help > Contents and F1 open.
constexpr unsigned HelpContentsContext = 10;

inline const std::string HomePageAddress = "http://www.tovek-software.example/brimvel/";
inline const std::string SupportMailAddress = "brimvel@tovek-software.example";
inline const std::string MessengerVendorAddress = "http://www.icq.com";

inline const std::string ReportBugText =
    "To report a bug, please report your bug by sending an e-mail to: " + SupportMailAddress +
    "\n\nPlease include the following things:\n - an exact description of the bug\n - Brimvel's version\n"
    " - Windows version\n - the kind of computer you are using (processor, RAM etc.)";

// Shown on the Start page while no messenger directory is chosen.
inline const std::string ChooseDirectoryFirstText = "Choose your ICQ folder on the ICQ Directory page first.";

// The one timer of the program: the welcome line's animation.
constexpr unsigned HeaderTimerId = 1;
constexpr unsigned HeaderTimerInterval = 80;
