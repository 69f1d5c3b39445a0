#pragma once

#include "app/Controls.h"

#include <string>

#include <windows.h>

// The drive box bound to the directory list: one entry per drive, shown as "c:" with the
// volume label of fixed drives in brackets.
class DriveBox {
public:
    DriveBox(HWND parent, int id, Place place, HFONT font);
    HWND Handle() const { return box_; }
    // Selects the drive of a full path.
    void ShowDrive(const std::string& path);
    // The letter of the drive selected, 0 when none is.
    char SelectedDrive() const;

private:
    HWND box_;
};
