#pragma once

class Dialogs;

// Which database layout the installed messenger uses, read afresh from its registry
// marker subkeys at every call. A missing or unreadable key answers false to both; the
// two never both hold while the registry stays unchanged. A failure inside a probe is
// reported through the dialogs with the probe's name and answers false.

// "99b Database" present and "2000a Database" absent.
bool IsVersion99b(Dialogs& dialogs);
// "2000a Database" present.
bool IsVersion2000a(Dialogs& dialogs);
