#pragma once

// Pictures
#define IDI_BRIMVEL 1
#define IDI_BOOK 2
#define IDB_LOGO 10
#define IDB_ARROW 11
#define IDB_EMBLEM 12
#define IDB_BANNER 13
#define IDB_MADEIN 14
#define IDB_FOLDER_CLOSED 15
#define IDB_FOLDER_OPEN 16

// Menu and keys
#define IDR_MAINMENU 20
#define IDR_ACCELERATORS 21

// Menu commands
#define IDM_EXIT1 100
#define IDM_RESTOREBACKUP1 101
#define IDM_CONTENTS1 102
#define IDM_ABOUT1 103
#define IDM_UNDOLASTRESTORE1 104
#define IDM_EXPORTHISTORY1 105
#define IDM_KEPTFILES1 106

// Main window; the pages are controls of it. Ids 1 and 2 are the dialog manager's
// IDOK and IDCANCEL, so ours start higher.
#define IDC_PAGECONTROL 200
#define IDC_PROGRESSBAR 201
// Shown while long work may be stopped: the count of files and the Cancel button.
#define IDC_FILECOUNT 202
#define IDC_CANCELWORK 203
#define IDC_WELCOMETAB 210
#define IDC_ICQDIR 211
#define IDC_START 212

// Welcome page
#define IDC_D 300
#define IDC_HEADER 301
#define IDC_ICQ2000A 302
#define IDC_PIJL1 303
#define IDC_REPORT 304
#define IDC_PIJL2 305
#define IDC_VISIT 306
#define IDC_PIJL3 307
#define IDC_HELPLINK 308

// ICQ Directory page
#define IDC_LABEL2 400
#define IDC_IMAGE1 401
#define IDC_ICQDIRDRIVE 402
#define IDC_ICQDIRLIST 403
#define IDC_DIRFOUND 404

// Start page
#define IDC_AD 500
#define IDC_OUTPUTFILENAMEBOX 501
#define IDC_OUTPUTFILENAME 502
#define IDC_BROWSE 503
#define IDC_BACKUPBOX 504
#define IDC_CHATS 505
#define IDC_CONTACTLISTS 506
#define IDC_BOOKMARKS 507
#define IDC_STARTBUTTON 508
#define IDC_CHOOSEDIRECTORYFIRST 509

// About box
#define IDC_PROGRAMICON 600
#define IDC_PRODUCTNAME 601
#define IDC_VERSION 602
#define IDC_NOTICE 603
#define IDC_COMMENTS 604
#define IDC_OSINFO 605
#define IDC_PROCESSOR 606
#define IDC_MEM 607
#define IDC_MADEIN 608
#define IDC_OKBUTTON 609

// Export History's question: what to read
#define IDD_EXPORTSOURCE 700
#define IDC_EXPORTFROMBACKUP 701
#define IDC_EXPORTFROMINSTALLATION 702
#define IDC_EXPORTFROMFOLDER 703
#define IDC_EXPORTSOURCETEXT 704

// Kept Files dialog
#define IDD_KEPTFILES 710
#define IDC_KEPTLIST 711
#define IDC_KEPTPATH 712
#define IDC_KEPTOPEN 713
#define IDC_KEPTREMOVE 714
