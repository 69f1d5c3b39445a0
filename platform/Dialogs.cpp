#include "platform/Dialogs.h"

const char* DialogTitle(DialogKind kind) {
    switch (kind) {
    case DialogKind::Warning: return "Warning";
    case DialogKind::Error: return "Error";
    case DialogKind::Information: return "Information";
    case DialogKind::Confirm: return "Confirm";
    }
    return "";
}
