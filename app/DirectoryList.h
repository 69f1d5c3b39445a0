#pragma once

#include "app/Controls.h"
#include "app/DirectoryTree.h"
#include "app/GdiObjects.h"

#include <functional>
#include <string>
#include <vector>

#include <windows.h>

// The directory list of the ICQ Directory page. It shows one directory at a time (the
// path from the root down and the subdirectories) and starts at the working directory.
// The user moves it by opening an entry: a double click, or Enter on the selected one;
// a single click only selects. Every move makes the new directory the process's current
// directory and then runs the moved handler once.
class DirectoryList {
public:
    DirectoryList(HWND parent, int id, Place place, HFONT font);
    DirectoryList(const DirectoryList&) = delete;
    DirectoryList& operator=(const DirectoryList&) = delete;

    HWND Handle() const { return list_; }
    // The current directory as the system reports it.
    const std::string& Directory() const { return directory_; }
    void SetMovedHandler(std::function<void()> moved) { moved_ = std::move(moved); }

    // Points the list from the program (see PointTarget).
    void PointAt(const std::string& text);
    // Opens the selected entry.
    void OpenSelected();
    // Moves to the current directory of another drive; false, with nothing changed, when
    // the drive is not ready.
    bool ChangeDrive(char letter);

    void DrawItem(const DRAWITEMSTRUCT& item) const;

private:
    bool MoveTo(const std::string& directory);
    void Fill();

    HWND list_;
    UniqueBitmap openFolder_;
    UniqueBitmap closedFolder_;
    std::string directory_;
    std::vector<DirectoryListEntry> entries_;
    std::function<void()> moved_;
};
